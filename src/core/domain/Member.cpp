#include "core/domain/Member.h"

#include <QSqlError>

#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/SqlDialect.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/CardTotals.h"
#include "core/domain/Filters.h"
#include "core/domain/Keys.h"
#include "core/domain/PointAdjust.h"
#include "core/domain/RecordDescription.h"

namespace {

constexpr char kListQuery[] =
    "select m.*, c.*, a.Name as CataName, c.Id as CardId, t.Name as TypeName  from (((members m "
    "left join cards c "
    "on m.Id=c.MemberId)  left join comcatas a on m.CataId=a.Id)  left join cardtypes t on "
    "c.TypeId=t.Id)  %s "
    "order by m.Id";

// The rows of the list query, for counting what a filter finds: the other joins go by key and
// add no rows.
constexpr char kCountQuery[] =
    "select count(*) from members m left join cards c on m.Id=c.MemberId %s";
// The members of a page: the next ones the filter selects, in key order. A page holds whole
// members, with every card of each.
constexpr char kPageMembers[] =
    "select distinct m.Id from members m left join cards c on m.Id=c.MemberId %s order by m.Id "
    "limit %d";
// The same with the tables of the list query, whose columns an order or a text filter names, in
// that order. A member has the one card that shares its key, so no member comes twice.
constexpr char kJoinedCountQuery[] =
    "select count(*) from (((members m left join cards c on m.Id=c.MemberId)  left join comcatas a "
    "on m.CataId=a.Id)  left join cardtypes t on c.TypeId=t.Id) %s";
constexpr char kOrderedPageMembers[] =
    "select m.Id from (((members m left join cards c on m.Id=c.MemberId)  left join comcatas a on "
    "m.CataId=a.Id)  left join cardtypes t on c.TypeId=t.Id) %s order by %o limit %d offset %f";
constexpr char kKeyOrder[] = "order by m.Id";
constexpr char kAnyLoss[] = "select 1 from cardlosses limit 1";

// The column of the list query that shows each field, for ordering and filtering in the
// database; a field missing here (the loss note) is worked out after reading. The card password
// is never ordered or searched by.
const QHash<QString, QString>& ListColumns() {
  static const QHash<QString, QString> columns = [] {
    QHash<QString, QString> map;
    for (const char* field : {"Name", "Sex", "Mobile", "CataId", "Folk", "Birthdate", "IdCode",
                              "Company", "Duty", "Address", "Tel", "Email", "Notes"})
      map.insert(QString::fromLatin1(field), QStringLiteral("m.%1").arg(QLatin1String(field)));
    for (const char* field :
         {"CardNo", "ValidIf", "TypeId", "InitFund", "InitPoint", "TimeFund", "Grade", "Discount",
          "Appdate", "Invalidate", "Remarks", "Handman", "Balance", "Consume", "Score"})
      map.insert(QString::fromLatin1(field), QStringLiteral("c.%1").arg(QLatin1String(field)));
    map.insert(QStringLiteral("MemberId"), QStringLiteral("m.Id"));
    map.insert(QStringLiteral("CardId"), QStringLiteral("c.Id"));
    map.insert(QStringLiteral("CataName"), QStringLiteral("a.Name"));
    map.insert(QStringLiteral("TypeName"), QStringLiteral("t.Name"));
    return map;
  }();
  return columns;
}

QString ListColumn(const QString& fieldName) {
  for (auto column = ListColumns().cbegin(); column != ListColumns().cend(); ++column)
    if (column.key().compare(fieldName, Qt::CaseInsensitive) == 0) return column.value();
  return {};
}

// "c.CardNo desc nulls last, m.Name asc nulls first": both databases put empty values where
// SQLite does by itself, before the others ascending.
QString OrderTerms(const QString& sortText) {
  QStringList terms;
  for (const TSortTerm& term : SortTerms(sortText)) {
    const QString column = ListColumn(term.FieldName);
    if (column.isEmpty()) continue;
    terms << column + (term.Descending ? QStringLiteral(" desc nulls last")
                                       : QStringLiteral(" asc nulls first"));
  }
  return terms.join(QStringLiteral(", "));
}

void AddCondition(TWhereClause& where, const QString& condition, const TDBParameters& params) {
  where.Text +=
      (where.Text.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + condition;
  where.Params << params;
}

constexpr char kInsertMember[] =
    "insert into members(Name, Sex, Mobile, CataId, Folk, Birthdate, IdCode, Company, Duty, "
    "Address, Tel, Email, "
    "Notes, "
    "Id)values(:Name,:Sex,:Mobile,:CataId,:Folk,:Birthdate,:IdCode,:Company,:Duty,:Address,:Tel,:"
    "Email,:"
    "Notes,:Id)";
constexpr char kInsertCard[] =
    "insert into cards(MemberId, CardNo, ValidIf, TypeId, PassWd, InitFund, InitPoint, TimeFund, "
    "Grade, Discount, "
    "Appdate, Invalidate, Remarks, Handman, Balance, Consume, Score, "
    "Id)values(:MemberId,:CardNo,:ValidIf,:TypeId,:PassWd,:InitFund,:"
    "InitPoint,:TimeFund,:Grade,:Discount,:Appdate,:Invalidate,:Remarks,:Handman,0,0,0,:Id)";
// A card of an import: its totals are those of the opening rows inserted with it.
constexpr char kInsertImportedCard[] =
    "insert into cards(MemberId, CardNo, ValidIf, TypeId, PassWd, InitFund, InitPoint, TimeFund, "
    "Grade, Discount, Appdate, Invalidate, Remarks, Handman, Balance, Consume, Score, "
    "Id)values(:MemberId,:CardNo,:ValidIf,:TypeId,:PassWd,:InitFund,:InitPoint,:TimeFund,:Grade,"
    ":Discount,:Appdate,:Invalidate,:Remarks,:Handman,:Balance,0,:Score,:Id)";
constexpr char kInsertOpeningCharge[] =
    "insert into charges(CardId, Charfund, Songfund, Chardate, Handman, Notes, Id)values(:CardId, "
    ":Charfund, 0, :Chardate, :Handman, :Notes, :Id)";
constexpr char kOpeningBalanceNote[] = "期初余额";
constexpr char kOpeningPointsReason[] = "期初积分";
constexpr char kUpdateMember[] =
    "update members set Name=:Name, Sex=:Sex, Mobile=:Mobile, CataId=:CataId, Folk=:Folk, "
    "Birthdate=:Birthdate, "
    "IdCode=:IdCode, Company=:Company, Duty=:Duty, Address=:Address, Tel=:Tel, Email=:Email, "
    "Notes=:Notes where "
    "Id=:Id";
constexpr char kUpdateCard[] =
    "update cards set MemberId=:MemberId, CardNo=:CardNo, ValidIf=:ValidIf, TypeId=:TypeId, "
    "PassWd=:PassWd, "
    "InitFund=:InitFund, InitPoint=:InitPoint, TimeFund=:TimeFund, Grade=:Grade, "
    "Discount=:Discount, "
    "Appdate=:Appdate, Invalidate=:Invalidate, Remarks=:Remarks, Handman=:Handman where Id=:Id";
// Who else holds a card number: a card number names one card.
constexpr char kCardNoHolder[] =
    "select m.Name from cards c left join members m on m.Id=c.MemberId where c.CardNo=:CardNo "
    "and c.Id<>:Id";
constexpr char kCardOfNumber[] = "select Id from cards where CardNo=:CardNo";
constexpr char kCardPassword[] = "select PassWd from cards where Id=:Id";
// Only while the card still has the text that was checked: a password changed meanwhile stays.
constexpr char kRehashCardPassword[] =
    "update cards set PassWd=:PassWd where Id=:Id and PassWd=:Checked";
constexpr char kDeleteCard[] = "delete from cards where MemberId=:MemberId";
constexpr char kDeleteMember[] = "delete from members where Id=:MemberId";

const TRecordDescription<RMember>& MemberRecord() {
  using T = TFieldType;
  static const TRecordDescription<RMember> description = {
      {T::Integer, "CardId", &RMember::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::Integer, "MemberId", &RMember::MemberId, {.Label = "会员编号", .Visible = false}},
      {T::WideString, "CardNo", &RMember::CardNo, {.Label = "卡号", .Size = 50}},
      {T::Boolean, "ValidIf", &RMember::ValidIf, {.Label = "有效性"}},
      {T::Integer, "TypeId", &RMember::TypeId, {.Label = "会卡类型", .Visible = false}},
      {T::WideString, "TypeName", &RMember::TypeName, {.Label = "会卡类型", .Size = 50}},
      {T::WideString,
       "PassWd",
       &RMember::PassWd,
       {.Label = "密码", .Visible = false, .Size = kCardPasswordLength, .Secret = true}},
      {T::Currency,
       "InitFund",
       &RMember::InitFund,
       {.Label = "开户金额", .Visible = false, .EmptyAsZero = true}},
      {T::Integer,
       "InitPoint",
       &RMember::InitPoint,
       {.Label = "初始积分", .Visible = false, .EmptyAsZero = true}},
      {T::Currency,
       "TimeFund",
       &RMember::TimeFund,
       {.Label = "计次金额", .Visible = false, .EmptyAsZero = true}},
      {T::WideString, "Grade", &RMember::Grade, {.Label = "会员级别", .Size = 30}},
      {T::Float,
       "Discount",
       &RMember::Discount,
       {.Label = "折率", .Visible = false, .Format = "0.00##"}},
      {T::DateTime, "Appdate", &RMember::Appdate, {.Label = "办卡日期"}},
      {T::DateTime, "Invalidate", &RMember::Invalidate, {.Label = "到期时间"}},
      {T::WideString, "Remarks", &RMember::Remarks, {.Label = "附注", .Size = 50}},
      {T::WideString, "Handman", &RMember::Handman, {.Label = "经办人", .Size = 30}},
      {T::WideString,
       "LossNote",
       &RMember::LossNote,
       {.Label = "挂失补卡", .Size = 100, .Calculated = true, .Written = false}},
      {T::WideString, "Name", &RMember::Name, {.Label = "会员姓名", .Size = 30}},
      {T::WideString, "Sex", &RMember::Sex, {.Label = "性别", .Size = 6}},
      {T::WideString, "Mobile", &RMember::Mobile, {.Label = "手机", .Size = 50}},
      {T::Integer, "CataId", &RMember::CataId, {.Label = "分组编号", .Visible = false}},
      {T::WideString,
       "CataName",
       &RMember::CataName,
       {.Label = "分组", .Visible = false, .Size = 30}},
      {T::WideString, "Folk", &RMember::Folk, {.Label = "民族", .Size = 30}},
      {T::DateTime, "Birthdate", &RMember::Birthdate, {.Label = "生日"}},
      {T::WideString, "IdCode", &RMember::IdCode, {.Label = "身份证号", .Size = 50}},
      {T::WideString, "Company", &RMember::Company, {.Label = "工作单位", .Size = 50}},
      {T::WideString, "Duty", &RMember::Duty, {.Label = "职务", .Size = 30}},
      {T::WideString, "Address", &RMember::Address, {.Label = "联系地址", .Size = 50}},
      {T::WideString, "Tel", &RMember::Tel, {.Label = "联系电话", .Size = 50}},
      {T::WideString, "Email", &RMember::Email, {.Label = "电子邮箱", .Size = 50}},
      {T::Memo, "Notes", &RMember::Notes, {.Label = "备注"}},
      // The cashier tells members apart by their balance too: shown although only read.
      {T::Currency, "Balance", &RMember::Balance, {.Label = "卡内余额", .Written = false}},
      {T::Currency,
       "Consume",
       &RMember::Consume,
       {.Label = "消费金额", .Visible = false, .Written = false}},
      {T::Integer,
       "Score",
       &RMember::Score,
       {.Label = "会员积分", .Visible = false, .Written = false}},
  };
  return description;
}

EError CardNoTaken(const QString& cardNo, const QString& holder) {
  return EError(
      QStringLiteral("会员卡号 \"%1\" 已被会员 \"%2\" 使用, 请换一个卡号.").arg(cardNo, holder));
}

// A number that a card gave up when it was replaced after a loss: the old card may still turn up.
constexpr char kRetiredCardNo[] =
    "select m.Name from cardlosses l left join cards c on c.Id=l.CardId left join members m on "
    "m.Id=c.MemberId where l.OldCardNo=:CardNo and l.NewCardNo<>l.OldCardNo";
constexpr char kRetiredCardNos[] =
    "select l.OldCardNo, m.Name from cardlosses l left join cards c on c.Id=l.CardId left join "
    "members m on m.Id=c.MemberId where l.NewCardNo<>l.OldCardNo";

EError CardNoRetired(const QString& cardNo, const QString& former) {
  return EError(QStringLiteral("会员卡号 \"%1\" 是会员 \"%2\" 挂失后换下的旧卡号, 请换一个卡号.")
                    .arg(cardNo, former));
}

// The first value of a look-up, or none; a failing look-up raises the database's message.
std::optional<QString> FirstValue(TDatabase& database, const char* sql,
                                  const TDBParameters& params) {
  QSqlQuery query = database.OpenQuery(sql, params);
  if (query.next()) return VarToStr(query.value(0));
  const QSqlError error = query.lastError();
  if (error.isValid())
    throw EDatabaseError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), sql);
  return std::nullopt;
}

