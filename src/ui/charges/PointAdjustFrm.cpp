/*
 * Runs the points adjustment dialog for one member card. Execute checks that the card exists and
 * is not refused for loss, opens the form on the card as stored now, and returns the cards whose
 * points changed. ShowRecord fills the labels, clears the three entries and loads that card's
 * adjustment history into the grid. Typing in the points or target-card entry recomputes the
 * previewed score. On OK, Refusal validates the entries and picks the field to refocus, a
 * confirmation is asked on the freshly reloaded score, and Store writes either one adjustment or a
 * transfer inside RunSave; changedCards_ is filled only after that save succeeds.
 */
#include "ui/charges/PointAdjustFrm.h"

#include <QIntValidator>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/domain/CardLoss.h"
#include "core/domain/PointAdjust.h"
#include "core/lists/BillSettlement.h"
#include "core/operators/Operator.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/forms/FormLayout.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Identifies this grid to TqdGridcx::CreateWithLayout; the journal window uses 1018 and the gift
// forms 1014 to 1016, so each grid keeps its own key.
constexpr int kGridKey = 1017;
// Field names of the adjustment set, in the order the history grid puts its columns.
const QStringList kColumns = {"AdjustTime", "Points", "Reason", "Handman"};
const QSize kFormSize(560, 480);
constexpr int kNumberWidth = 120;

// With no operator logged in, the Handman stored is an empty name instead of a dereference of a
// null pointer.
QString OperatorName() {
  return gOperator ? gOperator->Name : QString();
}

void Warn(const QString& text) {
  // The leading line break and trailing tabs only pad the text inside the message box.
  MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n%1\t\t").arg(text), TMsgButtons::Ok);
}

}  // namespace

