#include "ui/charges/ChargeListFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/lists/Lists.h"
#include "ui/forms/TitleFrame.h"
#include "ui/grid/QdGridcx.h"

namespace {
constexpr int kGridKey = 1013;
const QStringList kColumns = {"CardNo",   "MemberName", "Cardtype", "Charfund",
                              "Songfund", "Chardate",   "Handman",  "Notes"};
}  // namespace

TChargeListFrm::TChargeListFrm(QWidget* parent)
    : TWinFrm(parent), list_(std::make_unique<TChargeList>()) {
  setObjectName(QStringLiteral("ChargeListFrm"));
  setWindowTitle(QStringLiteral("充值记录"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Title1 = new TTitle1Fra(this, QStringLiteral("会卡充值流水账"));

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop1"));
  top->setFixedHeight(81);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(12, 0, 12, 0);
  Button1 = new QPushButton(QStringLiteral("查找"), top);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
  row->addWidget(Button1);
  row->addStretch(1);
  layout->addWidget(top);

  auto* gridPanel = new QWidget(this);
  layout->addWidget(gridPanel, 1);
  Grid = TqdGridcx::CreateWithLayout(this, kGridKey, list_->DataSet(), gridPanel);
  Grid->Columns().SetPreferredOrder(kColumns);
  Grid->SetCellSelect(false);
  Grid->AddFooterSum(list_->FieldByName("Charfund"));
  Grid->AddFooterSum(list_->FieldByName("Songfund"));
}

TChargeListFrm::~TChargeListFrm() = default;

TChargeListFrm* TChargeListFrm::ShowNew(QWidget* parent) {
  auto* window = new TChargeListFrm(parent);
  window->show();
  window->raise();
  window->activateWindow();
  // Shown first: a journal that cannot be read stays open, empty, beside the error.
  window->Button1Click();
  return window;
}

void TChargeListFrm::Button1Click() {
  list_->Search();
}