constexpr char kCardHolders[] =
    "select c.CardNo, m.Name from cards c left join members m on m.Id=c.MemberId where "
    "c.CardNo<>''";

}  // namespace

void CheckCardNoIsFree(const QString& cardNo, int cardId, TDatabase& database) {
  if (cardNo.isEmpty()) return;
  if (const std::optional<QString> holder = FirstValue(
          database, kCardNoHolder, {MakeParam("CardNo", cardNo), MakeParam("Id", cardId)}))
    throw CardNoTaken(cardNo, *holder);
  if (const std::optional<QString> former =
          FirstValue(database, kRetiredCardNo, {MakeParam("CardNo", cardNo)}))
    throw CardNoRetired(cardNo, *former);
}

bool CardPasswordMatches(const QString& stored, const QString& typed) {
  return TPasswordHash::Matches(typed, stored);
}

QString CardPasswordToStore(const QString& password, TPasswordCost cost) {
  return TPasswordHash::IsHash(password) ? password : TPasswordHash::ForStorage(password, cost);
}

QStringList CardTypeNames() {
  return {QStringLiteral("折扣卡"), QStringLiteral("储值卡"), QStringLiteral("计次卡")};
}

QString ValidityName(bool valid) {
  return valid ? QStringLiteral("可用") : QStringLiteral("不可用");
}

