/*
 * Shows the top-up journal over a TChargeList that the window owns. BuildJournal lays out the
 * banner, the 查找 button and the grid, with footer sums of the paid and bonus amounts. Both that
 * button and ShowNew run Button1Click, which searches the list again.
 */
#include "ui/charges/ChargeListFrm.h"

#include "core/lists/Lists.h"
#include "ui/charges/JournalLayout.h"

namespace {
constexpr int kGridKey = 1013;
const QStringList kColumns = {"CardNo",   "MemberName", "Cardtype", "Charfund",
                              "Songfund", "Chardate",   "Handman",  "Notes"};
}  // namespace

TChargeListFrm::TChargeListFrm(QWidget* parent)
    : TWinFrm(parent), list_(std::make_unique<TChargeList>()) {
  setObjectName(QStringLiteral("ChargeListFrm"));
  setWindowTitle(QStringLiteral("充值记录"));
  // list_ is initialised before the body runs, so its data set and fields exist when BuildJournal
  // uses them.
  const TJournalParts parts = BuildJournal(
      *this, QStringLiteral("会卡充值流水账"), kGridKey, list_->DataSet(), kColumns,
      {list_->FieldByName("Charfund"), list_->FieldByName("Songfund")}, [this] { Button1Click(); });
  Title1 = parts.Title;
  Button1 = parts.Find;
  Grid = parts.Grid;
}

// Defined here, where TChargeList is complete, as the unique_ptr needs to delete it.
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
