/*
 * Builds a 45-member shop through the domain saves, top-ups and point adjustments, then records
 * each member's description keyed by card number as `before`. Each test exports the member list,
 * as a workbook from the grid command or as text from the export wizard. It then empties the
 * database, imports the file, and compares `Stored()` with `before`. The answering desktop is
 * installed before the main window is made, so export dialogs get the test's file path. TearDown
 * destroys the window first, then puts back the previous desktop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

#include "DomainFixture.h"
#include "ReadBack.h"
#include "ScriptedMessageBox.h"
#include "core/domain/Comcata.h"
#include "core/domain/PointAdjust.h"
#include "core/lists/Lists.h"
#include "core/maintenance/CardCheck.h"
#include "core/transfer/Importers.h"
#include "core/transfer/SheetReader.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/DataExporterFrm.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Export save dialogs get `Answer` as the chosen file, and the offer to open the result reports
// success without opening anything.
class TAnsweringDesktop : public IExportDesktop {
 public:
  QString SaveFileName(QWidget*, const TSaveFileRequest&) override { return Answer; }
  bool OpenDocument(const QString&) override { return true; }
  QString Answer;
};

// What a member is, as far as a file can carry it, keyed by card number.
using TShop = QMap<QString, QStringList>;

// Absent dates become an empty string, so an empty date and an empty cell read back compare equal;
// seconds are dropped.
QString Text(const std::optional<QDateTime>& value) {
  return value ? value->toString("yyyy-MM-dd hh:mm") : QString();
}

// The order here fixes the indices below: CataName is at 11 and Score at 22.
QStringList Described(const RMember& m) {
  return {m.CardNo,
          m.ValidIf ? "valid" : "invalid",
          QString::number(m.TypeId),
          m.Grade,
          Text(m.Appdate),
          Text(m.Invalidate),
          m.Remarks,
          m.Handman,
          m.Name,
          m.Sex,
          m.Mobile,
          m.CataName,
          m.Folk,
          Text(m.Birthdate),
          m.IdCode,
          m.Company,
          m.Duty,
          m.Address,
          m.Tel,
          m.Email,
          m.Notes,
          m.Balance.ToString(),
          QString::number(m.Score)};
}
// Where Described puts the group and the points.
constexpr int kGroupAt = 11;
constexpr int kPointsAt = 22;

// A shop with what moving in meets: card numbers with leading zeros, switched-off cards of every
// kind, groups, dates with and without times, empty dates, notes of two lines with quotes and
// commas, identity numbers ending in X, balances with cents and points. Exported from the member
// list as a workbook and as text, then imported into the emptied database, it comes back as it was.
class MemberRoundTripTest : public DomainTest {
 protected:
  static constexpr int kMembers = 45;

  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dir.isValid());
    // `i % 2` picks one of the two groups, and members with `i % 6 == 0` get none.
    const int groups[] = {AddGroup("普通会员"), AddGroup("员工")};
    for (int i = 1; i <= kMembers; ++i) {
      RMember m;
      // Six digits with leading zeros, e.g. i=7 gives "000007", so the map's key order matches
      // creation order.
      m.CardNo = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
      // `i % 3` sets both fields: i=3 is a switched-off card of type 0, i=1 a valid type 1 and i=2
      // a valid type 2.
      m.ValidIf = i % 3 != 0;
      m.TypeId = i % 3;
      m.Discount = 1;
      m.Grade = i % 2 ? QStringLiteral("金卡") : QString();
      m.Appdate = QDate(2025, 1, 1).addDays(i).startOfDay();
      if (i % 4) m.Invalidate = QDateTime(QDate(2027, 6, 30), QTime(18, 30));
      m.Remarks = i % 5 ? QStringLiteral("老卡") : QString();
      m.Handman = QStringLiteral("店长");
      m.Name = QStringLiteral("会员%1").arg(i);
      m.Sex = i % 2 ? QStringLiteral("男") : QStringLiteral("女");
      m.Mobile = QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0'));
      if (i % 6) m.CataId = groups[i % 2];
      m.Folk = QStringLiteral("汉");
      if (i % 7) m.Birthdate = QDate(1980, 1 + i % 12, 1 + i % 28).startOfDay();
      // For i=12, "%1" becomes "0012", giving "11010519800012002X".
      m.IdCode = QStringLiteral("1101051980%1002X").arg(i, 4, 10, QLatin1Char('0'));
      m.Company = QStringLiteral("某某公司, 北京");
      m.Duty = QStringLiteral("经理");
      m.Address = QStringLiteral("北京市\"海淀\"区");
      m.Tel = QStringLiteral("010-6234%1").arg(i, 4, 10, QLatin1Char('0'));
      m.Email = QStringLiteral("m%1@example.com").arg(i);
      m.Notes = i % 2 ? QStringLiteral("第一行\n他说\"好的\", 就走了") : QString();
      ASSERT_TRUE(TMemberSet::Save(m));
      if (m.TypeId == 1) {
        // Only type 1 cards get a balance; i=1 adds 101.45, so balances carry cents.
        ASSERT_TRUE(TopUp(m.CardId, 100 + i + 0.45));
      }
      if (i % 5 == 0) {
        RPointAdjust goodwill;
        goodwill.CardId = m.CardId;
        // Every fifth member gets points, e.g. i=5 gets 50.
        goodwill.Points = 10 * i;
        goodwill.Reason = QStringLiteral("赠送");
        ASSERT_TRUE(TPointAdjustSet::Save(goodwill));
      }
    }
    // Taken after all saves and before the window opens, so it is the reference both tests compare
    // against.
    before = Stored();
    ASSERT_EQ(before.size(), kMembers);
    auto answering = std::make_unique<TAnsweringDesktop>();
    desktop = answering.get();
    previousDesktop = InstallExportDesktop(std::move(answering));
    window = std::make_unique<TmainFrm>();
    window->ShowMemberPanel();
  }
  void TearDown() override {
    window.reset();
    // `desktop` stays null when SetUp returned early, and then there is no previous desktop to
    // restore.
    if (desktop) InstallExportDesktop(std::move(previousDesktop));
    DomainTest::TearDown();
  }
  int AddGroup(const QString& name) {
    RComcata group;
    group.Name = name;
    EXPECT_TRUE(TComcataSet::Insert(group));
    return group.Id;
  }
  TShop Stored() {
    TShop shop;
    TRecordSet ids;
    ids.OpenSql("select Id from members");
    ids.DataSet()->ForEachRow([&] {
      RMember member;
      // Loading by id and keying by card number lets imported members with new ids still match.
      EXPECT_TRUE(TMemberSet::LoadById(ids.FieldByName("Id")->AsInteger(), member));
      shop.insert(member.CardNo, Described(member));
    });
    return shop;
  }
  // Empties the shop and imports the file as a new shop would: missing groups are made.
  void ImportInto(const QString& path) {
    // All four tables are emptied, groups included, so the import starts from nothing and must
    // make the groups again.
    for (const char* table : {"charges", "cards", "members", "comcatas"})
      Db().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    TMemberImporter importer(NewMember(), Db(), "sa");
    auto reader = OpenSheetReader(path);
    const TSheet sheet = reader->ReadSheet(reader->SheetNames().first());
    ASSERT_TRUE(importer.Fill(sheet, importer.AutoMapping(sheet)));
    // Set before Check and Store, since every group was deleted above.
    importer.SetCreateMissingCategories(true);
    for (const TImportProblem& problem : importer.Check())
      ADD_FAILURE() << problem.SheetRow << ": " << problem.Reason.toStdString();
    ASSERT_EQ(importer.Store(false), TImportOutcome::Stored);
    EXPECT_EQ(importer.StoredCount(), kMembers);
    // After the import, each card's stored totals must agree with its rows.
    EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  }
  // The exported columns that an import takes: a column it does not take is listed.
  QStringList ColumnsNotImported(const QStringList& header) {
    // Built only to read the labels of the fields an import accepts.
    const TMemberImporter importer(NewMember(), Db());
    QStringList labels;
    for (const TImportField& field : importer.Fields()) labels << field.Label;
    QStringList left;
    for (const QString& column : header)
      if (!labels.contains(column)) left << column;
    return left;
  }

  QTemporaryDir dir;
  TShop before;
  TAnsweringDesktop* desktop = nullptr;
  std::unique_ptr<IExportDesktop> previousDesktop;
  std::unique_ptr<TmainFrm> window;
};

TEST_P(MemberRoundTripTest, AWorkbookOfTheListImportsBackAsTheSameMembers) {
  TMessageScript messages;
  messages->Answers = {TMsgResult::Cancel};
  desktop->Answer = dir.filePath("members.xlsx");
  window->MemberGrid()->Commands().ActionExport2Excel()->trigger();
  const TTable sheet = ReadXlsxWithPython(desktop->Answer);
  ASSERT_EQ(sheet.size(), kMembers + 1);
  // The card's history and the totals kept from its rows are the old shop's own.
  EXPECT_EQ(ColumnsNotImported(sheet[0]), QStringList({"挂失补卡"}));
  const int validity = sheet[0].indexOf("有效性");
  ASSERT_GE(validity, 0);
  // Row 0 is the header, so row 3 is member i=3, whose card is switched off.
  EXPECT_EQ(sheet[3].value(validity), "×") << "a switched-off card says so in the file";

  ImportInto(desktop->Answer);
  const TShop after = Stored();
  for (auto member = before.cbegin(); member != before.cend(); ++member) {
    QStringList expected = member.value();
    // 分组 and 会员积分 are not among the list's columns.
    for (const int hidden : {kGroupAt, kPointsAt})
      expected[hidden] = after.value(member.key()).value(hidden);
    EXPECT_EQ(after.value(member.key()), expected) << member.key().toStdString();
  }
}

TEST_P(MemberRoundTripTest, TextWithEveryFieldImportsBackAsTheSameMembers) {
  TMessageScript messages;
  const QString csv = dir.filePath("members.csv");
  {
    TDataExporterFrm wizard(nullptr, *window->MemberList()->DataSet());
    QStringList labels;
    const TMemberImporter importer(NewMember(), Db());
    for (const TImportField& field : importer.Fields()) labels << field.Label;
    // Selecting every importable field by its label puts the group and points into the text, so
    // the whole description can compare equal below.
    wizard.SetSelectedFields(labels.join(u'\n'));
    wizard.NextClick();
    wizard.SetFormat(TDataExporterFrm::Csv);
    wizard.edtFile->setText(csv);
    // Declines opening the written file.
    messages->Answers = {TMsgResult::No};
    ASSERT_TRUE(wizard.OkClick());
  }
  const TTable text = ReadWithPythonCsv(csv, "utf-8-sig", ",");
  ASSERT_EQ(text.size(), kMembers + 1);
  EXPECT_TRUE(text[0].contains("分组"));
  ImportInto(csv);
  EXPECT_EQ(Stored(), before);
}

INSTANTIATE_ON_BOTH_DATABASES(MemberRoundTripTest);

}  // namespace