TPointAdjustFrm::TPointAdjustFrm(QWidget* parent)
    : TADlgFrm(parent), history_(std::make_unique<TPointAdjustSet>()) {
  setObjectName(QStringLiteral("PointAdjustFrm"));
  // The base dialog asks before throwing away what was typed.
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  setWindowTitle(QStringLiteral("积分调整"));
  resize(kFormSize);
  auto* layout = new QVBoxLayout(ClientPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* entries = new QWidget(ClientPanel());
  layout->addWidget(entries);
  txtCardNo1 = NewFigureLabel("txtCardNo1", "red", entries);
  txtMemberName1 = NewFigureLabel("txtMemberName1", "red", entries);
  txtScore1 = NewFigureLabel("txtScore1", "blue", entries);
  txtScoreAfter1 = NewFigureLabel("txtScoreAfter1", "blue", entries);
  edtPoints1 = NewFormEntry("edtPoints1", 10, entries);
  // The validator bounds typing to ±kMaxAdjustPoints, but it lets unfinished text such as a lone
  // minus sign stay in the entry, so EnteredPoints still parses for itself.
  edtPoints1->setValidator(new QIntValidator(static_cast<int>(-kMaxAdjustPoints),
                                             static_cast<int>(kMaxAdjustPoints), edtPoints1));
  edtPoints1->setPlaceholderText(QStringLiteral("增加填正数, 扣减填负数"));
  edtToCardNo1 = NewFormEntry("edtToCardNo1", 50, entries);
  edtToCardNo1->setPlaceholderText(QStringLiteral("转给其他会员卡时填写, 否则留空"));
  edtReason1 = NewFormEntry("edtReason1", kPointAdjustReasonLength, entries);
  TFormLayout form(entries);
  form.Row(QStringLiteral("会员卡号:"), txtCardNo1);
  form.Row(QStringLiteral("会员姓名:"), txtMemberName1);
  form.Row(QStringLiteral("会员积分:"), txtScore1);
  form.Row(QStringLiteral("调整积分"), edtPoints1).Width(kNumberWidth);
  form.Row(QStringLiteral("转入卡号"), edtToCardNo1);
  form.Row(QStringLiteral("调整原因"), edtReason1);
  form.Row(QStringLiteral("调整后积分:"), txtScoreAfter1);

  auto* gridPanel = new QWidget(ClientPanel());
  layout->addWidget(gridPanel, 1);
  // The grid shows history_'s data set, so the search in ShowRecord is what fills it for the
  // current card.
  Grid = TqdGridcx::CreateWithLayout(this, kGridKey, history_->DataSet(), gridPanel);
  Grid->Columns().SetPreferredOrder(kColumns);
  Grid->SetCellSelect(false);
  // The footer sums the Points column of the rows shown, which is the net of this card's listed
  // adjustments.
  Grid->AddFooterSum(history_->FieldByName("Points"));
  // The entries keep the Enter rule to themselves: Enter in the reason stores.
  Grid->View()->setFocusPolicy(Qt::ClickFocus);

  // Only these two entries change the preview: the reason never affects the score.
  for (TqdEdit* edit : {edtPoints1, edtToCardNo1})
    connect(edit, &QLineEdit::textChanged, this, [this] { ShowScoreAfter(); });
}

TPointAdjustFrm::~TPointAdjustFrm() = default;

QList<int> TPointAdjustFrm::Execute(const RMember& member, QWidget* parent) {
  RMember stored;
  // A CardId below 1 means no card was chosen. The member is also reloaded so the form works on
  // the points as stored, and a member that no longer loads is refused with the same message.
  if (member.CardId < 1 || !TMemberSet::LoadById(member.MemberId, stored)) {
    ShowInfo(QStringLiteral("请先查找会员"));
    return {};
  }
  // A non-empty string is the reason the card may not be used; it is shown and no window opens.
  const QString refusal = TCardLoss::UseRefusal(stored.CardId);
  if (!refusal.isEmpty()) {
    ShowInfo(refusal);
    return {};
  }
  // The form lives on the stack for the modal run, so ChangedCards is copied out before it is
  // destroyed.
  TPointAdjustFrm form(parent);
  form.ShowRecord(stored);
  if (form.exec() != QDialog::Accepted) return {};
  return form.ChangedCards();
}

void TPointAdjustFrm::ShowRecord(const RMember& card) {
  // card_ is what the preview, Refusal and Store work from; changedCards_ is emptied so a new
  // record starts with nothing reported.
  card_ = card;
  changedCards_.clear();
  txtCardNo1->SetAsString(card.CardNo);
  txtMemberName1->SetAsString(card.Name);
  txtScore1->SetAsString(QString::number(card.Score));
  edtPoints1->clear();
  edtToCardNo1->clear();
  edtReason1->clear();
  ShowScoreAfter();
  // Clearing first drops any condition left from an earlier card, so the search returns only this
  // CardId's rows.
  history_->Where().Clear();
  history_->Where().FieldByName("CardId")->SetValue(card.CardId);
  history_->Search();
  edtPoints1->setFocus();
}

std::optional<qint64> TPointAdjustFrm::EnteredPoints() const {
  bool ok = false;
  // Trimming lets " 25 " read as 25; toLongLong fails on empty text or a lone "-", and that gives
  // none.
  const qint64 points = edtPoints1->text().trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return points;
}

bool TPointAdjustFrm::Moving() const {
  // Any non-blank target card number turns the entry into a transfer.
  return !edtToCardNo1->text().trimmed().isEmpty();
}

void TPointAdjustFrm::ShowScoreAfter() {
  const std::optional<qint64> points = EnteredPoints();
  if (!points) {
    txtScoreAfter1->clear();
    return;
  }
  // A transfer takes points away from this card, so the sign flips: with score 100 and 30 entered,
  // the preview shows 130, or 70 once a target card number is typed.
  txtScoreAfter1->SetAsString(QString::number(card_.Score + (Moving() ? -*points : *points)));
}

QString TPointAdjustFrm::Refusal(QWidget*& field, int& toCardId) const {
  // Until a later check moves it, the points entry is the field to return to.
  field = edtPoints1;
  const std::optional<qint64> points = EnteredPoints();
  // Blank text is tested before the parse result so that it gets its own message instead of the
  // "not a whole number" one.
  if (edtPoints1->text().trimmed().isEmpty()) return QStringLiteral("请输入调整积分.");
  if (!points || *points == 0) return QStringLiteral("调整积分必须是不为 0 的整数.");
  // Reset so that a plain adjustment reports 0, which Store and OkBtn1Click read as "no transfer".
  toCardId = 0;
  if (Moving()) {
    // A transfer moves points out of this card, so only a positive amount is accepted.
    if (*points < 0) return QStringLiteral("转给其他会员卡时, 请输入要转出的积分(正数).");
    const QString cardNo = edtToCardNo1->text().trimmed();
    field = edtToCardNo1;
    // A number that matches no card yields 0 or less.
    toCardId = TMemberSet::CardIdOfNumber(cardNo);
    if (toCardId <= 0) return QStringLiteral("没有找到卡号为 %1 的会员卡.").arg(cardNo);
    if (toCardId == card_.CardId) return QStringLiteral("不能把积分转给同一张会员卡.");
  }
  // The reason is checked last, so point and card errors are reported first.
  field = edtReason1;
  if (edtReason1->text().trimmed().isEmpty()) return QStringLiteral("请输入调整原因.");
  return {};
}

bool TPointAdjustFrm::OkBtn1Click() {
  QWidget* field = nullptr;
  int toCardId = 0;
  const QString refusal = Refusal(field, toCardId);
  if (!refusal.isEmpty()) {
    Warn(refusal);
    // Focus goes back to the field Refusal named, so the operator lands on the entry to correct.
    field->setFocus();
    return false;
  }
  const qint64 points = *EnteredPoints();
  // The points as stored now: another counter may have changed them since the window opened.
  RMember stored;
  // If the reload fails, the score read when the window opened is used instead.
  const qint64 score = TMemberSet::LoadById(card_.MemberId, stored) ? stored.Score : card_.Score;
  // Old and new score are passed, with the same sign flip as the preview for a transfer: stored 20
  // with 50 transferred gives 20 and -30. An empty question means nothing needs asking.
  const QString question = ScoreBelowZeroQuestion(QStringLiteral("调整后"), score,
                                                  score + (toCardId > 0 ? -points : points));
  if (!question.isEmpty() && MessageBox().Show(TMsgKind::Confirmation, question,
                                               TMsgButtons::OkCancel) != TMsgResult::Ok) {
    edtPoints1->setFocus();
    return false;
  }
  // RunSave wraps Store; on failure the window stays open and changedCards_ keeps what ShowRecord
  // left.
  if (!RunSave([&] { return Store(points, toCardId); })) return false;
  // After a transfer both the source and the target card are reported.
  changedCards_ = {card_.CardId};
  if (toCardId > 0) changedCards_ << toCardId;
  return true;
}

bool TPointAdjustFrm::Store(qint64 points, int toCardId) {
  const QString reason = edtReason1->text().trimmed();
  // The transfer call returns nothing here; Store counts it as stored once the call returns.
  if (toCardId > 0) {
    TPointAdjustSet::Transfer(card_.CardId, toCardId, points, reason, OperatorName());
    return true;
  }
  // A single adjustment record carries the signed points as entered: positive adds, negative
  // deducts.
  RPointAdjust adjust;
  adjust.CardId = card_.CardId;
  adjust.Points = points;
  adjust.Handman = OperatorName();
  adjust.Reason = reason;
  return TPointAdjustSet::Save(adjust);
}