TMemberSet::TMemberSet(TDatabase* database) : TListSet(MemberRecord(), kListQuery, database) {
  DataSet()->SetPagedList(this);
  FieldByName("ValidIf")->OnGetText = ShowTick;
  DataSet()->OnCalcFields = [this](TDataSet& rows) {
    rows.FieldByName("LossNote")
        ->SetValue(lossNotes_.value(rows.FieldByName("CardId")->AsLargeInt()));
  };
}

void TMemberSet::ReadLossNotes(const QList<qint64>& memberIds) {
  QHash<qint64, QList<RCardLoss>> histories;
  for (const RCardLoss& loss : TCardLoss::HistoryOfMembers(memberIds, Database()))
    histories[loss.CardId] << loss;
  for (auto card = histories.cbegin(); card != histories.cend(); ++card) {
    const QString note = TCardLoss::Note(card.value());
    if (!note.isEmpty()) lossNotes_.insert(card.key(), note);
  }
}

int TMemberSet::CardIdOfNumber(const QString& cardNo, TDatabase& database) {
  if (cardNo.isEmpty()) return 0;
  return VarToInt(database.Scalar(kCardOfNumber, {MakeParam("CardNo", cardNo)}));
}

int TMemberSet::Search() {
  pageActive_ = false;
  return TListSet::Search();
}

