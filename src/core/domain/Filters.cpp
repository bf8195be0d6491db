/*
 * Builds the parameterised where clauses of the list filters from a one-row criteria data set.
 * Each filter subclass declares its nullable fields in its constructor and calls Open. WhereClause
 * then asks the subclass's AddConditions for one condition per filled field, together with the
 * parameters those conditions need, and joins them into " where a and b ...". Keyword criteria are
 * cleaned by SearchableText and bound as like patterns. When search indexes are on, a keyword can
 * also add an index look-up that narrows the keys first. ExactKeywordKeys can instead give a query
 * that reads keys alone. WithWhereClause and OpenWithWhere put the finished clause into a list
 * query's "%s".
 */
#include "core/domain/Filters.h"

#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/SearchIndex.h"
#include "core/db/SqlDialect.h"

namespace {

// The text of a criterion as it can be looked for: control characters (NUL among them) and
// halves of surrogate pairs cannot be stored in a row's text, and the drivers would drop them or
// turn them into U+FFFD, which then matched rows holding that replacement character.
QString SearchableText(const QString& text) {
  QString kept;
  // The result is never longer than the input, so one reservation is enough.
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A well-formed pair is copied whole and the index skips its low half. In "a😀b" all four code
    // units stay, while a lone high half followed by "b" is dropped.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      kept.append(c).append(text.at(++i));
      continue;
    }
    // Drops lone surrogate halves, every C0 control including tab and newline, and DEL. Every
    // other character is kept as it is.
    if (c.isSurrogate() || c.unicode() < 0x20 || c.unicode() == 0x7f) continue;
    kept.append(c);
  }
  return kept;
}

}  // namespace

TWhereClause TListWhere::WhereClause() {
  // With no global database, the conditions are written in SQLite's dialect.
  return WhereClause(gDatabase ? gDatabase->Dialect() : TSqlDialect::SQLite);
}

TWhereClause TListWhere::WhereClause(TSqlDialect dialect) {
  UpdateRow();
  QStringList conditions;
  TWhereClause where;
  AddConditions(dialect, conditions, where.Params);
  // Each condition gets a leading connector. {"m.Id=5", "m.Barcode=:Barcode"} gives " and m.Id=5
  // and m.Barcode=:Barcode".
  for (const QString& condition : conditions)
    where.Text = QStringLiteral("%1 and %2").arg(where.Text, condition);
  // Every condition begins with " and ": the first connector becomes the where keyword.
  const qsizetype first = where.Text.indexOf(QLatin1String(" and "));
  // 5 is the length of " and ". Only the first connector is replaced, so the example becomes "
  // where m.Id=5 and m.Barcode=:Barcode". With no conditions the text stays empty.
  if (first >= 0) where.Text.replace(first, 5, QStringLiteral(" where "));
  return where;
}

void TListWhere::AddKeywordConditions(const QString& conditionText, QStringList& conditions,
                                      TDBParameters& params) const {
  // IsFilled looks at the raw text, while Text looks at the cleaned text.
  if (!IsFilled("Keyword")) return;
  // A keyword typed of nothing that can be looked for finds nothing, rather than everything.
  if (Text("Keyword").isEmpty()) {
    conditions << QStringLiteral("1=0");
    return;
  }
  // Every "%1" in the caller's text becomes the escape clause. The single :Keyword parameter
  // serves each place the marker appears.
  conditions << conditionText.arg(QLatin1String(kSqlLikeEscape));
  params << MakeParam("Keyword", SqlLikePattern(Text("Keyword")));
}

TWhereClause TListWhere::PlainWhereClause(TSqlDialect dialect) {
  // The setting is saved and restored around the call, so the filter keeps its own choice for
  // later clauses.
  const bool indexes = searchIndexes_;
  searchIndexes_ = false;
  const TWhereClause where = WhereClause(dialect);
  searchIndexes_ = indexes;
  return where;
}

void TListWhere::AddKeywordLookup(TSqlDialect dialect, const QString& keyColumn,
                                  const QList<const TSearchSource*>& sources,
                                  QStringList& conditions, TDBParameters& params,
                                  const QString& moreOwners) const {
  // An empty cleaned keyword adds no look-up. AddKeywordConditions then decides, for example with
  // its "1=0".
  if (!searchIndexes_ || Text("Keyword").isEmpty()) return;
  const TKeywordLookup lookup(dialect, Text("Keyword"));
  // When no index serves the keyword, only the like condition filters.
  if (!lookup.UsesIndex()) return;
  QStringList owners;
  for (const TSearchSource* source : sources) owners << lookup.Owners(*source);
  if (!moreOwners.isEmpty()) owners << moreOwners;
  // For key column "m.Id" and owner queries A and B, this gives "m.Id in (A union B)".
  conditions << QStringLiteral("%1 in (%2)").arg(keyColumn, owners.join(QStringLiteral(" union ")));
  // Only the look-up's own markers are bound here. The caller binds the markers of moreOwners.
  params << lookup.Params();
}

