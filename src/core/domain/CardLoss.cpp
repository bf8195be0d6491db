/*
 * Keeps the log of lost cards in cardlosses. A report is open while its ReplaceTime is null. A
 * replacement renumbers the card and closes the report with the new number, and a cancel closes it
 * with the old number. Each write runs in RunInTransaction: it locks the card and reads its number
 * (LockedCardNo), then reads the open report and checks that the action is allowed (AllowedLoss).
 * AllowedLoss shares its refusal texts with Refusal, which the screens ask beforehand. All reads
 * go through ReadLosses and the one field description CardLossRecord. Sales and number edits call
 * RefuseLostCard and RefuseNumberChange to stop a lost card from being used, or renumbered other
 * than by replacement.
 */
#include "core/domain/CardLoss.h"

#include <QStringList>

#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/Keys.h"
#include "core/domain/Member.h"
#include "core/domain/RecordDescription.h"

namespace {

// This list is put in place of %1 in each query, so each query must give cardlosses the alias l.
constexpr char kColumns[] =
    "l.Id, l.CardId, l.OldCardNo, l.NewCardNo, l.LostTime, l.LostBy, l.ReplaceTime, l.ReplacedBy, "
    "l.Remarks";
// A report stays open until kCloseLoss sets ReplaceTime, which happens both when the card is
// replaced and when the loss is cancelled.
constexpr char kOpenLossCount[] =
    "select count(*) from cardlosses where CardId=:CardId and ReplaceTime is null";
constexpr char kOpenLoss[] =
    "select %1 from cardlosses l where l.CardId=:CardId and l.ReplaceTime is null order by l.Id";
// A cancel leaves NewCardNo equal to OldCardNo, and an open report has a null NewCardNo that <>
// never matches, so only replacements are found. They come newest first, so the latest replacement
// of a number is the one used.
constexpr char kReplacedNumber[] =
    "select %1 from cardlosses l where l.OldCardNo=:OldCardNo and l.NewCardNo<>l.OldCardNo order "
    "by l.Id desc";
constexpr char kHistory[] = "select %1 from cardlosses l where l.CardId=:CardId order by l.Id";
// Few cards are ever lost: the losses are walked, not the members' cards.
constexpr char kHistoryOfMembers[] =
    "select %1 from cardlosses l where exists (select 1 from cards c where c.Id=l.CardId and "
    "c.MemberId in (%2)) order by l.CardId, l.Id";
constexpr char kCardNo[] = "select CardNo from cards where Id=:Id";
constexpr char kInsertLoss[] =
    "insert into cardlosses(Id, CardId, OldCardNo, LostTime, LostBy, Remarks)values(:Id, "
    ":CardId, :OldCardNo, :LostTime, :LostBy, :Remarks)";
// The ReplaceTime is null guard makes a second close of the same report change no row. CloseLoss
// then returns false and the transaction rolls back.
constexpr char kCloseLoss[] =
    "update cardlosses set NewCardNo=:NewCardNo, ReplaceTime=:ReplaceTime, "
    "ReplacedBy=:ReplacedBy where Id=:Id and ReplaceTime is null";
constexpr char kRenumberCard[] = "update cards set CardNo=:CardNo where Id=:Id";

// The longest card number and remark the tables hold.
constexpr int kCardNoLength = 50;
// These lengths match the Size values in CardLossRecord (50 and 250).
constexpr int kRemarksLength = 250;

QString Moment(const std::optional<QDateTime>& time) {
  // Gives minute precision; an absent time gives an empty string, so the message shows nothing in
  // that place.
  return time ? time->toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
}

const TRecordDescription<RCardLoss>& CardLossRecord() {
  using T = TFieldType;
  // Built once, on first use.
  static const TRecordDescription<RCardLoss> description = {
      {T::Integer, "Id", &RCardLoss::Id, {.Label = "挂失编号", .Visible = false}},
      {T::Integer, "CardId", &RCardLoss::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "OldCardNo", &RCardLoss::OldCardNo, {.Label = "原卡号", .Size = 50}},
      {T::WideString, "NewCardNo", &RCardLoss::NewCardNo, {.Label = "新卡号", .Size = 50}},
      {T::DateTime, "LostTime", &RCardLoss::LostTime, {.Label = "挂失时间"}},
      {T::WideString, "LostBy", &RCardLoss::LostBy, {.Label = "挂失操作员", .Size = 30}},
      {T::DateTime, "ReplaceTime", &RCardLoss::ReplaceTime, {.Label = "补卡时间"}},
      {T::WideString, "ReplacedBy", &RCardLoss::ReplacedBy, {.Label = "补卡操作员", .Size = 30}},
      {T::WideString, "Remarks", &RCardLoss::Remarks, {.Label = "挂失说明", .Size = 250}},
  };
  return description;
}

QList<RCardLoss> ReadLosses(TDatabase& database, const QString& sql, const TDBParameters& params) {
  TRecordSet rows(&database);
  CardLossRecord().DeclareFields(rows);
  rows.OpenSql(sql, params);
  QList<RCardLoss> losses;
  rows.DataSet()->ForEachRow([&] { losses << CardLossRecord().Read(*rows.DataSet()); });
  return losses;
}

// The card's number, or none when the card is gone. On a server the card's row is held until the
// transaction ends, so that reports, replacements and sales on one card go one after the other.
std::optional<QString> LockedCardNo(int cardId, TDatabase& database) {
  // The lock is taken before the number and the report are read, so a second action on the same
  // card waits here and then sees the first one's committed report.
  TKeys::LockCard(cardId, database);
  const auto row = database.OpenRows(kCardNo, {MakeParam("Id", cardId)});
  // A missing card gives none, which the writers turn into a false result and a rollback, not an
  // error.
  if (!row->Next()) return std::nullopt;
  return VarToStr(row->Value(0));
}

QString RefusalOf(TCardLossAction action, const QString& cardNo,
                  const std::optional<RCardLoss>& open) {
  // An empty string means allowed: Report needs no open report, while Replace and Cancel each need
  // one.
  switch (action) {
    case TCardLossAction::Report:
      if (!open) return {};
      return QStringLiteral("卡号 %1 已于 %2 由 %3 挂失, 不能再次挂失.")
          .arg(cardNo, Moment(open->LostTime), open->LostBy);
    case TCardLossAction::Replace:
      if (open) return {};
      return QStringLiteral("卡号 %1 没有挂失, 不能补卡. 请先挂失.").arg(cardNo);
    case TCardLossAction::Cancel:
      if (open) return {};
      return QStringLiteral("卡号 %1 没有挂失, 不需要解除挂失.").arg(cardNo);
  }
  // An action value outside the three cases gets no refusal.
  return {};
}

// The card's open report, after checking that the action may be done.
std::optional<RCardLoss> AllowedLoss(TCardLossAction action, int cardId, const QString& cardNo,
                                     TDatabase& database) {
  std::optional<RCardLoss> open = TCardLoss::OpenLoss(cardId, database);
  const QString refusal = RefusalOf(action, cardNo, open);
  // Throwing inside the transaction makes RunTransactionOnce roll back and pass the error on, so
  // the caller gets the refusal text.
  if (!refusal.isEmpty()) throw EError(refusal);
  return open;
}

bool CloseLoss(const RCardLoss& loss, const QString& newCardNo, const QString& operatorName,
               TDatabase& database) {
  // Exactly one row must change; none means the report was closed in the meantime.
  return database.ExecuteCount(
             kCloseLoss,
             {MakeParam("NewCardNo", newCardNo), MakeParam("ReplaceTime", TClock::Now()),
              MakeParam("ReplacedBy", operatorName), MakeParam("Id", loss.Id)}) == 1;
}

}  // namespace

