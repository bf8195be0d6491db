/*
 * Stores consumption bills, each a consume header with consumedl lines, and edits their lines in
 * memory. Save and Delete each run in one transaction. They refuse a lost card, write or remove
 * the header and its lines, and recompute the totals of the bill's card and of any card the bill
 * left. LoadById reads a header with its member's grade, points and discount, then its lines.
 * TConsumedlSet holds lines in an in-memory data set whose calculated fields give each line's
 * display name and amount.
 */
#include "core/domain/Consume.h"

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Keys.h"
#include "core/domain/Member.h"
#include "core/domain/RecordDescription.h"
#include "core/domain/RowWriter.h"

namespace {

constexpr char kListQuery[] =
    "select c.*, m.Name as MemberName  from ((consume c left join cards b on c.CardId=b.Id)  left "
    "join members m "
    "on b.MemberId=m.Id)  %s order by c.Id";
constexpr char kInsertHeader[] =
    "insert into consume(Biztime, [CardId], Point, Shldfund, Jifund, Payfund, Retfund, Accoman, "
    "Accotime, Notes, "
    "Id)values(:Biztime,:CardId,:Point,:Shldfund,:Jifund,:Payfund,:Retfund,:Accoman,:Accotime, "
    ":Notes,:Id)";
constexpr char kUpdateHeader[] =
    "update consume set Biztime=:Biztime, [CardId]=:CardId, Point=:Point,Shldfund=:Shldfund, "
    "Jifund=:Jifund, "
    "Payfund=:Payfund, Retfund=:Retfund, Accoman=:Accoman, Accotime=:Accotime, Notes=:Notes where "
    "Id=:Id";
// PruneLines fills both placeholders with integers; %2 is the list of line keys to keep.
constexpr char kPruneLines[] = "delete from consumedl where MastId=%1 and dlId not in (%2)";
constexpr char kInsertLine[] =
    "insert into consumedl(MastId, CommId, Price, Qty, Discount, Fund, dlNote, AddTime, "
    "dlId)values(:MastId, "
    ":CommId, :Price, :Qty, :Discount, :Fund, :dlNote, :AddTime, :dlId)";
constexpr char kUpdateLine[] =
    "update consumedl set MastId=:MastId, CommId=:CommId, Price=:Price, Qty=:Qty, "
    "Discount=:Discount, Fund=:Fund, "
    "dlNote=:dlNote, AddTime=:AddTime where dlId=:dlId";
constexpr char kCardOfBill[] = "select CardId from consume where Id=:Id";
constexpr char kPointsOfBill[] = "select Point from consume where Id=:Id";
constexpr char kDeleteLines[] = "delete from consumedl where MastId=:Id";
constexpr char kDeleteHeader[] = "delete from consume where Id=:Id";
// The member grade, points and discount come from the joined card row, not from the bill.
constexpr char kLoadHeader[] =
    "select c.*,  m.Name as MemberName, a.Grade as MemberGrade, a.Score as MemberScore, a.Discount "
    "as "
    "MemberDiscount  from ((consume c left join cards a on c.CardId=a.Id)  left join members m on "
    "a.MemberId=m.Id)  where c.Id=:Id order by c.Id";
constexpr char kLoadLines[] =
    "select d.*, c.Name as CommName, c.Unitx as CommUnit, c.OutPrice as CommPrice  from (consumedl "
    "d left join "
    "commodity c on d.CommId=c.Id)  where MastId=:MastId order by dlId";

const TRecordDescription<RConsume>& BillRecord() {
  using T = TFieldType;
  static const TRecordDescription<RConsume> description = {
      {T::Integer, "Id", &RConsume::Id, {.Label = "消费单号", .Visible = false}},
      {T::DateTime, "Biztime", &RConsume::Biztime, {.Label = "消费时间"}},
      {T::Memo, "Notes", &RConsume::Notes, {.Label = "备注"}},
      {T::Integer, "CardId", &RConsume::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "MemberName", &RConsume::MemberName, {.Label = "会员姓名", .Size = 30}},
      {T::Currency, "Shldfund", &RConsume::Shldfund, {.Label = "消费金额"}},
      {T::Integer, "Point", &RConsume::Point, {.Label = "所得积分"}},
      {T::Currency, "Payfund", &RConsume::Payfund, {.Label = "实付金额"}},
      {T::Currency, "Retfund", &RConsume::Retfund, {.Label = "找零"}},
      {T::WideString, "Accoman", &RConsume::Accoman, {.Label = "结账人", .Size = 30}},
      {T::DateTime, "Accotime", &RConsume::Accotime, {.Label = "结账时间"}},
      {T::Currency, "Jifund", &RConsume::Jifund, {.Label = "积分规则", .Listed = false}},
      {T::WideString,
       "MemberGrade",
       &RConsume::MemberGrade,
       {.Label = "会员级别", .Listed = false}},
      {T::Integer, "MemberScore", &RConsume::MemberScore, {.Label = "会员积分", .Listed = false}},
      {T::Float,
       "MemberDiscount",
       &RConsume::MemberDiscount,
       {.Label = "会员折扣", .Listed = false, .Format = "0.00##"}},
  };
  return description;
}

const TRecordDescription<RConsumedl>& LineRecord() {
  using T = TFieldType;
  // CommNameCalc has no member and is filled only by the line set's calculated-field handler,
  // which also computes Fund; CommName, CommUnit and CommPrice come from the commodity join.
  static const TRecordDescription<RConsumedl> description = {
      {T::Integer, "dlId", &RConsumedl::dlId, {.Label = "明细编号", .Visible = false}},
      {T::Integer, "MastId", &RConsumedl::MastId, {.Label = "消费单号", .Visible = false}},
      {T::Integer, "CommId", &RConsumedl::CommId, {.Label = "商品编号", .Visible = false}},
      {T::WideString,
       "CommName",
       &RConsumedl::CommName,
       {.Label = "消费项目", .Visible = false, .Size = 30}},
      {T::WideString, "CommNameCalc", {.Label = "消费项目", .Size = 30, .Calculated = true}},
      {T::WideString, "CommUnit", &RConsumedl::CommUnit, {.Label = "单位", .Size = 20}},
      {T::Currency, "CommPrice", &RConsumedl::CommPrice, {.Label = "项目标价", .Visible = false}},
      {T::Currency, "Price", &RConsumedl::Price, {.Label = "单价", .EmptyAsZero = true}},
      {T::Integer, "Qty", &RConsumedl::Qty, {.Label = "数量"}},
      {T::Float, "Discount", &RConsumedl::Discount, {.Label = "折扣率", .Format = "0.00##"}},
      {T::Currency,
       "Fund",
       &RConsumedl::Fund,
       {.Label = "金额", .Calculated = true, .EmptyAsZero = true}},
      {T::WideString, "dlNote", &RConsumedl::dlNote, {.Label = "备注", .Size = 50}},
      {T::DateTime, "AddTime", &RConsumedl::AddTime, {.Label = "消费时间"}},
  };
  return description;
}

// Drops the stored lines of the bill that the record no longer holds.
void PruneLines(TDatabase& database, int billKey, const RConsumedls& lines) {
  QStringList keys;
  for (const RConsumedl& line : lines) keys << QString::number(line.dlId);
  const QString kept = lines.isEmpty() ? QStringLiteral("-1, -2") : keys.join(u',');
  database.ExecuteCount(QString::fromLatin1(kPruneLines).arg(billKey).arg(kept));
}

bool WriteLines(TDatabase& database, int billKey, RConsumedls& lines) {
  // Pruning runs before the writes, while the kept list holds only the keys the lines came with. A
  // line not saved yet takes part with its key of 0 or less and gets its real key only afterwards.
  PruneLines(database, billKey, lines);
  for (RConsumedl& line : lines) {
    // Each line row also receives the bill's key as MastId, so a new bill's lines point at the
    // header just written.
    const int key =
        WriteRecordRow(database, TKeyKind::ConsumeLine, LineRecord(), line, line.dlId, kInsertLine,
                       kUpdateLine, "dlId", {MakeParam("MastId", billKey)});
    if (key == 0) return false;
    line.dlId = key;
    line.MastId = billKey;
  }
  return true;
}

}  // namespace