// The base class never offers a key-only query. An empty text tells the caller to use the full
// clause.
TWhereClause TListWhere::KeywordKeys(TSqlDialect) {
  return {};
}

TWhereClause TListWhere::ExactKeywordKeys(TSqlDialect dialect,
                                          const QList<const TSearchSource*>& sources,
                                          const QString& moreOwners,
                                          const TDBParameters& moreParams) {
  UpdateRow();
  if (!searchIndexes_ || Text("Keyword").isEmpty()) return {};
  // Any other filled criterion could drop rows that the index names, so the key-only query is
  // given up.
  for (int i = 0; i < DataSet()->FieldCount(); ++i) {
    const QString& name = DataSet()->Field(i)->FieldName();
    if (name != QLatin1String("Keyword") && IsFilled(name)) return {};
  }
  const TKeywordLookup lookup(dialect, Text("Keyword"));
  // Only an exact look-up may stand alone. An inexact one can name owners that the like condition
  // would reject.
  if (!lookup.IsExact()) return {};
  QStringList owners;
  for (const TSearchSource* source : sources) owners << lookup.Owners(*source);
  if (!moreOwners.isEmpty()) owners << moreOwners;
  // The union is wrapped as a derived table named "keys", so callers can append their own where,
  // order and limit to it.
  return {QStringLiteral("select Id from (%1) keys").arg(owners.join(QStringLiteral(" union "))),
          lookup.Params() + moreParams};
}

void TListWhere::Open() {
  // The row starts with every criterion null, so a new filter selects everything.
  CreateDataSet();
  DataSet()->Append();
}

bool TListWhere::IsFilled(const QString& fieldName) const {
  const TField* field = FieldByName(fieldName);
  // Numbers and date-times count as filled whenever they are not null, even at 0. Text counts only
  // when it is not empty.
  if (field->IsNull()) return false;
  return field->IsNumeric() || field->DataType() == TFieldType::DateTime ||
         !field->AsString().isEmpty();
}

qint64 TListWhere::Integer(const QString& fieldName) const {
  // The integer is formatted straight into the condition text, so only digits reach the statement.
  return FieldByName(fieldName)->AsLargeInt();
}

QString TListWhere::Text(const QString& fieldName) const {
  // Every text criterion goes through this cleaning before it is compared or bound.
  return SearchableText(FieldByName(fieldName)->AsString());
}

QString TListWhere::DateLiteral(const QString& fieldName) const {
  // The literal is formatted by the global database, whatever dialect the clause is being written
  // for.
  return gDatabase->DateToSql(FieldByName(fieldName)->AsDateTime());
}

TMemberWhere::TMemberWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::WideString, "Keyword", "", true, 50);
  Open();
}

namespace {
// The member of a card replaced after a loss, by the card's old number typed in full.
constexpr char kOldCardNoOwners[] =
    "select r.MemberId as Id from cards r join cardlosses l on l.CardId=r.Id where "
    "l.OldCardNo=:OldCardNo";
}  // namespace

// The old-number look-up uses the :OldCardNo marker, bound here to the cleaned keyword as
// moreParams.
TWhereClause TMemberWhere::KeywordKeys(TSqlDialect dialect) {
  return ExactKeywordKeys(dialect, {&MemberSearchSource(), &CardSearchSource()},
                          QLatin1String(kOldCardNoOwners),
                          {MakeParam("OldCardNo", Text("Keyword"))});
}

void TMemberWhere::AddConditions(TSqlDialect dialect, QStringList& conditions,
                                 TDBParameters& params) const {
  // Member keys are formatted inline; no parameter is needed.
  if (IsFilled("Id")) conditions << QStringLiteral("m.Id=%1").arg(Integer("Id"));
  // A card replaced after a loss is found by its old number as well, typed in full.
  AddKeywordLookup(dialect, QStringLiteral("m.Id"), {&MemberSearchSource(), &CardSearchSource()},
                   conditions, params, QLatin1String(kOldCardNoOwners));
  // Old card numbers are compared with "=", not like, so an old number matches only when typed in
  // full.
  AddKeywordConditions(QStringLiteral("(c.CardNo like :Keyword %1 or m.Name like :Keyword %1 or "
                                      "m.Mobile like :Keyword %1 or c.Id in (select l.CardId "
                                      "from cardlosses l where l.OldCardNo=:OldCardNo))"),
                       conditions, params);
  // The :OldCardNo marker appears both in the like condition and in the old-number owners of the
  // look-up. It is bound once whenever the cleaned keyword is not empty, which is exactly when
  // either of them can be present.
  if (!Text("Keyword").isEmpty()) params << MakeParam("OldCardNo", Text("Keyword"));
}