int TMemberSet::SearchPage(int pageSize) {
  pageActive_ = false;
  pageSize_ = pageSize > 0 ? pageSize : kMemberPageSize;
  PreparePages();
  foundCount_.reset();
  const int read = ReadPage(true);
  pageActive_ = true;
  return read;
}

void TMemberSet::PreparePages() {
  const TSqlDialect dialect = Database().Dialect();
  pageWhere_ = Where().WhereClause(dialect);
  pageRowsWhere_ = Where().PlainWhereClause(dialect);
  pageKeys_ = Where().KeywordKeys(dialect);
  pageOrder_ = OrderTerms(order_);
  QStringList matches;
  for (const QString& field : filterFields_) {
    const QString column = ListColumn(field);
    if (!column.isEmpty())
      matches
          << QStringLiteral("%1 like :FilterText %2").arg(column, QLatin1String(kSqlLikeEscape));
  }
  joinedPages_ = !pageOrder_.isEmpty();
  if (!filterText_.isEmpty() && !matches.isEmpty()) {
    joinedPages_ = true;
    const QString condition = QStringLiteral("(%1)").arg(matches.join(QStringLiteral(" or ")));
    const TDBParameters params = {MakeParam("FilterText", SqlLikePattern(filterText_))};
    AddCondition(pageWhere_, condition, params);
    AddCondition(pageRowsWhere_, condition, params);
    pageKeys_ = {};
  }
  // The keyword's index gives the keys in key order only.
  if (!pageOrder_.isEmpty()) pageKeys_ = {};
}

