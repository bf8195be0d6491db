#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "DomainFixture.h"
#include "ModalScript.h"
#include "ReadBack.h"
#include "ScriptedMessageBox.h"
#include "core/base/PasswordHash.h"
#include "core/db/Transaction.h"
#include "core/grid/SortRows.h"
#include "core/lists/Lists.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/DataExporterFrm.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/QdGridcx.h"
#include "ui/grid/SortFrm.h"

namespace {

// The save dialog answers with the file given; nothing is opened.
class TAnsweringDesktop : public IExportDesktop {
 public:
  QString SaveFileName(QWidget*, const TSaveFileRequest&) override { return Answer; }
  bool OpenDocument(const QString&) override { return true; }
  QString Answer;
};

// A shop of 1,000 members, of whom the member panel lists 200 at a time: every command on its
// grid acts on the whole result.
class MemberListWholeTest : public DomainTest {
 protected:
  static constexpr int kMembers = 1000;

  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dir.isValid());
    RunInTransaction(Db(), [this] {
      for (int id = 1; id <= kMembers; ++id) {
        // Card numbers with leading zeros, not in key order; one member in ten is a 张.
        const QString cardNo =
            QStringLiteral("%1").arg(880000 + (id * 7919) % kMembers, 8, 10, QLatin1Char('0'));
        const QString name =
            id % 10 == 0 ? QStringLiteral("张%1").arg(id) : QStringLiteral("会员%1").arg(id);
        Db().Execute("insert into members (Id, Name) values (:Id, :Name)",
                     {MakeParam("Id", id), MakeParam("Name", name)});
        Db().Execute(
            "insert into cards (Id, MemberId, CardNo, ValidIf, TypeId) values (:Id, :Id, "
            ":CardNo, :ValidIf, 1)",
            {MakeParam("Id", id), MakeParam("CardNo", cardNo), MakeParam("ValidIf", id % 3 != 0)});
        cardNos << cardNo;
      }
      return true;
    });
    auto answering = std::make_unique<TAnsweringDesktop>();
    desktop = answering.get();
    previousDesktop = InstallExportDesktop(std::move(answering));
    window = std::make_unique<TmainFrm>();
    window->ShowMemberPanel();
  }
  void TearDown() override {
    window.reset();
    if (desktop) InstallExportDesktop(std::move(previousDesktop));
    DomainTest::TearDown();
  }
  TMemberList& List() const { return *window->MemberList(); }
  QStringList ListedCardNos() const {
    QStringList listed;
    List().DataSet()->ForEachRow([&] { listed << List().CardNoFld()->AsString(); });
    return listed;
  }
  // The card numbers of every page, read on to the end.
  QStringList AllPages() {
    while (List().NextPage() > 0) {
    }
    return ListedCardNos();
  }

  QTemporaryDir dir;
  QStringList cardNos;
  TAnsweringDesktop* desktop = nullptr;
  std::unique_ptr<IExportDesktop> previousDesktop;
  std::unique_ptr<TmainFrm> window;
};

TEST_P(MemberListWholeTest, ExportsWriteTheWholeResultAndSaySo) {
  ASSERT_EQ(List().DataSet()->RecordCount(), kMemberPageSize);
  TMessageScript messages;
  TqdGridcx* grid = window->MemberGrid();
  const QString workbook = dir.filePath("members.xlsx");
  const QString page = dir.filePath("members.html");
  const QString csv = dir.filePath("members.csv");
  const QString wholeSaid = "\r\n导出成功, 共 1000 条记录,是否现在就打开?    ";
  messages->Answers = {TMsgResult::Cancel, TMsgResult::Cancel, TMsgResult::Cancel};
  desktop->Answer = workbook;
  grid->Commands().ActionExport2Excel()->trigger();
  desktop->Answer = page;
  grid->Commands().ActionExport2Html()->trigger();
  {
    TDataExporterFrm wizard(nullptr, *List().DataSet());
    wizard.SetSelectedFields("卡号\n会员姓名");
    wizard.NextClick();
    wizard.SetFormat(TDataExporterFrm::Csv);
    wizard.edtFile->setText(csv);
    EXPECT_TRUE(wizard.OkClick());
  }
  EXPECT_EQ(messages->Texts(), QStringList({wholeSaid, wholeSaid,
                                            "\r\n数据导出成功,共 1000条记录,是否现在就打开?    "}));

  const TTable sheet = ReadXlsxWithPython(workbook);
  const TTable html = ReadWithPythonHtml(page);
  const TTable text = ReadWithPythonCsv(csv, "utf-8-sig", ",");
  ASSERT_EQ(sheet.size(), kMembers + 1);
  ASSERT_EQ(html.size(), kMembers + 1);
  ASSERT_EQ(text.size(), kMembers + 1);
  const int cardColumn = sheet[0].indexOf("卡号");
  ASSERT_GE(cardColumn, 0);
  QStringList exported;
  for (int row = 1; row <= kMembers; ++row) exported << sheet[row].value(cardColumn);
  EXPECT_EQ(exported, cardNos);  // every member, in key order, leading zeros kept
  EXPECT_EQ(text[kMembers], QStringList({cardNos.last(), "张1000"}));
  EXPECT_EQ(html[kMembers].value(html[0].indexOf("卡号")), cardNos.last());
  // The window still shows the page it read.
  EXPECT_EQ(List().DataSet()->RecordCount(), kMemberPageSize);
}