TCommodityWhere::TCommodityWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::WideString, "Keyword", "", true, 50);
  AddFieldDef(TFieldType::WideString, "Barcode", "", true, 50);
  Open();
}

void TCommodityWhere::AddConditions(TSqlDialect dialect, QStringList& conditions,
                                    TDBParameters& params) const {
  if (IsFilled("Id")) conditions << QStringLiteral("m.Id=%1").arg(Integer("Id"));
  // A barcode must match exactly and is bound as a parameter, never matched by pattern.
  if (IsFilled("Barcode")) {
    conditions << QStringLiteral("m.Barcode=:Barcode");
    params << MakeParam("Barcode", Text("Barcode"));
  }
  AddKeywordLookup(dialect, QStringLiteral("m.Id"), {&CommoditySearchSource()}, conditions, params);
  AddKeywordConditions(QStringLiteral("(m.Name like :Keyword %1 or Barcode like :Keyword %1)"),
                       conditions, params);
}

TGiftWhere::TGiftWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::WideString, "Keyword", "", true, 50);
  Open();
}

void TGiftWhere::AddConditions(TSqlDialect, QStringList& conditions, TDBParameters& params) const {
  // Gifts have no index look-up, and the columns carry no table prefix.
  if (IsFilled("Id")) conditions << QStringLiteral("Id=%1").arg(Integer("Id"));
  AddKeywordConditions(QStringLiteral("(Name like :Keyword %1 or Code like :Keyword %1)"),
                       conditions, params);
}

TConsumeWhere::TConsumeWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::DateTime, "Biztime1", "", true, 0);
  AddFieldDef(TFieldType::DateTime, "Biztime2", "", true, 0);
  AddFieldDef(TFieldType::WideString, "Accoman", "", true, 30);
  AddFieldDef(TFieldType::DateTime, "Accotime1", "", true, 0);
  AddFieldDef(TFieldType::DateTime, "Accotime2", "", true, 0);
  AddFieldDef(TFieldType::Integer, "MemberId", "", true, 0);
  Open();
}

void TConsumeWhere::AddConditions(TSqlDialect, QStringList& conditions,
                                  TDBParameters& params) const {
  if (IsFilled("Id")) conditions << QStringLiteral("c.Id=%1").arg(Integer("Id"));
  // Both date bounds are inclusive and written as literals in the statement.
  if (IsFilled("Biztime1"))
    conditions << QStringLiteral("c.Biztime>=%1").arg(DateLiteral("Biztime1"));
  if (IsFilled("Biztime2"))
    conditions << QStringLiteral("c.Biztime<=%1").arg(DateLiteral("Biztime2"));
  if (IsFilled("Accoman")) {
    conditions << QStringLiteral("c.Accoman=:Accoman");
    params << MakeParam("Accoman", Text("Accoman"));
  }
  if (IsFilled("Accotime1"))
    conditions << QStringLiteral("c.Accotime>=%1").arg(DateLiteral("Accotime1"));
  if (IsFilled("Accotime2"))
    conditions << QStringLiteral("c.Accotime<=%1").arg(DateLiteral("Accotime2"));
  if (IsFilled("MemberId")) conditions << QStringLiteral("b.MemberId=%1").arg(Integer("MemberId"));
}

TPresentWhere::TPresentWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::Integer, "CardId", "", true, 0);
  Open();
}

void TPresentWhere::AddConditions(TSqlDialect, QStringList& conditions, TDBParameters&) const {
  // Integer criteria only, so no parameters are added.
  if (IsFilled("Id")) conditions << QStringLiteral("p.Id=%1").arg(Integer("Id"));
  if (IsFilled("CardId")) conditions << QStringLiteral("p.CardId=%1").arg(Integer("CardId"));
}

TPointAdjustWhere::TPointAdjustWhere() {
  AddFieldDef(TFieldType::Integer, "Id", "", true, 0);
  AddFieldDef(TFieldType::Integer, "CardId", "", true, 0);
  Open();
}

void TPointAdjustWhere::AddConditions(TSqlDialect, QStringList& conditions, TDBParameters&) const {
  if (IsFilled("Id")) conditions << QStringLiteral("a.Id=%1").arg(Integer("Id"));
  if (IsFilled("CardId")) conditions << QStringLiteral("a.CardId=%1").arg(Integer("CardId"));
}

QString WithWhereClause(const char* listQuery, const QString& whereClause) {
  // Every "%s" is replaced. "select * from gifts %s order by Id" with " where Id=3" becomes
  // "select * from gifts  where Id=3 order by Id". An empty clause just leaves the extra space.
  return QString::fromUtf8(listQuery).replace(QLatin1String("%s"), whereClause);
}

int OpenWithWhere(TRecordSet& set, const char* listQuery, const TWhereClause& where) {
  return set.OpenSql(WithWhereClause(listQuery, where.Text), where.Params);
}