qint64 TMemberSet::FoundCount() {
  if (!pageActive_) return 0;
  if (!foundCount_)
    foundCount_ = VarToInt64(Database().Scalar(
        WithWhereClause(joinedPages_ ? kJoinedCountQuery : kCountQuery, pageWhere_.Text),
        pageWhere_.Params));
  return *foundCount_;
}

int TMemberSet::NextPage() {
  if (!HasNextPage()) return 0;
  return ReadPage(false);
}

bool TMemberSet::CanOrderBy(const QString& fieldName) const {
  return !ListColumn(fieldName).isEmpty();
}

void TMemberSet::OrderBy(const QString& sortText) {
  order_ = sortText;
  // The rows read follow the database's order, not an order of their own.
  DataSet()->SetSort(QString());
  SearchPage(pageSize_);
}

void TMemberSet::FilterText(const QString& text, const QStringList& fieldNames) {
  filterText_ = text;
  filterFields_ = fieldNames;
  SearchPage(pageSize_);
}

std::unique_ptr<TQueryRows> TMemberSet::PageKeys(bool first) {
  const QString limit = QString::number(pageSize_);
  if (joinedPages_) {
    const QString order =
        pageOrder_.isEmpty() ? QStringLiteral("m.Id") : pageOrder_ + QStringLiteral(", m.Id");
    const QString sql = WithWhereClause(kOrderedPageMembers, pageWhere_.Text)
                            .replace(QLatin1String("%o"), order)
                            .replace(QLatin1String("%d"), limit)
                            .replace(QLatin1String("%f"), QString::number(pageOffset_));
    return Database().OpenRows(sql, pageWhere_.Params);
  }
  if (!pageKeys_.Text.isEmpty()) {
    // The keyword's index names the members by itself: no member row is read to find the page.
    TWhereClause keys = pageKeys_;
    keys.Text += first ? QStringLiteral(" order by Id limit ")
                       : QStringLiteral(" where Id>:AfterMemberId order by Id limit ");
    keys.Text += limit;
    if (!first) keys.Params << MakeParam("AfterMemberId", lastMemberId_);
    return Database().OpenRows(keys.Text, keys.Params);
  }
  TWhereClause where = pageWhere_;
  if (!first)
    AddCondition(where, QStringLiteral("m.Id>:AfterMemberId"),
                 {MakeParam("AfterMemberId", lastMemberId_)});
  return Database().OpenRows(
      WithWhereClause(kPageMembers, where.Text).replace(QLatin1String("%d"), limit), where.Params);
}

