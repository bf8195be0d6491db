#include "ui/charges/PointAdjustListFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/domain/PointAdjust.h"
#include "ui/forms/TitleFrame.h"
#include "ui/grid/QdGridcx.h"

namespace {
constexpr int kGridKey = 1018;
const QStringList kColumns = {"CardNo", "MemberName", "Points", "AdjustTime", "Handman", "Reason"};
}  // namespace

TPointAdjustListFrm::TPointAdjustListFrm(QWidget* parent)
    : TWinFrm(parent), list_(std::make_unique<TPointAdjustSet>()) {
  setObjectName(QStringLiteral("PointAdjustListFrm"));
  setWindowTitle(QStringLiteral("积分调整记录"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Title1 = new TTitle1Fra(this, QStringLiteral("会员积分调整流水账"));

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
  Grid->AddFooterSum(list_->FieldByName("Points"));
}

TPointAdjustListFrm::~TPointAdjustListFrm() = default;

TPointAdjustListFrm* TPointAdjustListFrm::ShowNew(QWidget* parent) {
  auto* window = new TPointAdjustListFrm(parent);
  window->show();
  window->raise();
  window->activateWindow();
  // Shown first: a journal that cannot be read stays open, empty, beside the error.
  window->Button1Click();
  return window;
}

void TPointAdjustListFrm::Button1Click() {
  list_->Search();
}
