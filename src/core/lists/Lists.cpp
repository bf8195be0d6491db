/*
 * Connects the member and bill lists to the editors that the windows install, and carries out the
 * lists' add, edit, delete, import, pick and search commands on their record sets. Each editor
 * gets a working copy of the record and SaveToList as its save handler. SaveToList stores the
 * record first and only then mirrors it into the list row, so the list changes only after a
 * successful store. The launchers live in function-local statics: the Install functions replace
 * them, and the Has functions are tested before every call.
 */
#include "core/lists/Lists.h"

#include "core/base/Clock.h"
#include "core/config/CounterSettings.h"
#include "core/lists/BillSettlement.h"
#include "core/operators/Operator.h"
#include "core/operators/Rights.h"
#include "core/transfer/Importers.h"

namespace {
// The launcher is built on first use, so an install from any window reaches the same launcher that
// the lists call.
TEditorLauncher<RMember>& MemberEditor() {
  static TEditorLauncher<RMember> launcher;
  return launcher;
}
TEditorLauncher<RConsume>& BillEditor() {
  static TEditorLauncher<RConsume> launcher;
  return launcher;
}
}  // namespace

void InstallMemberEditor(TEditorLauncher<RMember> launcher) {
  MemberEditor() = std::move(launcher);
}
bool HasMemberEditor() {
  // An empty std::function converts to false, so this is true only while the held launcher is
  // non-empty.
  return static_cast<bool>(MemberEditor());
}
void InstallBillEditor(TEditorLauncher<RConsume> launcher) {
  BillEditor() = std::move(launcher);
}
bool HasBillEditor() {
  return static_cast<bool>(BillEditor());
}

RMember NewMember() {
  RMember member;
  member.Appdate = TClock::Now();
  member.ValidIf = true;
  // A rate of 0 would let the card take everything free until someone noticed.
  member.Discount = 1;
  return member;
}

void TMemberList::AddRecord() {
  if (!HasMemberEditor()) return;
  RMember member = NewMember();
  MemberEditor()(member, [this](RMember& m) { return SaveToList(m); });
}

void TMemberList::EditRecord() {
  if (!HasMemberEditor()) return;
  RMember member = DataSet()->Active() && !DataSet()->IsEmpty() ? AsData() : RMember();
  MemberEditor()(member, [this](RMember& m) { return SaveToList(m); });
}

void TMemberList::DeleteRecord() {
  // The right is checked before the delete question, so an operator without it is never asked.
  if (!CheckOperatorRight(kRightDeleteMember)) return;
  DeleteListRow(*this, "MemberId", [](int key) { return Delete(key); });
}

bool TMemberList::ImportRecords() {
  // Opening balances are top-ups handled by the operator who moves the members in.
  TMemberImporter importer(NewMember(), Database(), gOperator ? gOperator->Name : QString());
  if (!RunImportWizard(importer)) return false;
  // A paged list reads its current page again. An unpaged list is read again only when it is open,
  // so a closed list stays closed.
  if (Paging())
    SearchPage();
  else if (DataSet()->Active())
    Refresh();
  return true;
}

bool TMemberList::PickRecord() {
  if (!OnPick || DataSet()->IsEmpty()) return false;
  return OnPick(AsData());
}

int TMemberList::FindKeyword(const QString& keyword) {
  return FindByKeyword(*this, keyword, "CardNo");
}

bool TMemberList::SaveToList(RMember& member) {
  // When the store fails, the list row is left as it was and the editor receives false.
  if (!Save(member)) return false;
  MirrorIntoList(*this, "MemberId", member.MemberId, [&] { SetAsData(member); });
  return true;
}

void TMemberList::ShowStored(int memberId) {
  RMember stored;
  // Locate also makes the member's row current, and MirrorIntoList then edits that row. A list
  // that does not hold the member, or a member that can no longer be loaded, leaves the list
  // untouched.
  if (!DataSet()->Active() || !DataSet()->Locate("MemberId", {memberId}) ||
      !LoadById(memberId, stored, Database()))
    return;
  // The card's loss note is forgotten before the member's notes are read again, so the mirrored
  // row does not keep an old one.
  ForgetLossNote(stored.CardId);
  ReadLossNotes({memberId});
  MirrorIntoList(*this, "MemberId", memberId, [&] { SetAsData(stored); });
}

RConsume TConsumeList::NewBill(const RMember& member) {
  RConsume bill;
  bill.Biztime = TClock::Now();
  bill.CardId = member.CardId;
  bill.MemberName = member.Name;
  bill.Accoman = gOperator ? gOperator->Name : QString();
  bill.Accotime = TClock::Now();
  bill.Jifund = TMoney::FromDouble(TCounterSettings::Read().PointsRate);
  return bill;
}

void TConsumeList::AddBill(const RMember& member) {
  if (!HasBillEditor()) return;
  RConsume bill = NewBill(member);
  BillEditor()(bill, [this](RConsume& b) { return SaveToList(b); });
}

void TConsumeList::EditBill() {
  if (!HasBillEditor() || DataSet()->IsEmpty()) return;
  RConsume bill;
  if (!LoadCurrent(bill)) return;
  BillEditor()(bill, [this](RConsume& b) { return SaveToList(b); });
}

bool TConsumeList::DeleteBill() {
  return DeleteListRow(
      *this, "Id", [](int key) { return Delete(key); }, {},
      [this](int key) { return DeleteQuestion(key); });
}

QString TConsumeList::DeleteQuestion(int billId) const {
  RMember card;
  const int cardId = FieldByName("CardId")->AsInteger();
  // The card comes from the current row's CardId, not from billId. Without a card, or when the
  // card is not found, the text is empty and DeleteListRow asks its standard question.
  if (cardId <= 0 || !TMemberSet::LoadById(cardId, card, Database())) return {};
  // The card's score is worked out as if the bill's stored points were replaced by 0.
  const qint64 after = ScoreAfterBill(card.Score, StoredPoints(billId, Database()), 0);
  return ScoreBelowZeroQuestion(QStringLiteral("删除后"), card.Score, after);
}

bool TConsumeList::SaveToList(RConsume& bill) {
  if (!Save(bill)) return false;
  MirrorIntoList(*this, "Id", bill.Id, [&] { SetAsData(bill); });
  return true;
}