int TMemberSet::ReadPage(bool first, bool replace) {
  if (first) {
    lastMemberId_ = QVariant();
    pageOffset_ = 0;
  }
  const auto keys = PageKeys(first);
  QStringList members;
  QList<qint64> memberIds;
  qint64 lastMember = 0;
  while (keys->Next()) {
    lastMember = VarToInt64(keys->Value(0));
    members << QString::number(lastMember);
    memberIds << lastMember;
  }
  if (first || replace) lossNotes_.clear();
  // Most shops never reported a card lost: one look saves reading the page's histories.
  if (Database().OpenRows(kAnyLoss)->Next()) ReadLossNotes(memberIds);
  pageEnd_ = members.size() < pageSize_;
  pageOffset_ += members.size();
  // The rows of the page's members: the keys are read from the database, numbers only. The
  // keyword's look-up is done; its condition still picks the cards. In key order the page's
  // members are those the condition selects between the page's first and last key.
  TWhereClause rows = pageRowsWhere_;
  if (!joinedPages_ && !members.isEmpty())
    AddCondition(rows,
                 QStringLiteral("m.Id between %1 and %2").arg(members.first(), members.last()), {});
  else
    AddCondition(rows,
                 QStringLiteral("m.Id in (%1)")
                     .arg(members.isEmpty() ? QStringLiteral("null") : members.join(u',')),
                 {});
  QString sql = WithWhereClause(kListQuery, rows.Text);
  if (!pageOrder_.isEmpty())
    sql.replace(QLatin1String(kKeyOrder), QStringLiteral("order by %1, m.Id").arg(pageOrder_));
  const int read = first || replace ? OpenSql(sql, rows.Params) : AppendSql(sql, rows.Params);
  if (!members.isEmpty()) lastMemberId_ = lastMember;
  return read;
}

// The whole result of a paged member list, read through a list of its own so that the rows the
// window shows stay as they are.
class TMemberSet::TWholeReader : public IPageReader {
 public:
  TWholeReader(const TMemberSet& list, int pageSize) : pages_(&list.Database()) {
    pages_.pageSize_ = pageSize;
    pages_.pageWhere_ = list.pageWhere_;
    pages_.pageRowsWhere_ = list.pageRowsWhere_;
    pages_.pageKeys_ = list.pageKeys_;
    pages_.pageOrder_ = list.pageOrder_;
    pages_.joinedPages_ = list.joinedPages_;
    pages_.pageActive_ = true;
  }

  TDataSet* NextPage() override {
    if (ended_) return nullptr;
    const int read = pages_.ReadPage(first_, true);
    first_ = false;
    ended_ = pages_.pageEnd_;
    if (read == 0) {
      ended_ = true;
      return nullptr;
    }
    return pages_.DataSet();
  }

 private:
  TMemberSet pages_;
  bool first_ = true;
  bool ended_ = false;
};

