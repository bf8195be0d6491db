/*
 * Fills an SQLite shop file through the domain sets, copies it with TDataCopy into the fixture's
 * fresh database, and checks the result table by table. Rows renders every row as text by the
 * column types of the server schema, so an SQLite side and a PostgreSQL side compare equal when
 * their values agree. Each test calls FillShop first, and later checks reuse the keys it leaves in
 * firstId_ and thirdId_. Further tests cover the admin command, refusing a target that already
 * holds data, undoing a copy that fails or is stopped partway, and choosing a password for each
 * server side.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "DomainFixture.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/domain/Comcata.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/domain/PointAdjust.h"
#include "core/maintenance/AdminCommands.h"
#include "core/maintenance/DataCopy.h"

namespace {

// Holds both a single and a double quote, and kNotes adds a CRLF line break, so the exact equality
// checks after the copy show that quotes and line breaks arrive unchanged.
const QString kQuotedName = QStringLiteral("张'三\"");
const QString kNotes = QStringLiteral("会员说:\"老顾客\", 喜欢'乌龙茶'; 第二行\r\n结束");

// A shop on an SQLite file copied into a fresh database of the test's kind (SQLite or
// PostgreSQL): members with cards, categories, commodities, gifts, top-ups, bills with lines,
// redemptions, a second operator and settings, with Chinese text, quotes, small and large amounts
// and empty dates.
class DataCopyTest : public DatabaseTest {
 protected:
  // A skipped fixture returns before creating anything. The source file is created with the
  // embedded schema before it is opened, and sourceString_ is kept because the admin tests pass it
  // on the command line and FailureMidway copies the file itself.
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dir_.isValid());
    sourceString_ = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(dir_.filePath("shop.db"));
    TSchema::CreateEmbeddedFile(dir_.filePath("shop.db"));
    source_.OpenWith(sourceString_);
  }

  // Every write goes to source_, so the target Db() stays empty until a test copies into it.
  void FillShop() {
    RComcata drinks{0, {}, "饮料 \"冷\"", "含'冰'", {}, 0, 0};
    // Insert fills drinks.Id, and the commodity and the first member are then tied to that
    // category.
    ASSERT_TRUE(TComcataSet::Insert(drinks, source_));
    RCommodity tea;
    tea.CataId = drinks.Id;
    tea.Name = "乌龙茶'特级'";
    tea.Barcode = "6901234567892";
    tea.InPrice = TMoney::FromCents(10);
    // A 10-cent purchase price and a 12345.67 sale price test the small and large ends of the
    // money columns; the 0.10 is queried exactly after the copy.
    tea.OutPrice = TMoney::FromCents(1234567);
    tea.Mindis = 0.85;
    ASSERT_TRUE(TCommoditySet::Save(tea, source_));
    RGift cup{0, "G1", "水杯", 5, 3, "赠品"};
    ASSERT_TRUE(TGiftSet::Save(cup, source_));

    RMember first = Member(kQuotedName, "K001", "13800138000");
    // A leap day keeps the date part worth checking, because 29 February exists only in some
    // years.
    first.Birthdate = QDateTime(QDate(1980, 2, 29), QTime(0, 0));
    first.InitFund = TMoney::FromCents(10);
    first.Notes = kNotes;
    first.CataId = drinks.Id;
    first.PassWd = "Card#9876";
    ASSERT_TRUE(TMemberSet::Save(first, source_));
    // Saved and then deleted further down, so the key gap stays in the copy: two members remain,
    // and the next new member must follow the largest key.
    RMember gone = Member("李四", "K002", "13900139000");
    ASSERT_TRUE(TMemberSet::Save(gone, source_));
    RMember third = Member("王五", "K003", QString());
    third.ValidIf = false;
    ASSERT_TRUE(TMemberSet::Save(third, source_));
    // A card password as an older version stored it.
    source_.Execute("update cards set PassWd='Old#5555' where Id=:Id",
                    {MakeParam("Id", third.CardId)});
    // A gap in the keys stays a gap.
    ASSERT_TRUE(TMemberSet::Delete(gone.MemberId, source_));
    firstId_ = first.MemberId;
    thirdId_ = third.MemberId;

    // Two top-ups of 10 and 1234567 cents, each with a tenth as bonus (1 and 123456 cents). The
    // copied 12345.67 and 1234.56 row is queried by value and by its timestamp with seconds.
    for (qint64 cents : {10LL, 1234567LL}) {
      RCharge charge;
      charge.CardId = first.CardId;
      charge.Charfund = TMoney::FromCents(cents);
      charge.Songfund = TMoney::FromCents(cents / 10);
      charge.Chardate = QDateTime(QDate(2026, 12, 1), QTime(9, 30, 15));
      charge.Notes = "充值'一'";
      ASSERT_TRUE(TChargeSet::Save(charge, source_));
    }
    RConsume bill;
    bill.CardId = first.CardId;
    bill.Biztime = QDateTime(QDate(2026, 12, 2), QTime(18, 5, 59));
    bill.Shldfund = TMoney::FromCents(3703);
    bill.Payfund = TMoney::FromCents(0);
    bill.Point = 37;
    bill.Accoman = "sa";
    bill.Notes = kNotes;
    for (int qty : {1, 3}) {
      RConsumedl line;
      line.CommId = tea.Id;
      line.Price = TMoney::FromCents(1234);
      line.Qty = qty;
      line.Discount = 0.75;
      line.Fund = LineAmount(12.34, qty, 0.75);
      line.dlNote = "少糖";
      line.AddTime = bill.Biztime;
      bill.Lines << line;
    }
    ASSERT_TRUE(TConsumeSet::Save(bill, source_));
    RPresent present;
    present.CardId = first.CardId;
    present.GiftId = cup.Id;
    // A fractional quantity, so the copy cannot store this column as an integer.
    present.Qty = 1.5;
    present.Point = 10;
    present.GiveDate = QDateTime(QDate(2026, 12, 3), QTime(12, 0));
    RPresents presents{present};
    ASSERT_TRUE(TPresentSet::Save(presents, source_));
    // Moves 5 points from the first card to the third, so that pointadjusts has a row to copy.
    TPointAdjustSet::Transfer(first.CardId, third.CardId, 5, "合并'积分'", "sa", source_);

    // A second operator with a null Contact and an empty Note, so that null and empty text must
    // both survive.
    source_.Execute(
        "insert into [operator] (LoginId, [Password], Name, Contact, [Note], Rights) values "
        "(:LoginId, :Password, :Name, null, :Note, :Rights)",
        {MakeParam("LoginId", "wang"), MakeParam("Password", "$argon2id$x"),
         MakeParam("Name", "王'小'二"), MakeParam("Note", QString()),
         MakeParam("Rights", "1,2,3")});
    source_.Execute("update [operator] set [Password]=:Password where LoginId='sa'",
                    {MakeParam("Password", "$argon2id$sa")});
    source_.Execute(
        "insert into keyvalue (KeyId, Vstr, Vint, Vfloat, Vbool) values (7, :Vstr, 3, "
        "0.5, :Vbool)",
        {MakeParam("Vstr", "小票'抬头'"), MakeParam("Vbool", true)});
    source_.Execute("insert into options ([Key], Label, List) values (1, '职务', :List)",
                    {MakeParam("List", "经理\r\n店员")});
    source_.Execute("insert into Company (Id, CompanyName, Updated) values (1, :Name, :Updated)",
                    {MakeParam("Name", "泰沃\"茶\"行"), MakeParam("Updated", false)});
  }

  // Shared defaults for the test members, with a fixed application date so that every run writes
  // identical rows.
  static RMember Member(const QString& name, const QString& cardNo, const QString& mobile) {
    RMember member;
    member.Name = name;
    member.CardNo = cardNo;
    member.Mobile = mobile;
    member.ValidIf = true;
    member.TypeId = 1;
    member.Discount = 0.9;
    member.Appdate = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return member;
  }

  // Every row of the table, each value written out by the column's declared type, sorted.
  static QStringList Rows(TDatabase& database, const TTableDef& table) {
    // Column types come from the PostgreSQL definition of the same table, matched without regard
    // to case, so both sides of a comparison are formatted by one list.
    QStringList types;
    for (const TTableDef& server : TSchema::Tables(TSqlDialect::PostgreSQL))
      if (server.Name.compare(table.Name, Qt::CaseInsensitive) == 0) types = server.Types;
    QStringList columns;
    for (const QString& column : table.Columns) columns << "[" + column + "]";
    QStringList rows;
    const auto read =
        database.OpenRows(QString("select %1 from [%2]").arg(columns.join(", "), table.Name));
    while (read->Next()) {
      QStringList values;
      for (int i = 0; i < table.Columns.size(); ++i) {
        const QVariant value = read->Value(i);
        const QString type = types.value(i);
        // Null is checked first so that it never reaches a converter. Numeric columns go through
        // money text, so 0.1 and 0.10 compare equal; doubles keep 15 significant digits.
        if (VarIsNull(value))
          values << "NULL";
        else if (type.startsWith("numeric"))
          values << VarToMoney(value).ToString();
        else if (type.startsWith("timestamp"))
          values << VarToDateTime(value).toString("yyyy-MM-dd hh:mm:ss");
        else if (type.startsWith("boolean"))
          values << (VarToBool(value) ? "true" : "false");
        else if (type.startsWith("double"))
          values << QString::number(VarToFloat(value), 'g', 15);
        else if (type.startsWith("int"))
          values << QString::number(VarToInt64(value));
        else
          values << "'" + VarToStr(value) + "'";
      }
      rows << values.join(" | ");
    }
    // Sorting removes any dependence on the order in which either database returns rows.
    rows.sort();
    return rows;
  }

  // A new database holds three card types, one operator and one backup row, and nothing else. Each
  // table is compared against those counts, and then the schema check must report no problem.
  void ExpectTargetAsNew() {
    for (const TTableDef& table : TSchema::Tables(TSqlDialect::SQLite)) {
      const int rows = VarToInt(Db().Scalar(QString("select count(*) from [%1]").arg(table.Name)));
      // Example: for "cardtypes" the expected count is 3, for "backup" it is 1, and for "members"
      // it is 0.
      const int delivered = table.Name == "cardtypes"                            ? 3
                            : table.Name == "operator" || table.Name == "backup" ? 1
                                                                                 : 0;
      EXPECT_EQ(rows, delivered) << table.Name.toStdString();
    }
    EXPECT_TRUE(TSchema::Check(Db()).isEmpty());
  }

  // The regular and the error stream share one buffer, so a test searches all output in a single
  // string. The password sources are left empty.
  int Admin(const QStringList& arguments) {
    output_.clear();
    QTextStream out(&output_);
    return RunAdminCommand(arguments, out, out, TPasswordSources{});
  }

  QTemporaryDir dir_;
  QString sourceString_;
  TDatabase source_;
  int firstId_ = 0;
  int thirdId_ = 0;
  QString output_;
};

TEST_P(DataCopyTest, EveryTableArrivesEqualWithItsKeysAndTypes) {
  FillShop();
  // Settings the program writes by itself on a new database do not make it a used one; the copy
  // replaces them.
  Db().Execute("insert into options ([Key], List) values (1, null)");
  Db().Execute("insert into keyvalue (KeyId) values (7)");
  TDataCopy copy(source_, Db());
  EXPECT_TRUE(copy.Refusals().isEmpty()) << copy.Refusals().join("\n").toStdString();

  QList<qint64> reported;
  // Records each progress report as a copied and total pair. Returning true lets the copy
  // continue.
  const QList<RTableCount> counts = copy.Run([&](qint64 copied, qint64 total) {
    reported << copied << total;
    return true;
  });
  ASSERT_FALSE(reported.isEmpty());
  EXPECT_EQ(reported.first(), 0);
  // The second-to-last entry is the final copied count, so the last report must show the copy
  // complete, and that total must equal the sum of the per-table counts.
  EXPECT_EQ(reported.at(reported.size() - 2), reported.last());

  const QList<TTableDef> tables = TSchema::Tables(TSqlDialect::SQLite);
  ASSERT_EQ(counts.size(), tables.size());
  qint64 total = 0;
  for (const RTableCount& count : counts) {
    EXPECT_EQ(count.Source, count.Target) << count.Table.toStdString();
    total += count.Source;
  }
  EXPECT_EQ(reported.last(), total);
  for (const TTableDef& table : tables) {
    const QStringList sourceRows = Rows(source_, table);
    EXPECT_EQ(Rows(Db(), table), sourceRows) << table.Name.toStdString();
  }
  // Confirms that these source tables really hold rows, so the equal row lists above are not just
  // two empty lists.
  for (const char* filled :
       {"members", "cards", "comcatas", "commodity", "gifts", "charges", "consume", "consumedl",
        "presents", "pointadjusts", "operator", "keyvalue", "options", "Company"})
    EXPECT_GT(VarToInt(source_.Scalar(QString("select count(*) from [%1]").arg(filled))), 0)
        << filled;

  // The values as the target holds them: exact amounts, texts as typed, no date stays no date.
  const TDBParameters first = {MakeParam("Id", firstId_)};
  EXPECT_EQ(VarToStr(Db().Scalar("select Name from members where Id=:Id", first)), kQuotedName);
  EXPECT_EQ(VarToStr(Db().Scalar("select Notes from members where Id=:Id", first)), kNotes);
  EXPECT_TRUE(VarIsNull(
      Db().Scalar("select Birthdate from members where Id=:Id", {MakeParam("Id", thirdId_)})));
  EXPECT_EQ(
      VarToInt(Db().Scalar("select count(*) from charges where Charfund=12345.67 and "
                           "Songfund=1234.56 and Chardate=:Date",
                           {MakeParam("Date", QDateTime(QDate(2026, 12, 1), QTime(9, 30, 15)))})),
      1);
  EXPECT_EQ(VarToInt(Db().Scalar("select count(*) from commodity where InPrice=0.10")), 1);
  if (OnPostgres()) {
    const TMoney balance =
        VarToMoney(source_.Scalar("select Balance from cards where Id=:Id", first));
    // The two top-ups with their bonuses, 1234577 + 123457 cents, less the 3703-cent bill give
    // 1354331 cents. The server's own numeric text must match the money string exactly.
    EXPECT_EQ(balance, TMoney::FromCents(1354331));
    EXPECT_EQ(VarToStr(Db().Scalar("select Balance::text from cards where Id=:Id", first)),
              balance.ToString());
    EXPECT_EQ(VarToStr(Db().Scalar("select pg_typeof(ValidIf)::text from cards limit 1")),
              "boolean");
  }

  // And back from the target into a new file: the same rows again (a server as the source).
  const QString back = dir_.filePath("back.db");
  TSchema::CreateEmbeddedFile(back);
  TDatabase backFile;
  backFile.OpenWith(QString("Provider=SQLite;Data Source=%1;").arg(back));
  TDataCopy(Db(), backFile).Run();
  for (const TTableDef& table : tables)
    EXPECT_EQ(Rows(backFile, table), Rows(source_, table)) << table.Name.toStdString();

  // Card passwords as they were stored: the digest checks, the older entry is still plain.
  EXPECT_TRUE(TMemberSet::CheckPassword(firstId_, "Card#9876", Db()));
  EXPECT_EQ(
      VarToStr(Db().Scalar("select PassWd from cards where Id=:Id", {MakeParam("Id", thirdId_)})),
      "Old#5555");

  // Keys as they were, and the next member follows the largest one.
  EXPECT_EQ(VarToInt(Db().Scalar("select count(*) from members where Id in (:A, :B)",
                                 {MakeParam("A", firstId_), MakeParam("B", thirdId_)})),
            2);
  // The member and card sequences must continue after the largest copied key, so both new keys are
  // thirdId_ + 1.
  RMember next = Member("赵六", "K004", QString());
  ASSERT_TRUE(TMemberSet::Save(next, Db()));
  EXPECT_EQ(next.MemberId, thirdId_ + 1);
  EXPECT_EQ(next.CardId, thirdId_ + 1);

  // The search indexes hold the copied rows: a two-character Chinese keyword and a long one.
  EXPECT_TRUE(TSearchIndexes::Check(Db()).isEmpty());
  // A two-character keyword that contains a quote, and a longer digit run taken from the first
  // member's mobile number. Each must use the index and find only the first member.
  for (const QString& keyword : {QString("张'"), QString("38000")}) {
    const TKeywordLookup lookup(Db().Dialect(), keyword);
    ASSERT_TRUE(lookup.UsesIndex());
    const auto owners = Db().OpenRows(lookup.Owners(MemberSearchSource()), lookup.Params());
    QList<int> found;
    while (owners->Next()) found << VarToInt(owners->Value(0));
    EXPECT_EQ(found, QList<int>{firstId_}) << keyword.toStdString();
  }
}

// The command: the copy, both sides' counts and the cards' check; a second run is refused.
TEST_P(DataCopyTest, AdminCommandCopiesThenRefusesATargetWithData) {
  FillShop();
  const QString target = fresh_->ConnectionString();
  // The first run exits with 0. The output lists members with 2 rows on each side and reports that
  // the card check passed for both cards.
  EXPECT_EQ(Admin({"copy", sourceString_, target}), 0) << output_.toStdString();
  EXPECT_TRUE(output_.contains(QRegularExpression("会员 \\(members\\) +源 +2  目标 +2\n")))
      << output_.toStdString();
  EXPECT_TRUE(output_.contains("全部 2 张会员卡的余额、消费金额和积分与明细相符"))
      << output_.toStdString();

  // Gives the target data of its own. The second run must exit with 1, name the table that holds
  // it, and leave the changed name in place.
  Db().Execute("update members set Name='改' where Id=:Id", {MakeParam("Id", firstId_)});
  EXPECT_EQ(Admin({"copy", sourceString_, target}), 1);
  EXPECT_TRUE(output_.contains("目标数据库的表 会员 (members) 中已有 2 行数据"))
      << output_.toStdString();
  EXPECT_TRUE(output_.contains("没有写入任何数据")) << output_.toStdString();
  EXPECT_EQ(
      VarToStr(Db().Scalar("select Name from members where Id=:Id", {MakeParam("Id", firstId_)})),
      "改");
  // Without a target argument the command exits with 2 and prints its usage.
  EXPECT_EQ(Admin({"copy", sourceString_}), 2);
  EXPECT_TRUE(output_.contains("harmoz-admin copy")) << output_.toStdString();
}

TEST_P(DataCopyTest, TargetWithDataIsRefusedAndNothingIsWritten) {
  FillShop();
  // Each case puts one row into a different table of an empty target. The copy must throw with
  // that table's refusal, and no member may arrive.
  const struct {
    const char* statement;
    const char* refusal;
  } cases[] = {
      {"insert into gifts (Id, Name) values (9, '旧礼品')", "表 礼品 (gifts) 中已有 1 行数据"},
      {"insert into [operator] (LoginId, Name) values ('old', '老')",
       "表 操作员 (operator) 中已有 1 行"},
      {"insert into cardtypes (Id, Name) values (5, '年卡')",
       "表 会卡类型 (cardtypes) 中已有 1 行"},
  };
  for (const auto& c : cases) {
    Db().Execute(c.statement);
    TDataCopy copy(source_, Db());
    try {
      copy.Run();
      ADD_FAILURE() << c.statement;
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(c.refusal)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains("没有写入任何数据")) << error.Message().toStdString();
    }
    EXPECT_EQ(VarToInt(Db().Scalar("select count(*) from members")), 0) << c.statement;
    // A new fresh database for the next case, because the row inserted by this case would stay
    // otherwise.
    fresh_.reset();
    fresh_ = std::make_unique<TFreshDatabase>(GetParam());
  }
  // The source itself as the target.
  TDatabase again;
  // A second connection to the same file, which the copy must refuse as its own source.
  again.OpenWith(sourceString_);
  EXPECT_TRUE(TDataCopy(source_, again).Refusals().join("").contains("同一个"));
}

// A row the target cannot take, late in the copy, or a stop from the progress window: nothing of
// the rows copied before stays, and the search indexes are as they were.
TEST_P(DataCopyTest, FailureMidwayLeavesTheTargetAsItWas) {
  FillShop();
  // An empty message accepts any error text. The duplicate-key case recreates gifts without its
  // key and then doubles every gift Id.
  const struct {
    const char* name;
    QStringList sourceChanges;
    const char* message;
  } cases[] = {
      // gifts without their key, so that the source can hold two gifts with one key.
      {"duplicate key",
       {"create table giftcopy as select * from gifts", "drop table gifts",
        "alter table giftcopy rename to gifts",
        "insert into gifts (Id, Name) select Id, '重复' from gifts"},
       ""},
      {"amount that is no number",
       {"update presents set Qty='很多'"},
       "列 Qty 的值 \"很多\" 不是数字"},
      {"date that is no date",
       {"update consume set Accotime='昨天'"},
       "列 Accotime 的值 \"昨天\" 不是日期时间"},
  };
  for (const auto& c : cases) {
    // Each case changes a copy of shop.db in its own temporary folder, so source_ stays intact for
    // the cases after it.
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.db");
    ASSERT_TRUE(QFile::copy(dir_.filePath("shop.db"), file));
    TDatabase broken;
    broken.OpenWith(QString("Provider=SQLite;Data Source=%1;").arg(file));
    for (const QString& statement : c.sourceChanges) broken.Execute(statement);
    try {
      TDataCopy(broken, Db()).Run();
      ADD_FAILURE() << c.name;
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(c.message)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains("目标数据库没有写入任何数据"))
          << error.Message().toStdString();
    }
    // The copy fails after earlier tables were already sent, yet the target must still hold only
    // what a new database has.
    ExpectTargetAsNew();
  }

  int reports = 0;
  // The callback returns true on the first report and false on the second, which stops the copy
  // with EAbort. The target must then be unchanged, and a later full copy returns one count per
  // table.
  EXPECT_THROW(TDataCopy(source_, Db()).Run([&](qint64, qint64) { return ++reports < 2; }), EAbort);
  ExpectTargetAsNew();
  // Afterwards the copy works.
  EXPECT_EQ(TDataCopy(source_, Db()).Run().size(), TSchema::Tables(TSqlDialect::SQLite).size());
}

// Two servers may need two passwords: the source's own variable comes before the common one, and
// the terminal prompt names the side it asks for. (The test server trusts every password.)
TEST_P(DataCopyTest, EachServerSideGetsItsOwnPassword) {
  if (!OnPostgres()) GTEST_SKIP() << "only a server takes a password";
  QString server = fresh_->ConnectionString();
  // Removes the password from the server's connection string, so the password must come from the
  // sources set below.
  server.remove(QRegularExpression("Password=[^;]*;"));
  const struct {
    bool serverIsSource;
    const char* environment;        // null: not set
    const char* sourceEnvironment;  // null: not set
    const char* prompt;             // null: nobody is asked
  } cases[] = {
      {false, nullptr, nullptr, "目标数据库的"},  {false, "common", nullptr, nullptr},
      {false, nullptr, "source", "目标数据库的"}, {true, nullptr, nullptr, "源数据库的"},
      {true, "common", nullptr, nullptr},         {true, nullptr, "source", nullptr},
  };
  int run = 0;
  for (const auto& c : cases) {
    const QString file = QString("Provider=SQLite;Data Source=%1;")
                             .arg(dir_.filePath(QString("side%1.db").arg(++run)));
    TPasswordSources sources;
    if (c.environment) sources.Environment = QString(c.environment);
    if (c.sourceEnvironment) sources.SourceEnvironment = QString(c.sourceEnvironment);
    sources.Terminal = true;
    int asked = 0;
    // Counts every prompt. The test expects one only when no variable applies to the server side.
    sources.Ask = [&asked] { return ++asked, QString("typed"); };
    QString errors;
    QTextStream out(&output_);
    QTextStream err(&errors);
    // The server database as the source (it holds only what a new one has) or as the target.
    const QStringList arguments = c.serverIsSource ? QStringList{"copy", server, file}
                                                   : QStringList{"copy", sourceString_, server};
    const int code = RunAdminCommand(arguments, out, err, sources);
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_EQ(asked, c.prompt ? 1 : 0) << run;
    if (c.prompt) {
      // The prompt goes to the error stream, which must hold exactly the name of the side being
      // asked.
      EXPECT_EQ(errors, c.prompt) << run;
    }
    // Only a run with the server as target writes to it, so only those runs need a new fresh
    // database before the next case.
    if (!c.serverIsSource) {
      fresh_.reset();
      fresh_ = std::make_unique<TFreshDatabase>(GetParam());
    }
  }
}

INSTANTIATE_ON_BOTH_DATABASES(DataCopyTest);

}  // namespace
