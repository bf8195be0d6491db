/*
 * Runs each importer over sheets written as other programs write them and checks what ends up in
 * the database, on both databases through INSTANTIATE_ON_BOTH_DATABASES. Each test builds a sheet
 * (an xlsx from ImportFixtures, a checked-in xls, or a UTF-8 or GBK CSV), reads its first sheet,
 * fills an importer with the automatic mapping and then calls Check and Store. Check gives the
 * problems by sheet row. Store(false) stores every row or nothing, and Store(true) skips the rows
 * with problems. Settings such as SetCreateMissingCategories and SetExistingRows must be made
 * before the Check or Store they affect.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DomainFixture.h"
#include "ImportFixtures.h"
#include "ScriptedMessageBox.h"
#include "core/base/Errors.h"
#include "core/base/PasswordHash.h"
#include "core/domain/Comcata.h"
#include "core/lists/CatalogueLists.h"
#include "core/lists/Lists.h"
#include "core/maintenance/CardCheck.h"
#include "core/transfer/Importers.h"

namespace {

class ImportersTest : public DomainTest {
 protected:
  // Clears any wizard hook a test installed, so the next test's lists do not run the previous
  // test's callback.
  void TearDown() override {
    InstallImportWizard({});
    DomainTest::TearDown();
  }
  QString File(const QString& name) const { return dir_.filePath(name); }
  // The importers take the first sheet; for a CSV it is the only one.
  static TSheet ReadFirstSheet(const QString& path) {
    auto reader = OpenSheetReader(path);
    return reader->ReadSheet(reader->SheetNames().first());
  }
  // Fills the importer from the sheet with the automatic mapping.
  static void FillAuto(TImporter& importer, const TSheet& sheet) {
    // ASSERT inside a helper only ends this helper, so a failed Fill still lets the test body go
    // on.
    ASSERT_TRUE(importer.Fill(sheet, importer.AutoMapping(sheet)));
  }
  RMember StoredMember(const QString& cardNo) {
    // Looks up the member through its card number; an unknown number gives an invalid id, and
    // LoadById then fails the expectation, tagged with the card number.
    const QVariant id =
        Scalar("select MemberId from cards where CardNo=:CardNo", {MakeParam("CardNo", cardNo)});
    RMember member;
    EXPECT_TRUE(TMemberSet::LoadById(id.toInt(), member)) << cardNo.toStdString();
    return member;
  }
  int AddCategory(const QString& name) {
    // Returns the Id that Insert leaves in the record, so tests can compare it with stored CataId
    // values.
    RComcata category;
    category.Name = name;
    EXPECT_TRUE(TComcataSet::Insert(category));
    return category.Id;
  }
  // Each test writes its files here; the folder is removed with the fixture.
  QTemporaryDir dir_;
};

TEST_P(ImportersTest, MembersFromAWorkbookOfAnotherProgramAreStoredAsTyped) {
  AddMember("老会员", "9001");
  const QString xlsx = File("members.xlsx");
  WriteMemberWorkbook(xlsx);
  // The same workbook as LibreOffice saved it in the Excel 97-2003 format.
  const QString xls = QStringLiteral(HARMOZ_TRANSFER_DATA "/members.xls");
  // Both files hold the same two members, so the loop first deletes them to let the second pass
  // insert them again.
  for (const QString& path : {xlsx, xls}) {
    SCOPED_TRACE(path.toStdString());
    // The second file brings the same two members again.
    Db().Execute("delete from cards where CardNo in ('0012', '000345')");
    Db().Execute("delete from members where Name in ('张三', '李四')");
    const int members = Count("members");
    TMemberImporter importer(NewMember());
    EXPECT_EQ(importer.Preview()->RecordCount(), 0) << "the importer's set opens empty";
    FillAuto(importer, ReadFirstSheet(path));
    // The sheet's blank row 3 is skipped, leaving sheet rows 2 and 4.
    EXPECT_EQ(importer.Preview()->RecordCount(), 2) << "the blank sheet row gives no row";
    EXPECT_TRUE(importer.Check().isEmpty());
    ASSERT_EQ(importer.Store(false), TImportOutcome::Stored);
    EXPECT_EQ(importer.StoredCount(), 2);
    EXPECT_EQ(Count("members"), members + 2);

    const RMember first = StoredMember("0012");
    EXPECT_EQ(first.Name, "张三");
    // 100.5 in a money-formatted number cell becomes 10050 cents exactly.
    EXPECT_EQ(first.InitFund, TMoney::FromCents(10050));
    EXPECT_EQ(first.Appdate, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(first.Invalidate, QDateTime(QDate(2025, 3, 14), QTime(18, 30)));
    EXPECT_EQ(first.Notes, "第一行\n他说\"好的\", 就走了");
    // The mobile number is a number cell; 13800138000.0 must come out as digits, without a decimal
    // point or exponent.
    EXPECT_EQ(first.Mobile, "13800138000");
    EXPECT_TRUE(first.ValidIf) << "given as true, or left to the new member's default";
    // Columns the sheet lacks keep the values of the NewMember() record the importer was given.
    EXPECT_DOUBLE_EQ(first.Discount, 1) << "a new member's full price, not a free card";
    const RMember second = StoredMember("000345");
    EXPECT_EQ(second.Name, "李四");
    EXPECT_EQ(second.InitFund, TMoney());
    // Row 4 leaves the expiry cell empty, so the optional field stays unset rather than becoming a
    // zero date.
    EXPECT_FALSE(second.Invalidate.has_value());
    EXPECT_NE(second.MemberId, first.MemberId);
  }
}

TEST_P(ImportersTest, GiftsAndCommoditiesFromCsvInGbkAndUtf8) {
  const int drinks = AddCategory("饮料");
  // GBK text with a quoted comma in the last field, and a trailing empty field in the second row.
  WriteCsv(File("gifts.csv"),
           "礼品编码,礼品名称,兑换积分,库存数量,说明\r\n0007,保温杯,500,20,\"不锈钢, 500ml\"\r\n"
           "LP2,雨伞,120,3,\r\n",
           true);
  TGiftImporter gifts;
  FillAuto(gifts, ReadFirstSheet(File("gifts.csv")));
  ASSERT_EQ(gifts.Store(false), TImportOutcome::Stored);
  TRecordSet giftRows;
  giftRows.OpenSql("select Code, Name, Point, Stock, Notex from gifts order by Id");
  ASSERT_EQ(giftRows.DataSet()->RecordCount(), 2);
  // The code keeps its leading zeros because CSV cells are read as text.
  EXPECT_EQ(giftRows.FieldByName("Code")->AsString(), "0007");
  EXPECT_EQ(giftRows.FieldByName("Name")->AsString(), "保温杯");
  EXPECT_EQ(giftRows.FieldByName("Point")->AsInteger(), 500);
  EXPECT_EQ(giftRows.FieldByName("Notex")->AsString(), "不锈钢, 500ml");
  giftRows.DataSet()->Next();
  EXPECT_DOUBLE_EQ(giftRows.FieldByName("Stock")->AsFloat(), 3);

  WriteCsv(File("commodity.csv"),
           "商品名称,商品类别,零售价,条形码\r\n可乐,饮料,3.50,06901234\r\n"
           "雪碧,饮料 ,3,\r\n毛巾,日用品,12,\r\n",
           false);
  TCommodityImporter commodities;
  FillAuto(commodities, ReadFirstSheet(File("commodity.csv")));
  ASSERT_EQ(commodities.Store(false), TImportOutcome::Stored);
  TRecordSet rows;
  rows.OpenSql("select Name, CataId, OutPrice, Barcode from commodity order by Id");
  const QList<std::pair<QString, QVariant>> expected = {
      {"可乐", drinks}, {"雪碧", drinks}, {"毛巾", QVariant()}};
  ASSERT_EQ(rows.DataSet()->RecordCount(), 3);
  for (const auto& [name, category] : expected) {
    EXPECT_EQ(rows.FieldByName("Name")->AsString(), name);
    // Null and 0 both give toInt() 0, so the next line tells them apart with IsNull.
    EXPECT_EQ(rows.FieldByName("CataId")->Value().toInt(), category.toInt()) << name.toStdString();
    EXPECT_EQ(rows.FieldByName("CataId")->IsNull(), category.isNull()) << name.toStdString();
    rows.DataSet()->Next();
  }
  rows.DataSet()->First();
  EXPECT_EQ(rows.FieldByName("OutPrice")->AsMoney(), TMoney::FromCents(350));
  // The barcode keeps its leading zero.
  EXPECT_EQ(rows.FieldByName("Barcode")->AsString(), "06901234");
}

// The sheet behind the bad-row cases: two good rows between rows that cannot be stored.
constexpr char kMembersWithProblems[] =
    "卡号,会员姓名,开户金额,生日,TypeId,分组,CataId\r\n"
    "A1,好人甲,10,1990-01-02,储值卡,,\r\n"  // row 2: good
    "A2,,10,,,,\r\n"                        // row 3: no name
    "9001,重号,,,,,\r\n"                    // row 4: card number stored already
    "A1,同号,,,,,\r\n"                      // row 5: card number of row 2
    "A5,坏金额,abc,,,,\r\n"                 // row 6: not a number
    "A6,坏日期,,1990-13-45,,,\r\n"          // row 7: not a date
    "A7,好人乙,,,2,VIP,\r\n"                // row 8: good
    "A8,坏卡类,,,5,,\r\n"                   // row 9: no such card kind
    "A9,坏分组,,,,不存在,\r\n"              // row 10: no such group
    "B1,坏编号,,,,,99\r\n";                 // row 11: no group has that key

// The rows of kMembersWithProblems give one problem each, except rows 2 and 8. Every problem
// carries the sheet row, so row 3 is the first data row to be refused.
TEST_P(ImportersTest, BadRowsAreReportedByRowAndOnlyGoodRowsOrNoneAreStored) {
  AddMember("老会员", "9001");
  const int vip = AddCategory("VIP");
  WriteCsv(File("bad.csv"), QString::fromUtf8(kMembersWithProblems), false);
  TMemberImporter importer(NewMember());
  FillAuto(importer, ReadFirstSheet(File("bad.csv")));
  const QList<TImportProblem> problems = importer.Check();
  const QList<std::pair<int, QString>> expected = {
      {3, "没有会员姓名"},
      {4, "卡号 \"9001\" 已被会员 \"老会员\" 使用"},
      {5, "卡号 \"A1\" 与第 2 行重复"},
      {6, "开户金额 \"abc\" 不是数字"},
      {7, "生日 \"1990-13-45\" 不是日期"},
      {9, "卡类型 \"5\" 不是 0, 1, 2 或 折扣卡, 储值卡, 计次卡"},
      {10, "分组 \"不存在\" 不存在"},
      {11, "分组编号 \"99\" 不是已有分组的编号"},
  };
  ASSERT_EQ(problems.size(), expected.size());
  for (int index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(problems[index].SheetRow, expected[index].first);
    EXPECT_EQ(problems[index].Reason, expected[index].second);
  }

  // Storing every row: the refused duplicate undoes the whole import.
  EXPECT_THROW(importer.Store(false), EError);
  EXPECT_EQ(Count("members"), 1);
  EXPECT_EQ(Count("cards"), 1);

  // Store(true) leaves out the eight refused rows: two members are stored, giving 1 + 2 = 3.
  ASSERT_EQ(importer.Store(true), TImportOutcome::Stored);
  EXPECT_EQ(importer.StoredCount(), 2);
  EXPECT_EQ(Count("members"), 3);
  EXPECT_EQ(StoredMember("A1").TypeId, 1);
  EXPECT_EQ(StoredMember("A1").Birthdate, QDateTime(QDate(1990, 1, 2), QTime(0, 0)));
  EXPECT_EQ(StoredMember("A7").TypeId, 2);
  EXPECT_EQ(StoredMember("A7").CataId, vip);
}

TEST_P(ImportersTest, AStoreErrorNamesTheSheetRowAndLeavesNothingWritten) {
  // The second name has 31 characters, one over the limit that Check reports.
  WriteCsv(File("long.csv"), "会员姓名,卡号\r\n甲,B1\r\n" + QString(31, QChar(0x4E59)) + ",B2\r\n",
           false);
  TMemberImporter importer(NewMember());
  FillAuto(importer, ReadFirstSheet(File("long.csv")));
  const QList<TImportProblem> problems = importer.Check();
  ASSERT_EQ(problems.size(), 1);
  EXPECT_EQ(problems[0].SheetRow, 3);
  EXPECT_EQ(problems[0].Reason, "会员姓名 超过 30 个字");
  // Only the Postgres run stores anyway, to see the server refuse the name and the error name
  // sheet row 3. The other database is not asked to store it.
  if (OnPostgres()) {
    try {
      importer.Store(false);
      ADD_FAILURE() << "the server took a name longer than its column";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().startsWith("第 3 行不能保存")) << error.Message().toStdString();
    }
    EXPECT_EQ(Count("members"), 0);
  }
}

// Check is not called here, so the duplicate is only caught by Store.
TEST_P(ImportersTest, StoringEveryRowRefusesACardNumberTheSheetRepeats) {
  WriteCsv(File("twice.csv"), "会员姓名,卡号\r\n甲,C1\r\n乙,C1\r\n", false);
  TMemberImporter importer(NewMember());
  FillAuto(importer, ReadFirstSheet(File("twice.csv")));
  try {
    importer.Store(false);
    ADD_FAILURE() << "the repeated card number was stored";
  } catch (const EError& error) {
    // Row 3 is refused because row 2, stored in the same transaction, already holds C1. The
    // rollback then removes row 2 too.
    EXPECT_EQ(error.Message(),
              "第 3 行不能保存: 会员卡号 \"C1\" 已被会员 \"甲\" 使用, 请换一个卡号.");
  }
  EXPECT_EQ(Count("members"), 0);
  EXPECT_EQ(Count("cards"), 0);
}

TEST_P(ImportersTest, CancellingTheStoreWritesNothing) {
  WriteCsv(File("gifts.csv"), "礼品名称\r\n杯子\r\n雨伞\r\n毛巾\r\n", false);
  TGiftImporter importer;
  FillAuto(importer, ReadFirstSheet(File("gifts.csv")));
  // The progress callback receives the count done so far and returns false to stop. Here it stops
  // once two gifts are done, and the two are rolled back.
  const TImportOutcome outcome = importer.Store(false, [](int done, int) { return done < 2; });
  EXPECT_EQ(outcome, TImportOutcome::Cancelled);
  EXPECT_EQ(Count("gifts"), 0);
  // A cancelled store reports nothing stored, though rows were written before the rollback.
  EXPECT_EQ(importer.StoredCount(), 0);
}

TEST_P(ImportersTest, TheTemplateMapsEveryFieldAndItsExampleImports) {
  struct Kind {
    // Each importer kind writes its own template, so one loop checks all three.
    std::function<std::unique_ptr<TImporter>()> make;
    const char* table;
  };
  const Kind kinds[] = {
      {[] { return std::make_unique<TMemberImporter>(NewMember()); }, "members"},
      {[] { return std::make_unique<TCommodityImporter>(); }, "commodity"},
      {[] { return std::make_unique<TGiftImporter>(); }, "gifts"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.table);
    auto importer = kind.make();
    const QString path = File(importer->TemplateFileName());
    WriteImportTemplate(*importer, path);
    const TSheet sheet = ReadFirstSheet(path);
    const TImportMapping mapping = importer->AutoMapping(sheet);
    // Every field's label is found in the template, at the field's own index.
    for (int index = 0; index < importer->Fields().size(); ++index)
      EXPECT_EQ(mapping[index], importer->Fields()[index].Label);
    FillAuto(*importer, sheet);
    // The example's category is made for it, as the operator is offered.
    importer->SetCreateMissingCategories(true);
    EXPECT_TRUE(importer->Check().isEmpty());
    EXPECT_EQ(importer->Store(false), TImportOutcome::Stored);
    EXPECT_EQ(Count(kind.table), 1);
  }
  EXPECT_EQ(StoredMember("0012").Name, "王小明");
  // The template's example balance becomes 50000 cents, that is 500.00.
  EXPECT_EQ(StoredMember("0012").Balance, TMoney::FromCents(50000));
}

// A new shop has no groups yet: the rows that name missing ones are reported with the names, and
// the groups are made at the store when the operator asks for it; refused otherwise. Commodity
// categories alike.
TEST_P(ImportersTest, MissingGroupsAndCategoriesAreListedAndMadeOnRequest) {
  WriteCsv(File("members.csv"),
           "卡号,会员姓名,分组\r\n1,甲,普通会员\r\n2,乙,员工\r\n3,丙,普通会员\r\n4,丁,\r\n", false);
  // The first pass refuses the missing groups and the second creates them. Between the passes the
  // stored rows are deleted so the second pass stores all four again.
  for (const bool create : {false, true}) {
    SCOPED_TRACE(create);
    TMemberImporter members(NewMember());
    FillAuto(members, ReadFirstSheet(File("members.csv")));
    const QList<TImportProblem> problems = members.Check();
    EXPECT_EQ(members.MissingCategories(), QStringList({"普通会员", "员工"}));
    // Rows 2, 3 and 4 name missing groups. The empty group of row 5 is no problem, and each
    // missing name is listed once in MissingCategories.
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[1].SheetRow, 3);
    EXPECT_EQ(problems[1].Reason, "分组 \"员工\" 不存在");
    members.SetCreateMissingCategories(create);
    EXPECT_EQ(members.Check().isEmpty(), create);
    ASSERT_EQ(members.Store(true), TImportOutcome::Stored);
    // Without creating, only 丁 (no group) is stored; with creating, all 4 rows are.
    EXPECT_EQ(members.StoredCount(), create ? 4 : 1);
    if (!create) {
      EXPECT_EQ(Count("comcatas"), 0);
      Db().Execute("delete from cards");
      Db().Execute("delete from members");
    }
  }
  // 普通会员 is used by two rows but created once, so the count is 2.
  EXPECT_EQ(Count("comcatas"), 2);
  EXPECT_EQ(StoredMember("1").CataName, "普通会员");
  EXPECT_EQ(StoredMember("3").CataId, StoredMember("1").CataId);
  EXPECT_EQ(StoredMember("2").CataName, "员工");
  EXPECT_FALSE(StoredMember("4").CataId.has_value());

  // 普通会员 now exists and commodities use the same comcatas table, so only 零食 is missing.
  WriteCsv(File("commodity.csv"), "商品名称,商品类别\r\n薯片,零食\r\n可乐,普通会员\r\n", false);
  TCommodityImporter commodities;
  FillAuto(commodities, ReadFirstSheet(File("commodity.csv")));
  const QList<TImportProblem> refused = commodities.Check();
  ASSERT_EQ(refused.size(), 1);
  EXPECT_EQ(refused[0].Reason, "商品类别 \"零食\" 不存在");
  commodities.SetCreateMissingCategories(true);
  ASSERT_EQ(commodities.Store(false), TImportOutcome::Stored);
  EXPECT_EQ(Scalar("select a.Name from commodity m join comcatas a on a.Id=m.CataId where "
                   "m.Name='薯片'")
                .toString(),
            "零食");
}

// A shop moving in keeps its customers' money: a balance becomes an opening top-up, the preview
// sums it beforehand, and the cards' totals stay those of their rows.
TEST_P(ImportersTest, OpeningBalancesAndPointsBecomeRowsThatTheTotalsRuleCounts) {
  WriteCsv(
      File("members.csv"),
      "卡号,会员姓名,会卡类型,卡内余额,会员积分\r\n0001,甲,储值卡,1000,10\r\n0002,乙,折扣卡,,\r\n"
      "0003,丙,储值卡,12.34,\r\n0004,丁,储值卡,-5,-3\r\n",
      false);
  // The third argument is the handler name written to the opening charge and point rows.
  TMemberImporter members(NewMember(), Db(), "店长");
  FillAuto(members, ReadFirstSheet(File("members.csv")));
  const QList<TImportProblem> problems = members.Check();
  ASSERT_EQ(problems.size(), 1);
  // Row 5 has two problems, given as one reason joined with "; ".
  EXPECT_EQ(problems[0].Reason, "卡内余额不能小于零; 会员积分不能小于零");
  // The summary covers every row, the refused one too: balances 1000 + 12.34 − 5 = 1007.34, points
  // 10 − 3 = 7.
  EXPECT_EQ(members.PreviewSummary(), "共 4 行, 期初余额合计 1007.34 元, 期初积分合计 7 分");
  ASSERT_EQ(members.Store(true), TImportOutcome::Stored);
  EXPECT_EQ(StoredMember("0001").Balance, TMoney::FromCents(100000));
  EXPECT_EQ(StoredMember("0003").Balance, TMoney::FromCents(1234));
  EXPECT_EQ(StoredMember("0002").Balance, TMoney());
  TRecordSet charges;
  charges.OpenSql("select CardId, Charfund, Songfund, Handman, Notes from charges order by Id");
  // Only 0001 and 0003 have a positive balance; the empty balance of 0002 and the refused row 0004
  // make no charge.
  ASSERT_EQ(charges.DataSet()->RecordCount(), 2);
  EXPECT_EQ(charges.FieldByName("CardId")->AsInteger(), StoredMember("0001").CardId);
  EXPECT_EQ(charges.FieldByName("Handman")->AsString(), "店长");
  EXPECT_EQ(charges.FieldByName("Notes")->AsString(), "期初余额");
  EXPECT_EQ(StoredMember("0001").Score, 10);
  EXPECT_EQ(StoredMember("0003").Score, 0);
  TRecordSet adjusts;
  adjusts.OpenSql("select CardId, Points, Handman, Reason from pointadjusts");
  // Only 0001 has points, so there is one adjustment. The empty points of 0003 give a score of 0
  // and no row.
  ASSERT_EQ(adjusts.DataSet()->RecordCount(), 1);
  EXPECT_EQ(adjusts.FieldByName("CardId")->AsInteger(), StoredMember("0001").CardId);
  EXPECT_EQ(adjusts.FieldByName("Points")->AsInteger(), 10);
  EXPECT_EQ(adjusts.FieldByName("Handman")->AsString(), "店长");
  EXPECT_EQ(adjusts.FieldByName("Reason")->AsString(), "期初积分");
  // The stored card totals agree with the sums of their charge and adjustment rows.
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  // A later top-up counts on from the opening balance.
  ASSERT_TRUE(TopUp(StoredMember("0003").CardId, 10));
  // 12.34 + 10 = 22.34, which is 2234 cents.
  EXPECT_EQ(StoredMember("0003").Balance, TMoney::FromCents(2234));
}

// Importing the same gifts twice does not double them: rows of stored codes update their gifts
// or are skipped, as the operator chooses; a code names one gift, stock is counted in pieces.
TEST_P(ImportersTest, RowsOfStoredRecordsUpdateThemOrAreSkipped) {
  WriteCsv(File("gifts.csv"), "礼品编码,礼品名称,兑换积分\r\nG1,水杯,30\r\nG2,雨伞,50\r\n", false);
  WriteCsv(File("again.csv"),
           "礼品编码,礼品名称,兑换积分,库存数量\r\nG1,水杯,35,10\r\nG2,雨伞,55,12.5\r\n"
           "G3,帽子,70,1\r\nG3,帽子,71,1\r\n",
           false);
  TGiftImporter first;
  FillAuto(first, ReadFirstSheet(File("gifts.csv")));
  ASSERT_EQ(first.Store(false), TImportOutcome::Stored);
  const struct {
    TExistingRows rows;
    int stored;
    int updated;
  } cases[] = {{TExistingRows::Skip, 1, 0}, {TExistingRows::Update, 2, 1}};
  for (const auto& c : cases) {
    TGiftImporter again;
    FillAuto(again, ReadFirstSheet(File("again.csv")));
    QList<TImportProblem> problems = again.Check();
    // G1 and G2 exist from the first import.
    EXPECT_EQ(again.ExistingCount(), 2);
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0].Reason, "礼品编码 \"G1\" 已有礼品使用");
    EXPECT_EQ(problems[1].Reason, "库存数量 \"12.5\" 不是整数; 礼品编码 \"G2\" 已有礼品使用");
    EXPECT_EQ(problems[2].Reason, "礼品编码 \"G3\" 与第 4 行重复");
    again.SetExistingRows(c.rows);
    problems = again.Check();
    // Once existing rows are handled, the stock and the duplicate G3 remain as problems.
    ASSERT_EQ(problems.size(), 2);
    ASSERT_EQ(again.Store(true), TImportOutcome::Stored);
    EXPECT_EQ(again.StoredCount(), c.stored);
    EXPECT_EQ(again.UpdatedCount(), c.updated);
    // Removes G3 so the next case can add it again.
    Db().Execute("delete from gifts where Code='G3'");
  }
  TRecordSet gifts;
  gifts.OpenSql("select Code, Name, Point, Stock from gifts order by Id");
  ASSERT_EQ(gifts.DataSet()->RecordCount(), 2);
  // Only what the sheet holds changes: the name stays, the points and the stock are updated.
  EXPECT_EQ(gifts.FieldByName("Name")->AsString(), "水杯");
  // G1 holds the values of the Update case, since it ran last.
  EXPECT_EQ(gifts.FieldByName("Point")->AsInteger(), 35);
  EXPECT_DOUBLE_EQ(gifts.FieldByName("Stock")->AsFloat(), 10);

  // The store itself keeps codes unique and stock whole, whoever saves.
  RGift copy{0, "G1", "另一个水杯", 1, 0, ""};
  try {
    TGiftSet::Save(copy);
    ADD_FAILURE() << "a second G1 was stored";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "礼品编码 \"G1\" 已被礼品 \"水杯\" 使用, 请换一个编码.");
  }
  RGift half{0, "G9", "半个", 1, 12.5, ""};
  EXPECT_THROW(TGiftSet::Save(half), EError);
  EXPECT_EQ(Count("gifts"), 2);
}

// Card passwords of a sheet are stored as bulk digests, for new cards and for cards a row
// updates; a card's older plain entry becomes one as well when a row updates the card.
TEST_P(ImportersTest, CardPasswordsAreStoredAsDigestsThatCheck) {
  const int typed = AddMember("老会员", "9001").CardId;
  const int older = AddMember("老会员二", "9002").CardId;
  for (const int card : {typed, older})
    Db().Execute("update cards set PassWd='old#1' where Id=:Id", {MakeParam("Id", card)});
  WriteCsv(File("passwords.csv"),
           "卡号,会员姓名,密码\r\nC1,张三,Card#9876\r\nC2,李四,\r\n9001,老会员,New#2\r\n", false);
  WriteCsv(File("names.csv"), "卡号,会员姓名\r\n9002,老会员改名\r\n", false);
  // Both files run in Update mode: passwords.csv updates 9001 with a new password, and names.csv
  // updates 9002 without any password column.
  for (const char* file : {"passwords.csv", "names.csv"}) {
    TMemberImporter importer(NewMember());
    FillAuto(importer, ReadFirstSheet(File(file)));
    importer.SetExistingRows(TExistingRows::Update);
    EXPECT_TRUE(importer.Check().isEmpty()) << file;
    ASSERT_EQ(importer.Store(false), TImportOutcome::Stored) << file;
  }
  const struct {
    QString cardNo;
    QString password;  // empty: no password
  } cases[] = {{"C1", "Card#9876"}, {"C2", ""}, {"9001", "New#2"}, {"9002", "old#1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cardNo.toStdString());
    const RMember member = StoredMember(c.cardNo);
    if (c.password.isEmpty()) {
      EXPECT_EQ(member.PassWd, "");
      continue;
    }
    // The stored value is an argon2id digest with these parameters, not the password itself.
    EXPECT_TRUE(member.PassWd.startsWith("$argon2id$v=19$m=8,t=1,p=1$"))
        << member.PassWd.toStdString();
    EXPECT_TRUE(CardPasswordMatches(member.PassWd, c.password));
    EXPECT_FALSE(CardPasswordMatches(member.PassWd, c.password + "x"));
  }
  // The update replaced 9001's old password rather than adding a second one.
  EXPECT_FALSE(CardPasswordMatches(StoredMember("9001").PassWd, "old#1"));
  EXPECT_EQ(StoredMember("9002").Name, "老会员改名");
}

TEST_P(ImportersTest, ListsReadTheirRowsAgainOnlyAfterAnImportThatStored) {
  AddMember("老会员", "9001");
  WriteCsv(File("members.csv"), "卡号,会员姓名\r\n0100,新会员\r\n", false);
  WriteCsv(File("gifts.csv"), "礼品名称\r\n杯子\r\n", false);
  bool store = false;
  // The hook stands in for the wizard: it fills from the file that matches the importer kind and
  // reports success only when store is set and Store succeeds.
  InstallImportWizard([&](TImporter& importer) {
    const TSheet sheet =
        ReadFirstSheet(File(importer.KindName() == "会员" ? "members.csv" : "gifts.csv"));
    importer.Fill(sheet, importer.AutoMapping(sheet));
    return store && importer.Store(false) == TImportOutcome::Stored;
  });
  TMemberList members;
  members.FindKeyword(QString());
  TGiftList gifts;
  gifts.FindKeyword(QString());
  // With store false, ImportRecords reports false and the lists keep their rows.
  EXPECT_FALSE(members.ImportRecords());
  EXPECT_FALSE(gifts.ImportRecords());
  EXPECT_EQ(members.DataSet()->RecordCount(), 1);
  store = true;
  EXPECT_TRUE(members.ImportRecords());
  EXPECT_TRUE(gifts.ImportRecords());
  // The stored import makes the member list read its rows again, so the new card shows up.
  EXPECT_EQ(members.DataSet()->RecordCount(), 2);
  EXPECT_TRUE(members.DataSet()->Locate("CardNo", {"0100"}));
  EXPECT_EQ(gifts.DataSet()->RecordCount(), 1);
}

INSTANTIATE_ON_BOTH_DATABASES(ImportersTest);

}  // namespace