bool TCardLoss::ReportLost(int cardId, const QString& operatorName, const QString& remarks,
                           TDatabase& database) {
  // The length is checked before the transaction, so an overlong remark is refused without locking
  // the card.
  if (remarks.size() > kRemarksLength)
    throw EError(QStringLiteral("挂失说明不能超过 %1 个字符.").arg(kRemarksLength));
  return RunInTransaction(database, [&] {
    const std::optional<QString> cardNo = LockedCardNo(cardId, database);
    if (!cardNo) return false;
    AllowedLoss(TCardLossAction::Report, cardId, *cardNo, database);
    // The key is drawn only after the checks pass.
    const int key = TKeys::Next(TKeyKind::CardLoss, database);
    return database.ExecuteCount(
               kInsertLoss, {MakeParam("Id", key), MakeParam("CardId", cardId),
                             MakeParam("OldCardNo", *cardNo), MakeParam("LostTime", TClock::Now()),
                             MakeParam("LostBy", operatorName), MakeParam("Remarks", remarks)}) ==
           1;
  });
}

bool TCardLoss::ReplaceCard(int cardId, const QString& newCardNo, const QString& operatorName,
                            TDatabase& database) {
  // The number is trimmed first, so " 123 " is stored as "123" and a blank entry is refused.
  const QString number = newCardNo.trimmed();
  if (number.isEmpty()) throw EError(QStringLiteral("请输入新卡号."));
  if (number.size() > kCardNoLength)
    throw EError(QStringLiteral("新卡号不能超过 %1 个字符.").arg(kCardNoLength));
  return RunInTransaction(database, [&] {
    const std::optional<QString> cardNo = LockedCardNo(cardId, database);
    if (!cardNo) return false;
    const RCardLoss loss = *AllowedLoss(TCardLossAction::Replace, cardId, *cardNo, database);
    // The lost card's own number counts as taken: the card in a stranger's hand stays refused.
    CheckCardNoIsFree(number, 0, database);
    // The && skips CloseLoss when the renumbering changed no row, and either false result rolls
    // back the whole transaction.
    return database.ExecuteCount(kRenumberCard,
                                 {MakeParam("CardNo", number), MakeParam("Id", cardId)}) == 1 &&
           CloseLoss(loss, number, operatorName, database);
  });
}