TConsumeSet::TConsumeSet(TDatabase* database) : TListSet(BillRecord(), kListQuery, database) {}

bool TConsumeSet::LoadCurrent(RConsume& bill) const {
  // Reloads the bill of the current row from the database, with its lines and member data, rather
  // than reading the listed row.
  return LoadById(FieldByName("Id")->AsInteger(), bill, Database());
}

bool TConsumeSet::Save(RConsume& bill, TDatabase& database) {
  // Refused before any transaction starts: a bill without a card has no card to check or to total.
  if (!bill.CardId) throw EError(QStringLiteral("消费单没有会员卡."));
  RConsume written;
  const bool saved = RunInTransaction(database, [&] {
    // The copy receives the new keys, so the caller's bill is replaced only when the save
    // succeeds.
    written = bill;
    TCardLoss::RefuseLostCard(*written.CardId, database);
    // A bill moved to another card leaves the totals of the card it was on behind.
    const int previousCard =
        written.Id > 0 ? VarToInt(database.Scalar(kCardOfBill, {MakeParam("Id", written.Id)})) : 0;
    const int key = WriteRecordRow(database, TKeyKind::Consume, BillRecord(), written, written.Id,
                                   kInsertHeader, kUpdateHeader);
    if (key == 0) return false;
    written.Id = key;
    // The lines need the header key, so they are written after it; the card totals are recomputed
    // last, once every row is in place.
    if (!WriteLines(database, key, written.Lines) ||
        !TCardSet::UpdateCardTotals(*written.CardId, database))
      return false;
    // A previous card that is gone meanwhile has no totals to keep.
    if (previousCard > 0 && previousCard != *written.CardId)
      TCardSet::UpdateCardTotals(previousCard, database);
    return true;
  });
  if (saved) bill = written;
  return saved;
}