std::unique_ptr<IPageReader> TMemberSet::ReadWhole() {
  // Pages larger than a screenful: the whole result is read to be written, not shown.
  constexpr int kWholePageSize = 5000;
  return std::make_unique<TWholeReader>(*this, kWholePageSize);
}

bool TMemberSet::Save(RMember& member, TDatabase& database) {
  const TRecordDescription<RMember>& record = MemberRecord();
  // Before the transaction: hashing takes a while, and the key's lock would keep the other
  // counters waiting meanwhile.
  const QString passWd = CardPasswordToStore(member.PassWd);
  RMember written;
  const bool saved = RunInTransaction(database, [&] {
    written = member;
    written.PassWd = passWd;
    const bool inserting = written.MemberId <= 0;
    if (inserting) {
      // A member and its card share one key.
      const int key = TKeys::Next(TKeyKind::Member, database);
      written.MemberId = key;
      written.CardId = key;
    }
    // After the new key: on a server that key's lock keeps a second counter's insert of the
    // same number waiting until this one is committed.
    CheckCardNoIsFree(written.CardNo, written.CardId, database);
    if (!inserting) TCardLoss::RefuseNumberChange(written.CardId, written.CardNo, database);
    const QString memberStatement = inserting ? kInsertMember : kUpdateMember;
    const QString cardStatement = inserting ? kInsertCard : kUpdateCard;
    return database.ExecuteCount(
               memberStatement,
               record.Params(memberStatement, written, {MakeParam("Id", written.MemberId)})) == 1 &&
           database.ExecuteCount(
               cardStatement,
               record.Params(cardStatement, written, {MakeParam("Id", written.CardId)})) == 1;
  });
  if (saved) member = written;
  return saved;
}

bool TMemberSet::CheckPassword(int cardId, const QString& typed, TDatabase& database) {
  const std::optional<QString> stored =
      FirstValue(database, kCardPassword, {MakeParam("Id", cardId)});
  if (!stored || !CardPasswordMatches(*stored, typed)) return false;
  if (TPasswordHash::NeedsRehash(*stored))
    database.Execute(kRehashCardPassword, {MakeParam("PassWd", TPasswordHash::Make(typed)),
                                           MakeParam("Id", cardId), MakeParam("Checked", *stored)});
  return true;
}

bool TMemberSet::Delete(int memberId, TDatabase& database) {
  const TDBParameters params = {MakeParam("MemberId", memberId)};
  return RunInTransaction(database, [&] {
    return database.ExecuteCount(kDeleteCard, params) >= 1 &&
           database.ExecuteCount(kDeleteMember, params) == 1;
  });
}

bool TMemberSet::LoadById(int memberId, RMember& member, TDatabase& database) {
  TMemberSet set(&database);
  set.Where().FieldByName("Id")->SetValue(memberId);
  const int count = set.Search();
  member = count > 0 ? set.AsData() : RMember();
  return count == 1;
}

bool TMemberSet::UpdateCardTotals(int cardId, TDatabase& database) {
  if (cardId < 1) return false;
  TKeys::LockCard(cardId, database);
  return TCardTotals::Store(cardId, TCardTotals::Recompute(cardId, database), database);
}

// The inserts of one statement: the columns whose values its markers take, the key marker
// ("Id") taking the key given.
struct TMemberInserts::TStatement {
  TStatement(TDatabase& database, const char* sql) : Statement(database, QString::fromUtf8(sql)) {
    for (const QString& marker : Statement.Markers()) {
      const TColumn<RMember>* found = nullptr;
      for (const TColumn<RMember>& column : MemberRecord().Columns())
        if (column.Get && column.Name.compare(marker, Qt::CaseInsensitive) == 0) found = &column;
      const bool isKey = marker.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0;
      if (!found && !isKey)
        throw EParameterError(QStringLiteral("记录中没有参数 :%1 的值").arg(marker),
                              QString::fromUtf8(sql));
      Columns << (isKey ? nullptr : found);
    }
  }
  bool Insert(const RMember& member, int key) {
    QList<QVariant> values;
    values.reserve(Columns.size());
    for (const TColumn<RMember>* column : Columns)
      values << (column ? column->Get(member) : QVariant(key));
    return Statement.ExecuteCount(values) == 1;
  }
  TPreparedStatement Statement;
  QList<const TColumn<RMember>*> Columns;
};

