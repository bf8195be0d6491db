/*
 * Drives the import wizard TDataImportFrm through its start, sheet, mapping and preview pages
 * against a live DomainTest database, and checks its pages, its messages, its preview data set and
 * the rows it stores. Each test first installs TScriptedFileDialogs, so the browse, save and open
 * buttons use a file the test wrote into dir_. boxes_ records every message and hands back queued
 * answers. AfterProgress hooks let a test break into filling or storing at a chosen count. The
 * main window and catalogue test swaps the whole wizard for a lambda through InstallImportWizard
 * and removes it at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DomainFixture.h"
#include "ImportFixtures.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/lists/Lists.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/counter/MainFrm.h"
#include "ui/forms/ScreenMessageBox.h"
#include "ui/forms/Shell.h"
#include "ui/grid/BatchUpdateFrm.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/QdDBGrid.h"
#include "ui/transfer/DataImportFrm.h"

namespace {

// Gives one fixed path to both file choices, so any browse, save-template or open-template click
// lands on the file the test prepared.
class TScriptedFileDialogs : public IImportFileDialogs {
 public:
  explicit TScriptedFileDialogs(QString answer) : answer_(std::move(answer)) {}
  QString ChooseSourceFile(QWidget*, const QString&) override { return answer_; }
  QString ChooseTemplatePlace(QWidget*, const QString&) override { return answer_; }

 private:
  QString answer_;
};

// Appends each URL it is asked to open to the caller's list instead of opening it, and reports
// success for program starts without starting anything; the list is held by reference, so it must
// outlive the launcher.
class TRecordingLauncher : public ILauncher {
 public:
  explicit TRecordingLauncher(QList<QUrl>& opened) : opened_(opened) {}
  bool OpenUrl(const QUrl& url) override {
    opened_ << url;
    return true;
  }
  bool StartProgram(const QString&, const QStringList&) override { return true; }

 private:
  QList<QUrl>& opened_;
};

class DataImportFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // A skipped backend returns before any file or form exists, so TearDown must cope with null
    // form_ and importer_.
    if (IsSkipped()) return;
    // Every test gets members.xlsx, even those that go on to point the dialogs at another file.
    WriteMemberWorkbook(dir_.filePath("members.xlsx"));
    importer_ = std::make_unique<TMemberImporter>(NewMember());
    form_ = std::make_unique<TDataImportFrm>(*importer_);
  }
  void TearDown() override {
    // Clearing the dialogs stops one test's scripted answer from reaching the next; the form is
    // reset before importer_ because it was built from *importer_.
    InstallImportFileDialogs(nullptr);
    form_.reset();
    importer_.reset();
    DomainTest::TearDown();
  }
  // Goes from the start page to the preview of the member workbook.
  void ToPreview() {
    // Browse takes whatever path the installed dialogs return, so callers must install
    // TScriptedFileDialogs first.
    form_->btnBrowse1->click();
    form_->btnStartNext1->click();
    ASSERT_EQ(form_->Page(), TDataImportFrm::SheetPage);
    form_->btnSheetNext1->click();
    ASSERT_EQ(form_->Page(), TDataImportFrm::MappingPage);
    form_->btnMappingNext1->click();
    ASSERT_EQ(form_->Page(), TDataImportFrm::PreviewPage);
  }
  // The columns the preview shows.
  int PreviewColumns() const {
    int shown = 0;
    // Hidden grid columns are not counted, only the ones the operator sees.
    for (const TGridColumn& column : form_->previewGrid1->Columns().Columns())
      shown += column.Visible ? 1 : 0;
    return shown;
  }

  // Answers are consumed in order, one per box that asks; LastText and Boxes keep what was shown.
  TMessageScript boxes_;
  QTemporaryDir dir_;
  std::unique_ptr<TMemberImporter> importer_;
  std::unique_ptr<TDataImportFrm> form_;
};

TEST_P(DataImportFrmTest, GoingBackAndForthShowsEachColumnOnceAndStoresOnOk) {
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("members.xlsx")));
  EXPECT_EQ(form_->windowTitle(), "导入");
  ToPreview();
  EXPECT_EQ(form_->cmbSheet1->count(), 2);
  EXPECT_EQ(form_->Mapping().value(0), "卡号") << "labels map themselves";
  EXPECT_EQ(form_->Mapping().value(2), "") << "TypeId has no column";
  const int columns = PreviewColumns();
  // The preview shows two columns beyond the importer's fields; the back-and-forth rounds below
  // must keep exactly this count rather than adding columns again.
  EXPECT_EQ(columns, importer_->Fields().size() + 2);
  for (int round = 0; round < 2; ++round) {
    // Each round goes preview to mapping to sheet and forward again, rebuilding mapping and
    // preview twice.
    form_->btnPreviewBack1->click();
    EXPECT_EQ(importer_->Preview()->RecordCount(), 0) << "going back drops the preview";
    form_->btnMappingBack1->click();
    form_->btnSheetNext1->click();
    form_->btnMappingNext1->click();
  }
  EXPECT_EQ(PreviewColumns(), columns);
  EXPECT_EQ(importer_->Preview()->RecordCount(), 2);

  // Ok stores the preview, closes the dialog as accepted and reports the stored row count.
  form_->btnOk1->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_EQ(boxes_->LastText(), "\r\n恭喜,数据导入成功. 共导入 2 行.\t\t");
  EXPECT_EQ(Count("members"), 2);
}

TEST_P(DataImportFrmTest, StoppingTheStoreOrDeletingRowsKeepsThemOut) {
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("members.xlsx")));
  ToPreview();
  // Closing the wizard while the preview fills stops the filling.
  form_->btnPreviewBack1->click();
  // Rejecting after the first filled row aborts the fill, so the wizard stays on the mapping page
  // with an empty preview.
  form_->AfterProgress = [this](int done) {
    if (done == 1) form_->reject();
  };
  form_->btnMappingNext1->click();
  EXPECT_EQ(form_->Page(), TDataImportFrm::MappingPage);
  EXPECT_EQ(importer_->Preview()->RecordCount(), 0);
  form_->AfterProgress = nullptr;
  form_->btnMappingNext1->click();
  ASSERT_EQ(form_->Page(), TDataImportFrm::PreviewPage);

  // Stopping after the first stored row leaves members empty: the store keeps nothing from a
  // stopped run, and the wizard stays on the preview.
  form_->AfterProgress = [this](int done) {
    if (done == 1) form_->btnStop1->click();
  };
  form_->btnOk1->click();
  EXPECT_EQ(Count("members"), 0);
  EXPECT_NE(form_->result(), QDialog::Accepted);
  EXPECT_EQ(form_->Page(), TDataImportFrm::PreviewPage);
  EXPECT_TRUE(boxes_->LastText().contains("没有保存任何数据")) << boxes_->LastText().toStdString();

  form_->AfterProgress = nullptr;
  // The queued Ok confirms the delete of the first row, so only the row with card 000345 is left
  // to store.
  importer_->Preview()->First();
  boxes_->Answers << TMsgResult::Ok;
  form_->btnDelete1->click();
  EXPECT_EQ(importer_->Preview()->RecordCount(), 1);
  form_->btnOk1->click();
  EXPECT_EQ(Count("members"), 1);
  EXPECT_EQ(Scalar("select CardNo from cards").toString(), "000345");
}

TEST_P(DataImportFrmTest, RowsWithProblemsAreListedAndStoredOnlyWhenChosen) {
  // Only the first data row has a problem: "abc" is not a number, while "0" is accepted.
  WriteCsv(dir_.filePath("problems.csv"),
           "卡号,会员姓名,开户金额\r\n0012,张三,abc\r\n000345,李四,0\r\n", false);
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("problems.csv")));
  ToPreview();
  EXPECT_EQ(importer_->Preview()->FieldByName("ImportProblems")->AsString(),
            "开户金额 \"abc\" 不是数字")
      << "the preview shows the problem before the operator confirms";
  // No declines storing while rows have problems, so nothing is written and the dialog stays open;
  // the Yes below stores and ends with one member.
  boxes_->Answers << TMsgResult::No;
  form_->btnOk1->click();
  EXPECT_TRUE(boxes_->LastText().contains("第 2 行: 开户金额 \"abc\" 不是数字"))
      << boxes_->LastText().toStdString();
  EXPECT_EQ(Count("members"), 0);
  EXPECT_NE(form_->result(), QDialog::Accepted);
  boxes_->Answers << TMsgResult::Yes;
  form_->btnOk1->click();
  EXPECT_EQ(Count("members"), 1);
  EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_P(DataImportFrmTest, TypingAFittingValueInThePreviewClearsTheRowsProblem) {
  WriteCsv(dir_.filePath("amount.csv"), "会员姓名,开户金额\r\n甲,abc\r\n", false);
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("amount.csv")));
  ToPreview();
  TField* problems = importer_->Preview()->FieldByName("ImportProblems");
  EXPECT_EQ(problems->AsString(), "开户金额 \"abc\" 不是数字");
  // Shown first so the grid can open its in-place editor, a QLineEdit looked up under the
  // viewport.
  form_->show();
  TDataSetModel* model = form_->previewGrid1->DataSource();
  const QModelIndex cell = model->index(0, model->ColumnOf("InitFund"));
  form_->previewGrid1->setCurrentIndex(cell);
  form_->previewGrid1->edit(cell);
  auto* editor = form_->previewGrid1->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("12.5");
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor commits, then the wizard checks again: each a posted event.
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
  EXPECT_EQ(problems->AsString(), "");
  form_->btnOk1->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  // The typed 12.5 is what reaches the cards table.
  EXPECT_EQ(Scalar("select count(*) from cards where InitFund=12.5").toInt(), 1);
}

TEST_P(DataImportFrmTest, ABatchValueOnSelectedRowsClearsTheirProblem) {
  // Rows 0 and 2 hold non-numbers, row 1 holds a valid 12; only the two bad rows are selected.
  WriteCsv(dir_.filePath("amount.csv"), "会员姓名,开户金额\r\n甲,abc\r\n乙,12\r\n丙,x\r\n", false);
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("amount.csv")));
  ToPreview();
  form_->show();
  TDataSetModel* model = form_->previewGrid1->DataSource();
  QItemSelectionModel* selection = form_->previewGrid1->selectionModel();
  for (int row : {0, 2})
    selection->select(model->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QAction* batch = nullptr;
  for (QAction* item : form_->previewGrid1->PopupMenuQd()->actions())
    if (item->text() == "批量修改选中行的该栏值") batch = item;
  ASSERT_NE(batch, nullptr);
  ASSERT_TRUE(batch->isEnabled());
  // Each step runs on the next modal dialog to open; this one picks the field, sets 20 and
  // confirms.
  TModalScript script({[](QDialog& dialog) {
    auto& form = dynamic_cast<TBatchUpdateFrm&>(dialog);
    form.cbbItem1->setCurrentIndex(form.Items().indexOf("开户金额"));
    form.SetValue("20");
    form.OkBtn1->click();
  }});
  batch->trigger();
  EXPECT_TRUE(script.Done());
  TField* problems = importer_->Preview()->FieldByName("ImportProblems");
  for (importer_->Preview()->First(); !importer_->Preview()->Eof(); importer_->Preview()->Next())
    EXPECT_EQ(problems->AsString(), "");
  form_->btnOk1->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  // Both selected rows get 20 and the unselected row keeps 12, so two cards at 20 and one at 12.
  EXPECT_EQ(Scalar("select count(*) from cards where InitFund=20").toInt(), 2);
  EXPECT_EQ(Scalar("select count(*) from cards where InitFund=12").toInt(), 1);
}

TEST_P(DataImportFrmTest, StartPageRefusesAMissingFileAndHandsOutTheTemplate) {
  form_->edtFile1->setText(dir_.filePath("gone.xlsx"));
  // A missing file keeps the wizard on the start page with a message naming the path; an
  // unreadable workbook below does the same.
  form_->btnStartNext1->click();
  EXPECT_EQ(form_->Page(), TDataImportFrm::StartPage);
  EXPECT_EQ(boxes_->LastText(),
            QStringLiteral("\r\n源文件%1不存在,请检查.").arg(dir_.filePath("gone.xlsx")));

  WriteBytes(dir_.filePath("broken.xlsx"), "not a workbook");
  form_->edtFile1->setText(dir_.filePath("broken.xlsx"));
  form_->btnStartNext1->click();
  EXPECT_EQ(form_->Page(), TDataImportFrm::StartPage);
  EXPECT_TRUE(boxes_->LastText().contains("不能读取工作簿")) << boxes_->LastText().toStdString();

  const QString saved = dir_.filePath("模板.xlsx");
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(saved));
  // The saved template is read back; its first sheet's first label is the card-number heading.
  form_->btnSaveTemplate1->click();
  auto reader = OpenSheetReader(saved);
  EXPECT_EQ(reader->ReadSheet(reader->SheetNames().first()).Labels.first(), "卡号");

  // "打开" writes the template where the operator says, the documents folder offered first.
  EXPECT_EQ(QFileInfo(form_->TemplatePath()).absolutePath(),
            QFileInfo(DocumentsFolder() + "/x").absolutePath());
  const QString opening = dir_.filePath("看看.xlsx");
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(opening));
  QList<QUrl> opened;
  // InstallLauncher returns the launcher it replaces; it is put back right after the click so the
  // recorder does not outlive opened.
  auto previous = TShell::InstallLauncher(std::make_unique<TRecordingLauncher>(opened));
  form_->btnOpenTemplate1->click();
  TShell::InstallLauncher(std::move(previous));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().toLocalFile(), opening);
  // The template field shows the chosen path with native separators, and the file exists on disk.
  EXPECT_EQ(form_->edtTemplate1->text(), QDir::toNativeSeparators(opening));
  EXPECT_TRUE(QFileInfo::exists(opening));
}

// The "saved" message is a box over the import window, not behind it.
TEST_P(DataImportFrmTest, TheSavedMessageShowsOverTheImportWindow) {
  const QString saved = dir_.filePath("模板.xlsx");
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(saved));
  // A real screen message box is installed so the saved message is an actual QDialog whose parent
  // can be checked; the previous box is restored after exec.
  auto previousBox = InstallMessageBox(std::make_unique<TScreenMessageBox>());
  QWidget* over = nullptr;
  // Steps match the dialogs in order: the wizard itself, then the saved message, then the wizard
  // again, which is rejected to end exec.
  TModalScript script({
      // Clicked after the step returns: the script's timer does not fire inside its own step.
      [this](QDialog&) { QTimer::singleShot(0, [this] { form_->btnSaveTemplate1->click(); }); },
      [&over](QDialog& box) {
        over = box.parentWidget();
        box.accept();
      },
      [](QDialog& wizard) { wizard.reject(); },
  });
  form_->exec();
  InstallMessageBox(std::move(previousBox));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(over, form_.get());
}

// Moving a shop in: the preview offers to make the groups the sheet names, asks whether rows of
// card numbers in use update their members, and sums the opening balances and points.
TEST_P(DataImportFrmTest, ThePreviewOffersMissingGroupsExistingCardsAndSumsBalancesAndPoints) {
  // Card 0001 already exists, so its row is an update, not a new member.
  AddMember("老会员", "0001");
  WriteCsv(dir_.filePath("shop.csv"),
           "卡号,会员姓名,分组,卡内余额,会员积分,手机\r\n0001,老会员,普通会员,50,5,13900000001\r\n"
           "0002,新会员,员工,88.50,30,\r\n0003,又一个,普通会员,11.50,,\r\n",
           false);
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("shop.csv")));
  // The first Yes creates the two missing groups, the second updates the existing card's row.
  boxes_->Answers = {TMsgResult::Yes, TMsgResult::Yes};
  ToPreview();
  ASSERT_GE(boxes_->Boxes.size(), 2);
  EXPECT_EQ(boxes_->Boxes[0].Text, "\r\n创建缺少的分组 普通会员, 员工?\t");
  EXPECT_EQ(boxes_->Boxes[1].Text,
            "\r\n有 1 行的卡号已经存在.\r\n选择\"是\"更新已有的 1 条; 选择\"否\"跳过这些行.\t");
  EXPECT_EQ(
      form_->lblSummary1->text(),
      "共 3 行, 期初余额合计 100.00 元, 期初积分合计 30 分 (已有的 1 张卡保留原有余额和积分)");
  EXPECT_TRUE(importer_->Check().isEmpty());
  form_->btnOk1->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_EQ(Count("members"), 3);
  // Both sheet groups were created, and the existing member took the sheet's mobile number.
  EXPECT_EQ(Count("comcatas"), 2);
  EXPECT_EQ(Scalar("select Mobile from members where Name='老会员'").toString(), "13900000001");
  EXPECT_EQ(Scalar("select sum(Charfund) from charges").toDouble(), 100);
  EXPECT_EQ(Scalar("select Score from cards where CardNo='0002'").toInt(), 30);
  // The existing card keeps its earlier balance and score of zero rather than the sheet's values.
  EXPECT_EQ(Scalar("select Balance from cards where CardNo='0001'").toDouble(), 0);
  EXPECT_EQ(Scalar("select Score from cards where CardNo='0001'").toInt(), 0);

  // Said no: the rows are refused, and the operator learns where groups are made.
  TMemberImporter other(NewMember());
  TDataImportFrm refusing(other);
  WriteCsv(dir_.filePath("more.csv"), "卡号,会员姓名,分组\r\n0009,某人,贵宾\r\n", false);
  InstallImportFileDialogs(std::make_unique<TScriptedFileDialogs>(dir_.filePath("more.csv")));
  // Cleared so LastText reports only this wizard's messages.
  boxes_->Boxes.clear();
  boxes_->Answers = {TMsgResult::No};
  refusing.btnBrowse1->click();
  refusing.btnStartNext1->click();
  refusing.btnSheetNext1->click();
  refusing.btnMappingNext1->click();
  EXPECT_EQ(boxes_->LastText(),
            "\r\n没有建立分组, 用到它们的行不能导入.\r\n分组可以在\"资料 → 商品类别\"中建立.\t");
  // Declining the group leaves one row that Check still reports.
  EXPECT_EQ(other.Check().size(), 1);
}

TEST_P(DataImportFrmTest, TheMainAndCatalogueWindowsImportAndShowTheNewRows) {
  WriteCsv(dir_.filePath("members.csv"), "卡号,会员姓名\r\n0100,新会员\r\n", false);
  WriteCsv(dir_.filePath("gifts.csv"), "礼品名称\r\n杯子\r\n", false);
  // Replaces the wizard: reads members.csv or gifts.csv by the importer's kind, maps it
  // automatically and reports true only when Store returns Stored.
  InstallImportWizard([this](TImporter& importer) {
    auto reader =
        OpenSheetReader(dir_.filePath(importer.KindName() == "会员" ? "members.csv" : "gifts.csv"));
    const TSheet sheet = reader->ReadSheet(reader->SheetNames().first());
    importer.Fill(sheet, importer.AutoMapping(sheet));
    return importer.Store(false) == TImportOutcome::Stored;
  });
  // An existing member, so the list shows two rows after one is imported.
  AddMember("老会员", "9001");
  TmainFrm window;
  window.MemberList()->FindKeyword(QString());
  QAction* import = window.Action("MemberImportAction1");
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->text(), "导入会员...");
  QList<QAction*> offered;
  for (QMenu* menu : window.findChildren<QMenu*>()) offered += menu->actions();
  // The same action object must appear in at least two menus of the window.
  EXPECT_GE(offered.count(import), 2) << "in the 资料 menu and in the member grid's menu";
  import->trigger();
  EXPECT_EQ(window.MemberList()->DataSet()->RecordCount(), 2);
  EXPECT_TRUE(window.MemberList()->DataSet()->Locate("CardNo", {"0100"}));

  TInfoListFrm* gifts = TInfoListFrm::ShowGifts();
  EXPECT_EQ(gifts->Rows().DataSet()->RecordCount(), 0);
  gifts->Action("ImportAction1")->trigger();
  EXPECT_EQ(gifts->Rows().DataSet()->RecordCount(), 1);
  // The gift window is deleted before the wizard hook is removed, so no later test sees either.
  delete gifts;
  InstallImportWizard({});
}

// Every test above runs once for each database backend.
INSTANTIATE_ON_BOTH_DATABASES(DataImportFrmTest);

}  // namespace
