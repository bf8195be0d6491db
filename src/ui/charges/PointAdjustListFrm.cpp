/*
 * Builds the points adjustment journal over its own TPointAdjustSet. BuildJournal lays out the
 * title, the Find button and a grid with a footer sum of Points, and wires Find to Button1Click,
 * which reruns the list's search. ShowNew makes, shows and fills one new window per call.
 */
#include "ui/charges/PointAdjustListFrm.h"

#include "core/domain/PointAdjust.h"
#include "ui/charges/JournalLayout.h"

namespace {
// Grid key distinct from the adjustment dialog's 1017.
constexpr int kGridKey = 1018;
const QStringList kColumns = {"CardNo", "MemberName", "Points", "AdjustTime", "Handman", "Reason"};
}  // namespace

TPointAdjustListFrm::TPointAdjustListFrm(QWidget* parent)
    : TWinFrm(parent), list_(std::make_unique<TPointAdjustSet>()) {
  setObjectName(QStringLiteral("PointAdjustListFrm"));
  setWindowTitle(QStringLiteral("积分调整记录"));
  // The lambda becomes the Find button's handler; parts hands back the widgets the class keeps as
  // members.
  const TJournalParts parts =
      BuildJournal(*this, QStringLiteral("会员积分调整流水账"), kGridKey, list_->DataSet(),
                   kColumns, {list_->FieldByName("Points")}, [this] { Button1Click(); });
  Title1 = parts.Title;
  Button1 = parts.Find;
  Grid = parts.Grid;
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