TMemberInserts::TMemberInserts(TDatabase& database, const QString& handman)
    : database_(database), handman_(handman) {
  if (!database.InTransaction()) throw EError(QStringLiteral("成批添加会员必须在事务中进行."));
  // The key first: on a server its lock keeps other counters' new members waiting, so the card
  // numbers read next stay the ones in use until this transaction ends.
  nextKey_ = TKeys::Next(TKeyKind::Member, database);
  const auto holders = database.OpenRows(kCardHolders);
  while (holders->Next())
    cardHolders_.insert(VarToStr(holders->Value(0)), VarToStr(holders->Value(1)));
  const auto retired = database.OpenRows(kRetiredCardNos);
  while (retired->Next())
    retiredCardNos_.insert(VarToStr(retired->Value(0)), VarToStr(retired->Value(1)));
  member_ = std::make_unique<TStatement>(database, kInsertMember);
  card_ = std::make_unique<TStatement>(database, kInsertImportedCard);
}

TMemberInserts::~TMemberInserts() = default;

bool TMemberInserts::Insert(RMember& member) {
  if (!member.CardNo.isEmpty()) {
    const auto holder = cardHolders_.constFind(member.CardNo);
    if (holder != cardHolders_.constEnd()) throw CardNoTaken(member.CardNo, *holder);
    const auto former = retiredCardNos_.constFind(member.CardNo);
    if (former != retiredCardNos_.constEnd()) throw CardNoRetired(member.CardNo, *former);
  }
  RMember written = member;
  written.MemberId = nextKey_;
  written.CardId = nextKey_;
  written.PassWd = CardPasswordToStore(member.PassWd, TPasswordCost::Bulk);
  if (!member_->Insert(written, written.MemberId) || !card_->Insert(written, written.CardId) ||
      !InsertOpeningBalance(written) || !InsertOpeningPoints(written))
    return false;
  ++nextKey_;
  if (!written.CardNo.isEmpty()) cardHolders_.insert(written.CardNo, written.Name);
  member = written;
  return true;
}

bool TMemberInserts::InsertOpeningBalance(const RMember& member) {
  if (member.Balance.IsZero()) return true;
  if (!openingCharge_) {
    nextChargeKey_ = TKeys::Next(TKeyKind::Charge, database_);
    openingCharge_ = std::make_unique<TPreparedStatement>(database_, kInsertOpeningCharge);
  }
  const bool written =
      openingCharge_->ExecuteCount({member.CardId, QVariant::fromValue(member.Balance),
                                    TClock::Today().startOfDay(), handman_,
                                    QString::fromUtf8(kOpeningBalanceNote), nextChargeKey_}) == 1;
  if (written) ++nextChargeKey_;
  return written;
}

bool TMemberInserts::InsertOpeningPoints(const RMember& member) {
  if (member.Score == 0) return true;
  if (!openingPoints_) {
    nextAdjustKey_ = TKeys::Next(TKeyKind::PointAdjust, database_);
    openingPoints_ = std::make_unique<TPreparedStatement>(database_, kInsertPointAdjust);
  }
  // In the order of the statement's markers: :Id, :CardId, :Points, :AdjustTime, :Handman,
  // :Reason.
  const bool written =
      openingPoints_->ExecuteCount(
          {nextAdjustKey_, member.CardId, member.Score, TClock::Today().startOfDay(),
           handman_.left(kPointAdjustHandmanLength), QString::fromUtf8(kOpeningPointsReason)}) == 1;
  if (written) ++nextAdjustKey_;
  return written;
}
