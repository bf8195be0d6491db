/*
 * Drives the export wizard and the grid's export commands against a three-member data set. A
 * scripted desktop stands in for the save dialog and the document opener, and a scripted message
 * box answers every question. SetUp installs the scripted desktop and keeps the one it replaced,
 * which TearDown puts back, so each test sees only its own requests. Files go to a temporary
 * folder and are read back as bytes or through Python readers, so the checks see what another
 * program would. Record 2 is made current before each test and checked again after exports, so
 * writing the rows must leave the cursor where it was.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "../../core/transfer/ReadBack.h"
#include "ScriptedMessageBox.h"
#include "core/base/Money.h"
#include "core/db/DataSet.h"
#include "core/operators/Rights.h"
#include "ui/grid/DataExporterFrm.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Wraps a cent amount as money, the way the Currency field holds it; 1050 becomes the value the
// grid later writes as "10.50".
QVariant Cents(qint64 cents) {
  return QVariant::fromValue(TMoney::FromCents(cents));
}

// The save dialog answers with the queued file names (empty: cancelled); opening a file is
// recorded and succeeds unless told otherwise.
class TScriptedDesktop : public IExportDesktop {
 public:
  // Every request is recorded for the checks. Answers are taken first in, first out, and an empty
  // queue returns an empty name, which the export code takes as a cancelled dialog.
  QString SaveFileName(QWidget*, const TSaveFileRequest& request) override {
    Asked << request;
    return Answers.isEmpty() ? QString() : Answers.takeFirst();
  }
  // Records the path and reports CanOpen, so a test can play a desktop that has no program for the
  // file type.
  bool OpenDocument(const QString& path) override {
    Opened << path;
    return CanOpen;
  }
  QStringList Answers;
  QList<TSaveFileRequest> Asked;
  QStringList Opened;
  bool CanOpen = true;
};

class ExportTest : public testing::Test {
 protected:
  // InstallExportDesktop hands back the desktop it replaces. That desktop is held in
  // previousDesktop, while the raw desktop pointer stays usable only as long as the scripted one
  // is installed.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto scripted = std::make_unique<TScriptedDesktop>();
    desktop = scripted.get();
    previousDesktop = InstallExportDesktop(std::move(scripted));
    // The false flag makes Id a hidden field; the wizard still offers it.
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "CardNo", "卡号");
    set.AddField(TFieldType::WideString, "Name", "会员姓名");
    set.AddField(TFieldType::Currency, "Balance", "余额");
    // The rows hold a comma in "李,四" and angle brackets in "<王五>", so CSV quoting and HTML
    // escaping are both exercised. The balances are 1050, 0 and 99 cents.
    set.OpenWithRows({{1, "0012", "张三", Cents(1050)},
                      {2, "0013", "李,四", Cents(0)},
                      {3, "0014", "<王五>", Cents(99)}});
    set.SetRecNo(2);
  }
  // Puts the previous desktop back, so the scripted one does not reach later tests.
  void TearDown() override { InstallExportDesktop(std::move(previousDesktop)); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  static QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
  }
  // findItems(...).value(0) yields null when nothing matches, which clears the current item
  // instead of failing.
  static void Choose(QListWidget* list, const QString& text) {
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).value(0));
  }
  // A wizard on its last page with the name and the card number chosen, as TAB text into the file.
  void Prepare(TDataExporterFrm& form, const QString& file, int format = 0) {
    // Captions are joined by newlines, in the order the columns are to be written.
    form.SetSelectedFields("会员姓名\n卡号");
    // Moves to the second page, where the format and the file are set.
    form.NextClick();
    form.SetFormat(format);
    form.edtFile->setText(file);
  }

  QTemporaryDir dir;
  TMessageScript messages;
  TScriptedDesktop* desktop = nullptr;
  std::unique_ptr<IExportDesktop> previousDesktop;
  TDataSet set;
};

TEST_F(ExportTest, ColumnsAreChosenAndOrderedAndTheFormatRenamesTheFile) {
  // The wizard starts on page 0 with no column picked, so Add and Prior are disabled.
  TDataExporterFrm form(nullptr, set);
  EXPECT_EQ(form.windowTitle(), "导出...");
  // Hidden fields are offered too.
  EXPECT_EQ(Items(form.lstAvailable), QStringList({"编号", "卡号", "会员姓名", "余额"}));
  EXPECT_FALSE(form.btnAdd->isEnabled());
  EXPECT_FALSE(form.btnPrior->isEnabled());

  Choose(form.lstAvailable, "卡号");
  EXPECT_TRUE(form.btnAdd->isEnabled());
  // 卡号 sits at row 1. Once it moves to the chosen list, 会员姓名 takes row 1 and becomes current.
  form.btnAdd->click();
  EXPECT_EQ(form.lstAvailable->currentItem()->text(), "会员姓名");  // the same position
  Choose(form.lstAvailable, "余额");
  form.btnAdd->click();
  EXPECT_EQ(form.lstAvailable->currentItem()->text(), "会员姓名");  // the last one
  // Moves the current item, 会员姓名, to the end of the chosen list, leaving only 编号 and 余额 available
  // after the later removal.
  form.AddClick();
  EXPECT_EQ(Items(form.lstChosen), QStringList({"卡号", "余额", "会员姓名"}));
  // Nothing is current in the chosen list yet, so Remove stays disabled until an item there is
  // picked.
  EXPECT_FALSE(form.btnRemove->isEnabled());

  Choose(form.lstChosen, "余额");
  EXPECT_TRUE(form.btnRemove->isEnabled() && form.btnUp->isEnabled() && form.btnDown->isEnabled());
  form.RemoveClick();
  EXPECT_EQ(Items(form.lstAvailable), QStringList({"编号", "余额"}));  // back at the end
  Choose(form.lstChosen, "会员姓名");
  form.btnUp->click();
  form.btnUp->click();  // already at the top
  EXPECT_EQ(form.lstChosen->currentItem()->text(), "会员姓名");
  // SelectedFields joins the chosen captions with newlines in list order.
  EXPECT_EQ(form.SelectedFields(), "会员姓名\n卡号");
  form.btnDown->click();
  EXPECT_EQ(form.SelectedFields(), "卡号\n会员姓名");

  form.btnNext->click();
  EXPECT_EQ(form.PageIndex(), 1);
  EXPECT_EQ(form.btnNext->text(), "确定(&N)");
  EXPECT_TRUE(form.btnPrior->isEnabled());
  form.edtFile->setText(Path("members.txt"));
  // Choosing a format swaps only the extension: members.txt becomes members.csv, then
  // members.xlsx. The encoding box turns off for the workbook format.
  form.grpFormat->button(TDataExporterFrm::Csv)->click();
  EXPECT_EQ(form.edtFile->text(), Path("members.csv"));
  EXPECT_TRUE(form.cmbEncoding->isEnabled());
  form.SetFormat(TDataExporterFrm::Workbook);
  EXPECT_EQ(form.edtFile->text(), Path("members.xlsx"));
  EXPECT_FALSE(form.cmbEncoding->isEnabled());
  form.btnPrior->click();
  EXPECT_EQ(form.PageIndex(), 0);
  EXPECT_EQ(form.btnNext->text(), "下一步(&N)");

  // Browsing offers the format's filter and takes the chosen name.
  desktop->Answers << Path("chosen.xlsx");
  // The request starts at the file name already in the box and filters by the current format,
  // which is still the workbook after going back a page.
  form.BrowseClick();
  EXPECT_EQ(desktop->Asked.last().Filter, "Microsoft Excel 工作簿(*.xlsx)");
  EXPECT_EQ(desktop->Asked.last().StartAt, Path("members.xlsx"));
  EXPECT_EQ(form.edtFile->text(), Path("chosen.xlsx"));
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(ExportTest, OkChecksTheChoicesInOrderAndKeepsTheWizardOpen) {
  const QString file = Path("members.txt");
  TDataExporterFrm form(nullptr, set);
  form.NextClick();
  // Each OkClick stops at the first unmet choice and shows one message, so the three calls give
  // three messages in the order fields, format, file.
  EXPECT_FALSE(form.OkClick());
  form.SetSelectedFields("卡号");
  EXPECT_FALSE(form.OkClick());
  form.SetFormat(TDataExporterFrm::TabText);
  // A name made only of blanks counts as no name, and the focus is sent to the file box.
  form.edtFile->setText("   ");
  EXPECT_FALSE(form.OkClick());
  EXPECT_EQ(form.focusWidget(), form.edtFile);
  EXPECT_EQ(messages->Texts(), QStringList({"没有选择任何要导出的列,请返回上一步并选择.",
                                            "必须指定要导出的格式.", "必须指定要导出的文件位置."}));
  EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Plain);

  // An existing file is overwritten only after Yes.
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  form.edtFile->setText(file);
  messages->Boxes.clear();
  messages->Answers = {TMsgResult::No};
  // No to the overwrite question makes OkClick return false and leaves the old bytes untouched.
  EXPECT_FALSE(form.OkClick());
  EXPECT_EQ(messages->LastText(), "\r\n该文件已经存在,是否继续执行并覆盖文件?");
  EXPECT_EQ(ReadBytes(file), "old");

  // A folder that is not there: the reason in Chinese, the wizard stays open, the row kept.
  form.show();
  form.edtFile->setText(Path("没有/members.txt"));
  messages->Boxes.clear();
  form.btnNext->click();
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(messages->LastText().contains("文件夹")) << messages->LastText().toStdString();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(set.RecNo(), 2);

  // Yes overwrites; OK on the question opens the file; the wizard closes with OK.
  form.edtFile->setText(file);
  messages->Boxes.clear();
  // The answers are used in turn: Yes to overwriting, Ok to the offer to open the file.
  messages->Answers = {TMsgResult::Yes, TMsgResult::Ok};
  form.btnNext->click();
  EXPECT_EQ(messages->Texts(), QStringList({"\r\n该文件已经存在,是否继续执行并覆盖文件?",
                                            "\r\n数据导出成功,共 3条记录,是否现在就打开?    "}));
  EXPECT_EQ(messages->Boxes[1].Kind, TMsgKind::Confirmation);
  // Only 卡号 was chosen, so each line is one value followed by a tab and CRLF, after the same
  // leading bytes every text export starts with.
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF卡号\t\r\n0012\t\r\n0013\t\r\n0014\t\r\n");
  EXPECT_EQ(desktop->Opened, QStringList({file}));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(set.RecNo(), 2);
}

TEST_F(ExportTest, WizardWritesEachFormatAndAnEmptySetGivesTheHeaderOnly) {
  const struct {
    int Format;
    const char* File;
  } cases[] = {{TDataExporterFrm::Csv, "m.csv"},
               {TDataExporterFrm::TabTextXls, "m.xls"},
               {TDataExporterFrm::WebPage, "m.html"},
               {TDataExporterFrm::Workbook, "m.xlsx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TDataExporterFrm form(nullptr, set);
    Prepare(form, Path(c.File), c.Format);
    // Cancel declines opening the file, so OkClick still returns true and nothing is opened, as
    // checked after the loop.
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_TRUE(form.OkClick());
    const TTable expected = {
        {"会员姓名", "卡号"}, {"张三", "0012"}, {"李,四", "0013"}, {"<王五>", "0014"}};
    if (c.Format == TDataExporterFrm::Csv) {
      // Read back by Python's csv module, so "李,四" comes back whole only if the writer quoted it.
      EXPECT_EQ(ReadWithPythonCsv(Path(c.File), "utf-8-sig", ","), expected);
    }
    if (c.Format == TDataExporterFrm::Workbook) {
      EXPECT_EQ(ReadXlsxWithPython(Path(c.File)), expected);
    }
    if (c.Format == TDataExporterFrm::WebPage) {
      // The angle brackets must reach the web page as entities.
      EXPECT_TRUE(ReadBytes(Path(c.File)).contains("<td nowrap>&lt;王五&gt;</td>"));
    }
    if (c.Format == TDataExporterFrm::TabTextXls) {
      EXPECT_TRUE(ReadBytes(Path(c.File)).startsWith("\xEF\xBB\xBF会员姓名\t卡号\t\r\n张三\t"));
    }
  }
  EXPECT_TRUE(desktop->Opened.isEmpty());

  // GBK stays a choice for older readers.
  TDataExporterFrm gbk(nullptr, set);
  Prepare(gbk, Path("gbk.csv"), TDataExporterFrm::Csv);
  // Index 1 picks GBK. The reader decodes with gbk, and row 1 is the first data row after the
  // header.
  gbk.cmbEncoding->setCurrentIndex(1);
  EXPECT_TRUE(gbk.OkClick());
  EXPECT_EQ(ReadWithPythonCsv(Path("gbk.csv"), "gbk", ",").value(1), QStringList({"张三", "0012"}));

  // Reopening with no rows leaves only the header, and the success message reports 0 records.
  set.OpenWithRows({});
  TDataExporterFrm empty(nullptr, set);
  Prepare(empty, Path("empty.txt"));
  messages->Boxes.clear();
  EXPECT_TRUE(empty.OkClick());
  EXPECT_EQ(messages->LastText(), "\r\n数据导出成功,共 0条记录,是否现在就打开?    ");
  EXPECT_EQ(ReadBytes(Path("empty.txt")), "\xEF\xBB\xBF会员姓名\t卡号\t\r\n");
}

// A grid showing the balance first, then the name, with the card number hidden.
class GridExportTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // Each column entry gives field name, visibility and width. CardNo is hidden, so the exports
    // must leave it out.
    grid.SetDataSet(&set);
    grid.Columns().SetColumns({{"Balance", true, 60}, {"Name", true, 80}, {"CardNo", false, 80}});
    // Record 2 is current, which is zero-based row 1 in the view, checked after exporting.
    set.SetRecNo(2);
  }
  TqdGridcx grid;
};

TEST_F(GridExportTest, WorkbookHoldsTheVisibleColumnsInTheirOrderAndSaysHowMany) {
  const QString file = Path("grid.xlsx");
  desktop->Answers << file;
  // The save dialog must start in the documents folder with the xlsx suffix.
  ASSERT_TRUE(grid.Commands().ActionExport2Excel()->isEnabled());
  grid.Commands().ActionExport2Excel()->trigger();
  ASSERT_EQ(desktop->Asked.size(), 1);
  EXPECT_EQ(desktop->Asked[0].DefaultSuffix, "xlsx");
  EXPECT_EQ(QFileInfo(desktop->Asked[0].StartAt).absolutePath(),
            QFileInfo(DocumentsFolder() + "/x").absolutePath());
  // Balances come out as two-decimal text: 1050 cents gives "10.50" and 99 gives "0.99".
  EXPECT_EQ(
      ReadXlsxWithPython(file),
      TTable({{"余额", "会员姓名"}, {"10.50", "张三"}, {"0.00", "李,四"}, {"0.99", "<王五>"}}));
  EXPECT_EQ(desktop->Opened, QStringList({file}));
  EXPECT_EQ(messages->Texts(), QStringList({"\r\n导出成功, 共 3 条记录,是否现在就打开?    "}));
  EXPECT_EQ(set.RecNo(), 2);
  EXPECT_EQ(grid.View()->currentIndex().row(), 1);

  // Nothing to open it with: the operator learns where the file is.
  desktop->CanOpen = false;
  desktop->Answers << file;
  messages->Boxes.clear();
  // With CanOpen false, the message gives the saved path with native separators instead of opening
  // the file.
  grid.Commands().SaveToExcelClick();
  EXPECT_EQ(messages->LastText(), QString("\r\n文件已保存在 %1,\r\n但没有找到能打开它的程序.\t")
                                      .arg(QDir::toNativeSeparators(file)));
  // A cancelled save dialog writes nothing.
  grid.Commands().SaveToExcelClick();
  // The second call finds no queued answer, gets an empty name and writes nothing, so the folder
  // holds only the first file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"grid.xlsx"}));
}

TEST_F(GridExportTest, WebPageAsksToOpenWithTheCountAndRightsGuardTheExports) {
  const QString file = Path("grid.html");
  desktop->Answers << file;
  messages->Answers = {TMsgResult::Ok};
  grid.Commands().ActionExport2Html()->trigger();
  EXPECT_EQ(desktop->Asked[0].Filter, "网页文件(*.htm *.html)");
  EXPECT_EQ(desktop->Asked[0].DefaultSuffix, "html");
  EXPECT_EQ(messages->Texts(), QStringList({"\r\n导出成功, 共 3 条记录,是否现在就打开?    "}));
  EXPECT_EQ(desktop->Opened, QStringList({file}));
  const QByteArray page = ReadBytes(file);
  // Header cells follow the grid's visible order, balance then name. The hidden card number
  // appears nowhere in the page.
  EXPECT_TRUE(page.contains("<td nowrap>余额</td>\r\n<td nowrap>会员姓名</td>\r\n</tr>"));
  EXPECT_FALSE(page.contains("卡号"));
  EXPECT_EQ(set.RecNo(), 2);

  QList<int> asked;
  // The check records each right asked for and refuses them all. The previous check is put back
  // straight after the three calls.
  const TRightCheck previous = InstallRightCheck([&asked](int right) {
    asked << right;
    return false;
  });
  grid.Commands().ExportClick();
  grid.Commands().SaveToExcelClick();
  grid.Commands().SaveToHtmlClick();
  InstallRightCheck(previous);
  // Each of the three commands asks for the same right once and stops when refused. No save dialog
  // is requested, so Asked still holds only the first HTML export.
  EXPECT_EQ(asked, QList<int>({10004, 10004, 10004}));
  EXPECT_EQ(desktop->Asked.size(), 1);
}

TEST_F(GridExportTest, LongExportShowsProgressAndCancelLeavesNoFile) {
  QList<TDataSet::TRow> rows;
  // Card numbers are padded to six digits, so row 7 gets "000007".
  for (int i = 0; i < 3000; ++i)
    rows.append({i, QString("%1").arg(i, 6, 10, QChar('0')), "会员", Cents(i)});
  set.OpenWithRows(rows);
  set.SetRecNo(100);
  const QString file = Path("long.html");
  desktop->Answers << file;
  bool shown = false;
  // The zero timer fires when the event loop next runs, which the export lets happen while its
  // progress dialog is shown. The timer then cancels that dialog.
  QTimer::singleShot(0, [&shown] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
        shown = true;
        progress->cancel();
      }
  });
  grid.Commands().ActionExport2Html()->trigger();
  EXPECT_TRUE(shown);
  // A cancelled export shows no message, leaves no file and restores record 100.
  EXPECT_TRUE(messages->Boxes.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(set.RecNo(), 100);

  // Not cancelled, all of it is written.
  desktop->Answers << file;
  // The single-shot timer has already fired, so this run is not cancelled; Cancel only declines
  // opening the file.
  messages->Answers = {TMsgResult::Cancel};
  grid.Commands().SaveToHtmlClick();
  EXPECT_EQ(messages->LastText(), "\r\n导出成功, 共 3000 条记录,是否现在就打开?    ");
  // 3001 rows are one header row plus 3000 data rows.
  EXPECT_EQ(ReadBytes(file).count("<tr>"), 3001);
}

}  // namespace
