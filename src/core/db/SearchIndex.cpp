/*
 * Keeps per-table search helpers for keyword look-up of members, cards and goods, and turns a
 * keyword into the matching look-up query. On SQLite each source gets an fts5 trigram table of its
 * lowered columns and a table of non-ASCII character pairs. Both tables are kept in step by
 * insert, delete and update triggers, and a shared table of positions 1..4096 lets those triggers
 * cut the pairs. On PostgreSQL the same pair table is kept by one plpgsql trigger function, with
 * gin trigram indexes added when pg_trgm can be had. Upgrade and Check compare the lowered object
 * names the database reports with the names built here, so creation and detection must keep using
 * the same builders. TKeywordLookup decides once how far a keyword can be looked up; Owners and
 * Params must then come from the same lookup, because the query names the parameters that Params
 * fills.
 */
#include "core/db/SearchIndex.h"

#include <QSet>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

namespace {

// How many characters of a long keyword the trigram look-up takes: its last ones. Every row that
// holds the keyword holds its tail, and the heads of card numbers and mobiles are shared by very
// many rows ("82019", "138"), whose long lists of rows would make the look-up slow.
constexpr int kTrigramTail = 6;

// The longest text whose character pairs the embedded file indexes: the pairs are cut with a table
// of positions, as SQLite's triggers cannot count with a recursive query.
constexpr int kPairPositions = 4096;

// Gives "lower(new.Name)" for ("Name", "new") and "lower(Name)" without a row.
QString Lowered(const QString& column, const QString& row = QString()) {
  return QStringLiteral("lower(%1%2)").arg(row.isEmpty() ? QString() : row + u'.', column);
}

QString TextTable(const TSearchSource& source) {
  return source.Table + QStringLiteral("_text");
}
QString PairTable(const TSearchSource& source) {
  return source.Table + QStringLiteral("_pairs");
}
// Only the column part is lowered, giving for example "ix_members_mobile_trgm".
QString TrigramIndex(const TSearchSource& source, const QString& column) {
  return QStringLiteral("ix_%1_%2_trgm").arg(source.Table, column.toLower());
}
// Each row holds one two-character pair of a lowered column and the Id of the source row it came
// from.
QString PairStatement(const TSearchSource& source) {
  return QStringLiteral("create table %1 (Pair varchar(2) not null, SourceId int not null)")
      .arg(PairTable(source));
}
// These names must equal PairIndexName(source, "pair") and PairIndexName(source, "sourceid"),
// which is how Lacking finds them, for example "ix_members_pairs_pair".
QStringList PairIndexes(const TSearchSource& source) {
  return {QStringLiteral("create index ix_%1_pair on %1 (Pair, SourceId)").arg(PairTable(source)),
          QStringLiteral("create index ix_%1_sourceid on %1 (SourceId)").arg(PairTable(source))};
}
QString PairIndexName(const TSearchSource& source, const char* suffix) {
  return QStringLiteral("ix_%1_%2").arg(PairTable(source), QLatin1String(suffix));
}

// "old.Id is not new.Id or old.Name is not new.Name ...": the update touched what is indexed.
QString IndexedChange(const TSearchSource& source, const QString& differs) {
  // Both "is not" (SQLite) and "is distinct from" (PostgreSQL) treat two nulls as equal, so an
  // update that leaves a null column null does not count as a change.
  QStringList changes{QStringLiteral("old.Id %1 new.Id").arg(differs)};
  for (const QString& column : source.Columns)
    changes << QStringLiteral("old.%1 %2 new.%1").arg(column, differs);
  return changes.join(QStringLiteral(" or "));
}

// SQLite ---------------------------------------------------------------------------------------

// The distinct pairs of the row's lowered columns that hold a character beyond ASCII (more than
// two bytes of UTF-8), with the row's key. A pair of ASCII characters is never looked up.
QString SqlitePairsOfRow(const TSearchSource& source, const QString& row) {
  // Each column yields its pairs at positions 1..length-1, so "张三丰" gives "张三" and "三丰". Pairs
  // past position 4096 are not cut because searchpositions ends there. ASCII takes one byte in
  // UTF-8, so "ab" (2 bytes) is dropped and "a张" (4 bytes) is kept.
  QStringList parts;
  for (const QString& column : source.Columns)
    parts << QStringLiteral(
                 "select substr(%1, N, 2) as Pair from searchpositions where N < length(%2.%3)")
                 .arg(Lowered(column, row), row, column);
  return QStringLiteral(
             "select distinct Pair, %1.Id from (%2) where length(cast(Pair as blob)) > 2")
      .arg(row, parts.join(QStringLiteral(" union all ")));
}

QString SqlitePairsOfTable(const TSearchSource& source) {
  // Does the same job as SqlitePairsOfRow for every row at once, to fill the pair table right
  // after it is created.
  QStringList parts;
  for (const QString& column : source.Columns)
    parts << QStringLiteral(
                 "select substr(%1, p.N, 2) as Pair, t.Id as SourceId from %2 t join "
                 "searchpositions p on p.N < length(t.%3)")
                 .arg(Lowered(column, QStringLiteral("t")), source.Table, column);
  return QStringLiteral(
             "insert into %1 (Pair, SourceId) select distinct Pair, SourceId from (%2) where "
             "length(cast(Pair as blob)) > 2")
      .arg(PairTable(source), parts.join(QStringLiteral(" union all ")));
}

QString SqliteTextInsert(const TSearchSource& source) {
  // The text row's rowid is the source row's Id, which lets Owners read rowid back as the Id.
  QStringList values{QStringLiteral("new.Id")};
  for (const QString& column : source.Columns) values << Lowered(column, QStringLiteral("new"));
  return QStringLiteral("insert into %1 (rowid, %2) values (%3)")
      .arg(TextTable(source), source.Columns.join(QStringLiteral(", ")),
           values.join(QStringLiteral(", ")));
}

QString SqliteForget(const TSearchSource& source) {
  // Both helper rows are found by old.Id; the delete trigger and the first half of the update
  // trigger use this.
  return QStringLiteral("delete from %1 where rowid=old.Id; delete from %2 where SourceId=old.Id;")
      .arg(TextTable(source), PairTable(source));
}

QString SqliteRemember(const TSearchSource& source) {
  // Writes the lowered text first, then the distinct pairs of the new row.
  return QStringLiteral("%1; insert into %2 (Pair, SourceId) %3;")
      .arg(SqliteTextInsert(source), PairTable(source),
           SqlitePairsOfRow(source, QStringLiteral("new")));
}

QStringList SqliteTriggerNames(const TSearchSource& source) {
  // The order matters: SqliteCreate takes [0] as the insert trigger, [1] as the delete trigger and
  // [2] as the update trigger.
  return {source.Table + QStringLiteral("_search_insert"),
          source.Table + QStringLiteral("_search_delete"),
          source.Table + QStringLiteral("_search_update")};
}

QStringList SqlitePieces(const TSearchSource& source) {
  // Every source lists the shared searchpositions table. When it is missing, all three sources
  // count as lacking and are rebuilt.
  return QStringList{QStringLiteral("searchpositions"), TextTable(source), PairTable(source),
                     PairIndexName(source, "pair"), PairIndexName(source, "sourceid")} +
         SqliteTriggerNames(source);
}

QStringList SqliteDrop(const TSearchSource& source) {
  // Drops the triggers before the tables they write to. searchpositions is shared, so it is left
  // in place.
  QStringList statements;
  for (const QString& trigger : SqliteTriggerNames(source))
    statements << QStringLiteral("drop trigger if exists %1").arg(trigger);
  statements << QStringLiteral("drop table if exists %1").arg(TextTable(source))
             << QStringLiteral("drop table if exists %1").arg(PairTable(source));
  return statements;
}

QStringList SqliteCreate(const TSearchSource& source) {
  QStringList statements;
  // The stored text is already lowered and Params lowers the keyword the same way, so a
  // case-sensitive trigram match over lowered text acts as a case-blind one for ASCII.
  statements << QStringLiteral(
                    "create virtual table %1 using fts5(%2, tokenize='trigram case_sensitive 1')")
                    .arg(TextTable(source), source.Columns.join(QStringLiteral(", ")));
  statements << PairStatement(source) << PairIndexes(source);
  const QStringList triggers = SqliteTriggerNames(source);
  statements << QStringLiteral("create trigger %1 after insert on %2 begin %3 end")
                    .arg(triggers[0], source.Table, SqliteRemember(source));
  statements << QStringLiteral("create trigger %1 after delete on %2 begin %3 end")
                    .arg(triggers[1], source.Table, SqliteForget(source));
  // The update trigger fires only when Id or an indexed column really changed. It then forgets the
  // old row and remembers the new one.
  statements << QStringLiteral(
                    "create trigger %1 after update of Id, %2 on %3 when %4 begin %5 %6 end")
                    .arg(triggers[2], source.Columns.join(QStringLiteral(", ")), source.Table,
                         IndexedChange(source, QStringLiteral("is not")), SqliteForget(source),
                         SqliteRemember(source));
  QStringList lowered;
  for (const QString& column : source.Columns) lowered << Lowered(column);
  // Fills the text table from the rows already present; the next statement does the same for the
  // pair table.
  statements << QStringLiteral("insert into %1 (rowid, %2) select Id, %3 from %4")
                    .arg(TextTable(source), source.Columns.join(QStringLiteral(", ")),
                         lowered.join(QStringLiteral(", ")), source.Table);
  statements << SqlitePairsOfTable(source);
  return statements;
}

QStringList SqlitePositions() {
  // Rebuilt from scratch, so a partial table is replaced. The recursive query is run once here
  // because the triggers cannot use one.
  return {QStringLiteral("drop table if exists searchpositions"),
          QStringLiteral("create table searchpositions (N integer primary key)"),
          QStringLiteral("insert into searchpositions (N) with recursive s(N) as (select 1 union "
                         "all select N+1 from s where N<%1) select N from s")
              .arg(kPairPositions)};
}

// PostgreSQL -----------------------------------------------------------------------------------

QString PostgresPairsOf(const TSearchSource& source, const QString& row) {
  // The column values as rows of their own (brackets would read as a quoted name here).
  QStringList lowered;
  // Each lowered column becomes a row of the values list, and generate_series(1, length-1) cuts
  // its pairs. A column that is empty, one character long or null yields no pairs. In a UTF-8
  // database a pair of more than two bytes holds a non-ASCII character. The result is a derived
  // table named s, used after "from" or "lateral".
  for (const QString& column : source.Columns) lowered << u'(' + Lowered(column, row) + u')';
  return QStringLiteral(
             "(select substr(v.x, n, 2) as Pair from (values %1) as v(x), generate_series(1, "
             "length(v.x) - 1) as n) s where octet_length(s.Pair) > 2")
      .arg(lowered.join(QStringLiteral(", ")));
}

QString PostgresFunction(const TSearchSource& source) {
  return source.Table + QStringLiteral("_search_pairs");
}

QStringList PostgresTriggerNames(const TSearchSource& source) {
  return {source.Table + QStringLiteral("_search_write"),
          source.Table + QStringLiteral("_search_update")};
}

QStringList PostgresPairPieces(const TSearchSource& source) {
  return QStringList{PairTable(source), PairIndexName(source, "pair"),
                     PairIndexName(source, "sourceid")} +
         PostgresTriggerNames(source);
}

QStringList PostgresPairDrop(const TSearchSource& source) {
  QStringList statements;
  for (const QString& trigger : PostgresTriggerNames(source))
    statements << QStringLiteral("drop trigger if exists %1 on %2").arg(trigger, source.Table);
  statements << QStringLiteral("drop table if exists %1").arg(PairTable(source));
  return statements;
}

QStringList PostgresPairCreate(const TSearchSource& source) {
  QStringList statements{PairStatement(source)};
  statements << PairIndexes(source);
  // One function serves all three events. A delete only removes rows, an insert only adds them,
  // and an update does both. The return value of an after-row trigger is ignored, hence null.
  statements << QStringLiteral(
                    "create or replace function %1() returns trigger language plpgsql as $$ "
                    "begin if tg_op <> 'INSERT' then delete from %2 where SourceId = old.Id; end "
                    "if; if tg_op <> 'DELETE' then insert into %2 (Pair, SourceId) select "
                    "distinct s.Pair, new.Id from %3; end if; return null; end $$")
                    .arg(PostgresFunction(source), PairTable(source),
                         PostgresPairsOf(source, QStringLiteral("new")));
  const QStringList triggers = PostgresTriggerNames(source);
  // Inserts and deletes always run the function; updates run it only when Id or an indexed column
  // differs.
  statements << QStringLiteral(
                    "create trigger %1 after insert or delete on %2 for each row execute "
                    "function %3()")
                    .arg(triggers[0], source.Table, PostgresFunction(source));
  statements << QStringLiteral(
                    "create trigger %1 after update of Id, %2 on %3 for each row when (%4) "
                    "execute function %5()")
                    .arg(triggers[1], source.Columns.join(QStringLiteral(", ")), source.Table,
                         IndexedChange(source, QStringLiteral("is distinct from")),
                         PostgresFunction(source));
  // Backfills pairs for the existing rows, joining each row t laterally to its own pairs.
  statements << QStringLiteral(
                    "insert into %1 (Pair, SourceId) select distinct s.Pair, t.Id from %2 t, "
                    "lateral %3")
                    .arg(PairTable(source), source.Table,
                         PostgresPairsOf(source, QStringLiteral("t")));
  return statements;
}

// Whether pg_trgm is there for this database, creating it when the server offers it. A refusal
// (no right to create it) leaves the transaction as it was.
bool PostgresTrigramsAvailable(TDatabase& database) {
  // When pg_trgm is already installed, nothing is attempted.
  if (VarToInt(database.Scalar(
          QStringLiteral("select count(*) from pg_extension where extname='pg_trgm'"))) > 0)
    return true;
  // When the server does not offer the module, creating it is not attempted.
  if (VarToInt(database.Scalar(QStringLiteral(
          "select count(*) from pg_available_extensions where name='pg_trgm'"))) == 0)
    return false;
  try {
    RunInTransaction(database, [&] {
      database.Execute(QStringLiteral("create extension if not exists pg_trgm"));
      return true;
    });
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// Names ----------------------------------------------------------------------------------------

QStringList Lacking(const QSet<QString>& existing, const QStringList& pieces) {
  // ExistingObjects returns lowered names, so each piece is lowered before the test. The piece is
  // kept as written for the messages.
  QStringList lacking;
  for (const QString& piece : pieces)
    if (!existing.contains(piece.toLower())) lacking << piece;
  return lacking;
}

QList<TSearchSource> Sources() {
  // The three sources that Upgrade, Check and Drop all walk.
  return {MemberSearchSource(), CardSearchSource(), CommoditySearchSource()};
}

QStringList TrigramIndexes(const TSearchSource& source) {
  QStringList names;
  for (const QString& column : source.Columns) names << TrigramIndex(source, column);
  return names;
}

void ExecuteAll(TDatabase& database, const QStringList& statements) {
  for (const QString& statement : statements) database.Execute(statement);
}

QStringList UpgradeSqlite(TDatabase& database) {
  QStringList changes;
  // Read once, before any change, so objects created during this pass count as missing until the
  // next check.
  const QSet<QString> existing = TSchema::ExistingObjects(database);
  if (!existing.contains(QStringLiteral("searchpositions")))
    ExecuteAll(database, SqlitePositions());
  for (const TSearchSource& source : Sources()) {
    // One missing piece is enough to rebuild the whole source: drop, create, then refill from the
    // current rows.
    if (Lacking(existing, SqlitePieces(source)).isEmpty()) continue;
    ExecuteAll(database, SqliteDrop(source));
    ExecuteAll(database, SqliteCreate(source));
    changes << QStringLiteral("建立表 %1 的查询索引").arg(source.Table);
  }
  return changes;
}

QStringList UpgradePostgres(TDatabase& database) {
  QStringList changes;
  const QSet<QString> existing = TSchema::ExistingObjects(database);
  const bool trigrams = PostgresTrigramsAvailable(database);
  for (const TSearchSource& source : Sources()) {
    bool made = false;
    // The pair pieces and the trigram indexes are judged apart. A source gets one change line if
    // either was made.
    if (!Lacking(existing, PostgresPairPieces(source)).isEmpty()) {
      ExecuteAll(database, PostgresPairDrop(source));
      ExecuteAll(database, PostgresPairCreate(source));
      made = true;
    }
    for (const QString& column : source.Columns) {
      // Trigram indexes are made only where pg_trgm is available. They are built on the raw
      // column, which is what the like query in Owners searches.
      if (!trigrams || existing.contains(TrigramIndex(source, column))) continue;
      database.Execute(QStringLiteral("create index %1 on %2 using gin (%3 gin_trgm_ops)")
                           .arg(TrigramIndex(source, column), source.Table, column));
      made = true;
    }
    if (made) changes << QStringLiteral("建立表 %1 的查询索引").arg(source.Table);
  }
  return changes;
}

QString AsciiLower(const QString& text) {
  // Folds only A..Z, the same letters SQLite's built-in lower() folds, so the keyword matches the
  // stored text: "ABç" becomes "abç".
  QString lowered = text;
  for (QChar& c : lowered)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return lowered;
}

// The last characters of a text, a surrogate pair counting as one.
QString LastCharacters(const QString& text, int count) {
  // For "a😀b" and a count of 2: start goes from 4 to 3 (b), then to 2, a low surrogate after a
  // high one, so it goes to 1, giving "😀b".
  qsizetype start = text.size();
  for (int taken = 0; taken < count && start > 0; ++taken) {
    --start;
    if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) --start;
  }
  return text.mid(start);
}

}  // namespace

const TSearchSource& MemberSearchSource() {
  // Owner names the column whose values Owners returns: the members' own Id here, but MemberId for
  // cards, so a card look-up yields members.
  static const TSearchSource source{QStringLiteral("members"),
                                    QStringLiteral("Id"),
                                    {QStringLiteral("Name"), QStringLiteral("Mobile")}};
  return source;
}

const TSearchSource& CardSearchSource() {
  static const TSearchSource source{
      QStringLiteral("cards"), QStringLiteral("MemberId"), {QStringLiteral("CardNo")}};
  return source;
}

const TSearchSource& CommoditySearchSource() {
  static const TSearchSource source{QStringLiteral("commodity"),
                                    QStringLiteral("Id"),
                                    {QStringLiteral("Name"), QStringLiteral("Barcode")}};
  return source;
}

void TSearchIndexes::Install(TDatabase& database) {
  // The same pass that upgrades also installs; its list of changes is dropped.
  Upgrade(database);
}

QStringList TSearchIndexes::Upgrade(TDatabase& database) {
  switch (database.Dialect()) {
    case TSqlDialect::SQLite:
      return UpgradeSqlite(database);
    case TSqlDialect::PostgreSQL:
      return UpgradePostgres(database);
    default:
      // Any other dialect, SQL Server included, gets no search helpers.
      return {};
  }
}

void TSearchIndexes::Drop(TDatabase& database) {
  for (const TSearchSource& source : Sources()) {
    // The shared searchpositions table stays. On PostgreSQL the trigram indexes go as well as the
    // pair pieces.
    if (database.Dialect() == TSqlDialect::SQLite) {
      ExecuteAll(database, SqliteDrop(source));
    } else if (database.Dialect() == TSqlDialect::PostgreSQL) {
      ExecuteAll(database, PostgresPairDrop(source));
      for (const QString& index : TrigramIndexes(source))
        database.Execute(QStringLiteral("drop index if exists %1").arg(index));
    }
  }
}

QStringList TSearchIndexes::Check(TDatabase& database) {
  const TSqlDialect dialect = database.Dialect();
  // SQL Server has no search helpers, so nothing can be missing.
  if (dialect == TSqlDialect::SqlServer) return {};
  const QSet<QString> existing = TSchema::ExistingObjects(database);
  QStringList lacking;
  for (const TSearchSource& source : Sources()) {
    if (dialect == TSqlDialect::SQLite)
      lacking << Lacking(existing, SqlitePieces(source));
    else
      lacking << Lacking(existing, PostgresPairPieces(source) + TrigramIndexes(source));
  }
  // On SQLite every source lists searchpositions, so it would appear three times without this.
  lacking.removeDuplicates();
  QStringList problems;
  for (const QString& piece : lacking) problems << QStringLiteral("缺少查询索引 %1").arg(piece);
  return problems;
}

QString TSearchIndexes::CharacterTypeWarning(TDatabase& database) {
  if (database.Dialect() != TSqlDialect::PostgreSQL) return {};
  const QString ctype = VarToStr(database.Scalar(
      QStringLiteral("select datctype from pg_database where datname = current_database()")));
  // Warns only for a C or POSIX character class; any other value gives an empty text.
  if (ctype != QLatin1String("C") && ctype != QLatin1String("POSIX")) return {};
  return QStringLiteral(
             "注意: 这个数据库的字符分类 (LC_CTYPE) 是 %1, 查询索引认不出汉字, "
             "按中文姓名查询会员会很慢. "
             "请在 LC_CTYPE 为 C.UTF-8 或 zh_CN.UTF-8 的数据库中建表 (createdb --locale=C.UTF-8 "
             "--template=template0).")
      .arg(ctype);
}

TKeywordLookup::TKeywordLookup(TSqlDialect dialect, const QString& keyword)
    : dialect_(dialect), keyword_(CleanSqlText(keyword)) {
  // On SQL Server the reach stays as it was initialised, so Owners gives no query.
  if (dialect_ == TSqlDialect::SqlServer) return;
  // Counts code points, so a surrogate pair counts as one character. "138" becomes Trigrams, "张三"
  // becomes Pairs, and "ab" keeps its initial reach, because the pair tables hold no all-ASCII
  // pairs.
  const QList<uint> characters = keyword_.toUcs4();
  if (characters.size() >= 3) {
    reach_ = TKeywordReach::Trigrams;
  } else if (characters.size() == 2 && (characters[0] > 0x7f || characters[1] > 0x7f)) {
    reach_ = TKeywordReach::Pairs;
  }
}

QString TKeywordLookup::Owners(const TSearchSource& source) const {
  // Where the row is its own owner, the index's keys are the answer: reading the table back for
  // every key found costs more than the look-up itself when thousands of rows hold the keyword.
  const bool ownKeys = source.Owner == QLatin1String("Id");
  // Gives an empty text for a reach that cannot use an index.
  switch (reach_) {
    case TKeywordReach::Trigrams:
      // Reads the fts rowids straight as Ids; for another owner the Ids are mapped back through
      // the source table.
      if (dialect_ == TSqlDialect::SQLite && ownKeys)
        return QStringLiteral("select rowid as Id from %1 where %1 match :KeywordText")
            .arg(TextTable(source));
      if (dialect_ == TSqlDialect::SQLite)
        return QStringLiteral(
                   "select %1 from %2 where Id in (select rowid from %3 where %3 match "
                   ":KeywordText)")
            .arg(source.Owner, source.Table, TextTable(source));
      {
        // On PostgreSQL each raw column is tested with the tail pattern from Params, and any
        // column that matches is enough.
        QStringList likes;
        for (const QString& column : source.Columns)
          likes << QStringLiteral("%1 like :KeywordTail %2")
                       .arg(column, QLatin1String(kSqlLikeEscape));
        return QStringLiteral("select %1 from %2 where %3")
            .arg(source.Owner, source.Table, likes.join(QStringLiteral(" or ")));
      }
    case TKeywordReach::Pairs:
      // The pair is lowered in SQL here, because Params passes the keyword as it was given.
      if (ownKeys)
        return QStringLiteral("select SourceId as Id from %1 where Pair=lower(:KeywordPair)")
            .arg(PairTable(source));
      return QStringLiteral(
                 "select %1 from %2 where Id in (select SourceId from %3 where "
                 "Pair=lower(:KeywordPair))")
          .arg(source.Owner, source.Table, PairTable(source));
    case TKeywordReach::Scan:
      break;
  }
  return {};
}

bool TKeywordLookup::IsExact() const {
  // Up to six characters the whole keyword was matched. A longer keyword such as "13800138000" is
  // matched only by its tail "138000", so a row found this way need not hold the whole keyword.
  return reach_ == TKeywordReach::Trigrams && keyword_.toUcs4().size() <= kTrigramTail;
}

TDBParameters TKeywordLookup::Params() const {
  if (reach_ == TKeywordReach::Pairs) return {MakeParam(QStringLiteral("KeywordPair"), keyword_)};
  if (reach_ != TKeywordReach::Trigrams) return {};
  // The tail is the part Owners matches; for a keyword of six characters or fewer it is the whole
  // keyword.
  const QString tail = LastCharacters(keyword_, kTrigramTail);
  if (dialect_ == TSqlDialect::PostgreSQL)
    return {MakeParam(QStringLiteral("KeywordTail"), SqlLikePattern(tail))};
  // One phrase of the full-text syntax: every character taken as it is, quotes doubled.
  QString phrase = AsciiLower(tail);
  // Quoted as one fts5 phrase, so operators and spaces are taken literally: Ab"c becomes "ab""c".
  phrase.replace(u'"', QStringLiteral("\"\""));
  return {MakeParam(QStringLiteral("KeywordText"), u'"' + phrase + u'"')};
}