bool TCardLoss::CancelLoss(int cardId, const QString& operatorName, TDatabase& database) {
  return RunInTransaction(database, [&] {
    const std::optional<QString> cardNo = LockedCardNo(cardId, database);
    if (!cardNo) return false;
    const RCardLoss loss = *AllowedLoss(TCardLossAction::Cancel, cardId, *cardNo, database);
    // Closing with the old number as NewCardNo is what keeps a cancel out of kReplacedNumber.
    return CloseLoss(loss, loss.OldCardNo, operatorName, database);
  });
}

// A check for the screens that takes no lock and opens no transaction. Its answer can be out of
// date when the action runs, so AllowedLoss checks again then.
QString TCardLoss::Refusal(TCardLossAction action, int cardId, TDatabase& database) {
  const auto row = database.OpenRows(kCardNo, {MakeParam("Id", cardId)});
  if (!row->Next()) return QStringLiteral("没有找到这张会员卡, 请先查询并选择会员.");
  return RefusalOf(action, VarToStr(row->Value(0)), OpenLoss(cardId, database));
}

QString TCardLoss::UseRefusal(int cardId, TDatabase& database) {
  const std::optional<RCardLoss> loss = OpenLoss(cardId, database);
  // An empty string means the card may be used.
  return loss ? LostCardMessage(*loss) : QString();
}

std::optional<RCardLoss> TCardLoss::OpenLoss(int cardId, TDatabase& database) {
  const QList<RCardLoss> open =
      ReadLosses(database, QString::fromLatin1(kOpenLoss).arg(QLatin1String(kColumns)),
                 {MakeParam("CardId", cardId)});
  if (open.isEmpty()) return std::nullopt;
  // If several open reports exist, the one with the lowest Id is taken.
  return open.first();
}

