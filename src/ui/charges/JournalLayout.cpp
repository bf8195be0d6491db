/*
 * Lays out a journal window from top to bottom: title frame, an 81-pixel bar with the find button
 * on its left, and a grid panel that takes the remaining height. The returned parts point to
 * widgets parented to the window.
 */
#include "ui/charges/JournalLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "ui/forms/TitleFrame.h"
#include "ui/forms/WinForm.h"
#include "ui/grid/QdGridcx.h"

TJournalParts BuildJournal(TWinFrm& window, const QString& banner, int gridKey, TDataSet* rows,
                           const QStringList& columns, const QList<TField*>& sums,
                           const std::function<void()>& find) {
  TJournalParts parts;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  parts.Title = new TTitle1Fra(&window, banner);

  auto* top = new QWidget(&window);
  top->setObjectName(QStringLiteral("pnlTop1"));
  top->setFixedHeight(81);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(12, 0, 12, 0);
  parts.Find = new QPushButton(QStringLiteral("查找"), top);
  parts.Find->setObjectName(QStringLiteral("Button1"));
  parts.Find->setAutoDefault(false);
  // find is copied into the lambda. The window is the connection's context, so the connection ends
  // with the window.
  QObject::connect(parts.Find, &QPushButton::clicked, &window, [find] { RunCommand(find); });
  row->addWidget(parts.Find);
  row->addStretch(1);
  layout->addWidget(top);

  auto* gridPanel = new QWidget(&window);
  layout->addWidget(gridPanel, 1);
  parts.Grid = TqdGridcx::CreateWithLayout(&window, gridKey, rows, gridPanel);
  // The preferred order is always applied here, even for an empty list.
  parts.Grid->Columns().SetPreferredOrder(columns);
  parts.Grid->SetCellSelect(false);
  // One footer sum is added for each field given, in the order given.
  for (TField* sum : sums) parts.Grid->AddFooterSum(sum);
  return parts;
}