bool TConsumeSet::Delete(int id, TDatabase& database) {
  return RunInTransaction(database, [&] {
    // The card is read first because the header row that names it is deleted below. Lines go
    // before the header, and a bill without lines deletes none, so only the header count decides.
    const int cardId = VarToInt(database.Scalar(kCardOfBill, {MakeParam("Id", id)}));
    database.ExecuteCount(kDeleteLines, {MakeParam("Id", id)});
    // A bill that is already gone returns false without recomputing any card.
    return database.ExecuteCount(kDeleteHeader, {MakeParam("Id", id)}) == 1 &&
           TCardSet::UpdateCardTotals(cardId, database);
  });
}

qint64 TConsumeSet::StoredPoints(int id, TDatabase& database) {
  return VarToInt64(database.Scalar(kPointsOfBill, {MakeParam("Id", id)}));
}

bool TConsumeSet::LoadById(int id, RConsume& bill, TDatabase& database) {
  // Reset first, so a bill that is not found comes back empty.
  bill = RConsume();
  TRecordSet header(&database);
  // Exactly one header row is required.
  if (header.OpenSql(kLoadHeader, {MakeParam("Id", id)}) != 1) return false;
  bill = BillRecord().Read(*header.DataSet());
  // The points are not loaded: the bill editor computes them again before every save.
  bill.Point = 0;
  TRecordSet lines(&database);
  // Lines come in key order, each read through the line description.
  lines.OpenSql(kLoadLines, {MakeParam("MastId", id)});
  lines.DataSet()->ForEachRow([&] { bill.Lines << LineRecord().Read(*lines.DataSet()); });
  return true;
}

TConsumedlSet::TConsumedlSet() {
  // The fields are declared before CreateDataSet builds the data set.
  LineRecord().DeclareFields(*this);
  // Runs for each row. A zero price marks the line as a gift by adding "(赠)" after the commodity
  // name, and Fund is LineAmount of the price, quantity and discount.
  DataSet()->OnCalcFields = [](TDataSet& lines) {
    const TMoney price = lines.FieldByName("Price")->AsMoney();
    const QString name = lines.FieldByName("CommName")->AsString();
    lines.FieldByName("CommNameCalc")
        ->SetValue(price.IsZero() ? QStringLiteral("%1(赠)").arg(name) : name);
    lines.FieldByName("Fund")->SetAsMoney(LineAmount(price.ToDouble(),
                                                     lines.FieldByName("Qty")->AsInteger(),
                                                     lines.FieldByName("Discount")->AsFloat()));
  };
  CreateDataSet();
}

RConsumedl TConsumedlSet::GetAsData() const {
  return LineRecord().Read(*DataSet());
}

void TConsumedlSet::AppendData(const RConsumedl& line) {
  TDataSet* lines = DataSet();
  lines->Append();
  LineRecord().Write(line, *lines);
  lines->Post();
}

RConsumedls TConsumedlSet::GetLines() const {
  RConsumedls lines;
  // A set that is not active yet gives an empty list.
  if (DataSet()->Active()) DataSet()->ForEachRow([&] { lines << GetAsData(); });
  return lines;
}

void TConsumedlSet::SetLines(const RConsumedls& lines) {
  TDataSet* set = DataSet();
  // Controls stay off while rows are appended, so a grid does not redraw for each one; closing and
  // recreating the set drops the old rows first.
  set->DisableControls();
  set->Close();
  CreateDataSet();
  for (const RConsumedl& line : lines) AppendData(line);
  set->First();
  set->EnableControls();
}