TEST_P(MemberListWholeTest, SortOrdersTheWholeResultAndThePagesKeepTheOrder) {
  TqdGridcx* grid = window->MemberGrid();
  TModalScript sorting({[](QDialog& dialog) {
    auto& form = Form<TSortFrm>(dialog);
    form.SetSortString("CardNo DESC");
    form.OkBtn1->click();
  }});
  grid->Commands().SortClick();
  EXPECT_TRUE(sorting.Done());
  QStringList descending = cardNos;
  std::sort(descending.begin(), descending.end(), std::greater<QString>());
  EXPECT_EQ(List().CardNoFld()->AsString(), descending.first());
  EXPECT_EQ(ListedCardNos(), descending.mid(0, kMemberPageSize));
  EXPECT_EQ(List().FoundCount(), kMembers);
  EXPECT_EQ(AllPages(), descending);

  // Ties go by key: 会员... names sort before 张..., each in key order of equal names.
  List().OrderBy("ValidIf ASC");
  QStringList byValidity;
  for (int id = 3; id <= kMembers; id += 3) byValidity << cardNos[id - 1];
  for (int id = 1; id <= kMembers; ++id)
    if (id % 3 != 0) byValidity << cardNos[id - 1];
  EXPECT_EQ(AllPages(), byValidity);
}

TEST_P(MemberListWholeTest, QuickFilterLooksThroughTheWholeResult) {
  TqdGridcx* grid = window->MemberGrid();
  grid->QuickFilter("张");
  EXPECT_EQ(List().FoundCount(), kMembers / 10);
  EXPECT_EQ(List().DataSet()->RecordCount(), kMembers / 10);
  EXPECT_EQ(List().NameFld()->AsString(), "张10");
  // A page of them is read when they are many.
  grid->QuickFilter("会员");
  EXPECT_EQ(List().FoundCount(), kMembers - kMembers / 10);
  EXPECT_EQ(List().DataSet()->RecordCount(), kMemberPageSize);
  grid->QuickFilter("");
  EXPECT_EQ(List().FoundCount(), kMembers);
}

// A card password, a digest or an older plain entry, is not handed out by the list's commands:
// the export wizard does not offer it, the sort dialog neither, and the quick filter does not
// look into it.
TEST_P(MemberListWholeTest, CardPasswordsAreNeitherOfferedNorSearched) {
  Db().Execute("update cards set PassWd=:PassWd where Id=1",
               {MakeParam("PassWd", TPasswordHash::Make("Card#9876"))});
  Db().Execute("update cards set PassWd='Old#5555' where Id=2");
  TqdGridcx* grid = window->MemberGrid();
  grid->QuickFilter("");
  ASSERT_EQ(List().FoundCount(), kMembers);

  {
    TDataExporterFrm wizard(nullptr, *List().DataSet());
    QStringList offered;
    for (int row = 0; row < wizard.lstAvailable->count(); ++row)
      offered << wizard.lstAvailable->item(row)->text();
    EXPECT_TRUE(offered.contains("卡号"));
    EXPECT_FALSE(offered.contains("密码")) << offered.join(' ').toStdString();
    wizard.SetSelectedFields("卡号\n密码");
    EXPECT_EQ(wizard.SelectedFields(), "卡号");
  }
  TSortRows sortable;
  sortable.LoadFields(*List().DataSet(), true);
  for (int row = 0; row < sortable.Count(); ++row) EXPECT_NE(sortable.Row(row).FieldName, "PassWd");

  for (const QString& keyword : QStringList{"Old#5555", "argon2id", "Card#9876"}) {
    grid->QuickFilter(keyword);
    EXPECT_EQ(List().FoundCount(), 0) << keyword.toStdString();
  }
}

INSTANTIATE_ON_BOTH_DATABASES(MemberListWholeTest);

}  // namespace