std::optional<RCardLoss> TCardLoss::ReplacedNumber(const QString& cardNo, TDatabase& database) {
  // An empty number is never looked up, so no query runs for it.
  if (cardNo.isEmpty()) return std::nullopt;
  const QList<RCardLoss> replaced =
      ReadLosses(database, QString::fromLatin1(kReplacedNumber).arg(QLatin1String(kColumns)),
                 {MakeParam("OldCardNo", cardNo)});
  if (replaced.isEmpty()) return std::nullopt;
  return replaced.first();
}

QString TCardLoss::ReplacedNumberMessage(const RCardLoss& replacement) {
  return QStringLiteral("卡号 %1 已于 %2 补卡为 %3, 旧卡不能再使用.")
      .arg(replacement.OldCardNo, Moment(replacement.ReplaceTime), replacement.NewCardNo);
}

QList<RCardLoss> TCardLoss::History(int cardId, TDatabase& database) {
  return ReadLosses(database, QString::fromLatin1(kHistory).arg(QLatin1String(kColumns)),
                    {MakeParam("CardId", cardId)});
}

QList<RCardLoss> TCardLoss::HistoryOfMembers(const QList<qint64>& memberIds, TDatabase& database) {
  // An empty list would make "in ()", which is not valid SQL, so it returns at once.
  if (memberIds.isEmpty()) return {};
  // Keys read from the database, numbers only.
  QStringList keys;
  // For example, ids {3, 17} give the condition "MemberId in (3,17)".
  for (const qint64 id : memberIds) keys << QString::number(id);
  return ReadLosses(
      database,
      QString::fromLatin1(kHistoryOfMembers).arg(QLatin1String(kColumns), keys.join(u',')), {});
}

void TCardLoss::RefuseLostCard(int cardId, TDatabase& database) {
  // The card is locked first, so no other report or replacement on it can change what the count
  // and the report read see until the sale's transaction ends.
  TKeys::LockCard(cardId, database);
  // Every sale asks; almost no card was ever lost, so one count comes before the report is read.
  if (VarToInt64(database.Scalar(kOpenLossCount, {MakeParam("CardId", cardId)})) == 0) return;
  const QString refusal = UseRefusal(cardId, database);
  if (!refusal.isEmpty()) throw EError(refusal);
}

void TCardLoss::RefuseNumberChange(int cardId, const QString& cardNo, TDatabase& database) {
  const std::optional<RCardLoss> loss = OpenLoss(cardId, database);
  // Keeping the lost number is allowed, so saving a lost card with its number unchanged still
  // passes.
  if (loss && loss->OldCardNo != cardNo)
    throw EError(QStringLiteral("卡号 %1 已挂失, 不能在这里改卡号, 请用\"补卡\"换新卡号.")
                     .arg(loss->OldCardNo));
}

QString TCardLoss::LostCardMessage(const RCardLoss& loss) {
  return QStringLiteral("卡号 %1 已挂失(%2, %3),不能使用.")
      .arg(loss.OldCardNo, Moment(loss.LostTime), loss.LostBy);
}

QString TCardLoss::Note(const QList<RCardLoss>& history) {
  QStringList notes;
  // A report that is neither replaced nor open adds no note; the notes are kept in history order
  // and joined with "; ".
  for (const RCardLoss& loss : history) {
    if (loss.IsReplaced())
      notes << QStringLiteral("原卡号 %1 已于 %2 补卡为 %3")
                   .arg(loss.OldCardNo, Moment(loss.ReplaceTime), loss.NewCardNo);
    else if (loss.IsOpen())
      notes << QStringLiteral("已挂失(%1, %2)").arg(Moment(loss.LostTime), loss.LostBy);
  }
  return notes.join(QStringLiteral("; "));
}
