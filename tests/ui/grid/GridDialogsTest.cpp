/*
 * Plays an operator through the grid dialogs for column choice, sorting, filtering and batch
 * update, against a ten-member data set. The dialogs are modal, so RunModal queues steps with
 * TModalScript to run inside each dialog once it opens. The command that opens the dialog runs
 * through RunCommand, and Done confirms every step was used. TRights swaps in a right check that
 * records the rights asked for, and TMessageScript collects message boxes, which most tests expect
 * to stay empty. Results are read from the data set's sort, filter and values, or from the grid's
 * layout text.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "core/operators/Rights.h"
#include "ui/controls/QdComboBox.h"
#include "ui/grid/BatchUpdateFrm.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/FltrDlgFrm.h"
#include "ui/grid/MarkGrid.h"
#include "ui/grid/QdDBGrid.h"
#include "ui/grid/QdGridcx.h"
#include "ui/grid/SortFrm.h"
#include "ui/grid/XVisibleFrm.h"

namespace {

// Reads one column of the mark grid from top to bottom: column 0 holds captions, column 1 the
// marks.
QStringList Captions(const TMarkGrid& grid, int column) {
  QStringList texts;
  for (int row = 0; row < grid.rowCount(); ++row) texts << grid.item(row, column)->text();
  return texts;
}

// Clicks the centre of the row's mark cell through the viewport, as a mouse would, instead of
// setting the mark directly.
void ClickRow(TMarkGrid& grid, int row) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualItemRect(grid.item(row, 1)).center());
}

// Grants or refuses every right while it lives, and records the rights asked for.
class TRights {
 public:
  // The check is installed in the member initializer and the one it replaces is kept for the
  // destructor to put back. The grant or refusal therefore lasts exactly as long as the object,
  // which the lambda reaches through this.
  explicit TRights(bool granted)
      : previous_(InstallRightCheck([this, granted](int right) {
          Asked << right;
          return granted;
        })) {}
  ~TRights() { InstallRightCheck(previous_); }
  QList<int> Asked;

 private:
  TRightCheck previous_;
};

// Ten members: a hidden key, card number, name, mobile, points, a memo and a calculated title.
class GridDialogsTest : public testing::Test {
 protected:
  // Id is hidden and Title is calculated. Rows carry card numbers C1 to C10, points 10 to 100, and
  // mobiles "1380000" plus the row number, so row 10 gets "138000010".
  void SetUp() override {
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "CardNo", "卡号");
    set.AddField(TFieldType::WideString, "Name", "会员姓名");
    set.AddField(TFieldType::String, "Mobile", "手机");
    set.AddField(TFieldType::Integer, "Point", "积分");
    set.AddField(TFieldType::Memo, "Notes", "备注");
    set.AddCalculatedField(TFieldType::WideString, "Title", "称呼");
    QList<TDataSet::TRow> rows;
    for (int i = 1; i <= 10; ++i)
      rows.append({i, QString("C%1").arg(i), i == 2 ? "O'Brien" : QString("会员%1").arg(i),
                   QString("1380000%1").arg(i), i * 10, "", ""});
    set.OpenWithRows(rows);
  }
  QList<int> Points() {
    QList<int> points;
    // Column 4 is Point, read row by row in the set's current order.
    for (int row = 0; row < set.RecordCount(); ++row) points << set.ValueAt(row, 4).toInt();
    return points;
  }
  // Runs the command while the steps play the operator at its dialogs, each made the active
  // window first, so that its mnemonics work.
  static void RunModal(QList<TModalScript::TStep> steps, const std::function<void()>& command) {
    // Each step is captured by copy before its slot is overwritten, so the wrapper calls the
    // original step rather than itself.
    for (TModalScript::TStep& step : steps)
      step = [step](QDialog& dialog) {
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        step(dialog);
      };
    TModalScript script(std::move(steps));
    RunCommand(command);
    // Done fails the test when a queued step was never reached.
    EXPECT_TRUE(script.Done());
  }

  TMessageScript messages;
  TDataSet set;
};

TEST_F(GridDialogsTest, ColumnDialogShowsAndHidesColumnsAsMarked) {
  TRights rights(true);
  TqdGridcx grid;
  grid.SetDataSet(&set);
  TGridColumns& columns = grid.Columns();
  // Columns 3 to 5 are hidden, then column 1, which leaves the marks √, blank, √ on the first
  // three rows.
  for (int column = 3; column < 6; ++column) columns.SetVisible(column, false);
  columns.SetVisible(1, false);  // A=卡号 shown, B=会员姓名 hidden, C=手机 shown
  // The layout text has one line per column, joined by CRLF, and serves as the baseline for both
  // runs.
  const QString before = grid.Commands().Layout();

  // Cancel changes nothing, whatever was marked.
  RunModal(
      {[](QDialog& dialog) {
        auto& form = Form<TxVisibleFrm>(dialog);
        EXPECT_EQ(form.windowTitle(), "列选择");
        EXPECT_EQ(Captions(*form.Grid1, 0).mid(0, 3), QStringList({"卡号", "会员姓名", "手机"}));
        EXPECT_EQ(Captions(*form.Grid1, 1).mid(0, 3), QStringList({"√", "", "√"}));
        ClickRow(*form.Grid1, 0);
        EXPECT_EQ(form.Grid1->Mark(0), "");
        // Escape cancels the dialog after a mark has changed, and the layout must come back
        // unchanged.
        QTest::keyClick(form.Grid1, Qt::Key_Escape);
      }},
      [&] { grid.Commands().PickColumnsClick(); });
  EXPECT_EQ(grid.Commands().Layout(), before);

  // A click, Space and Enter each change a mark; OK shows and hides, keeping order and widths.
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TxVisibleFrm>(dialog);
             ClickRow(*form.Grid1, 1);
             form.Grid1->setFocus();
             form.Grid1->setCurrentCell(2, 1);
             QTest::keyClick(form.Grid1, Qt::Key_Space);
             form.Grid1->setCurrentCell(3, 1);
             QTest::keyClick(form.Grid1, Qt::Key_Return);
             EXPECT_EQ(Captions(*form.Grid1, 1).mid(0, 4), QStringList({"√", "√", "", "√"}));
             EXPECT_EQ(form.OkBtn1->shortcut(), QKeySequence("Alt+Y"));
             EXPECT_EQ(form.CancelBtn1->shortcut(), QKeySequence("Alt+Q"));
             form.OkBtn1->click();
           }},
           [&] { grid.Commands().PickColumnsClick(); });
  QStringList expected = before.split("\r\n");
  expected[1].replace("False", "True");
  expected[2].replace("True", "False");
  expected[3].replace("False", "True");
  EXPECT_EQ(grid.Commands().Layout(), expected.join("\r\n"));
  // The right is asked each time the dialog is opened: once for the cancelled run and once for
  // this one.
  EXPECT_EQ(rights.Asked, QList<int>({10008, 10008}));
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(GridDialogsTest, ColumnDialogNeedsTheRight) {
  TRights rights(false);
  TqdDBGrid preview;
  preview.SetDataSet(&set);
  // With no steps queued, the test expects the refused command to open no dialog.
  RunModal({}, [&] { preview.Commands().PickColumnsClick(); });
  EXPECT_EQ(rights.Asked, QList<int>({10008}));
  // The actions stay enabled, because the right is checked when the command runs.
  EXPECT_TRUE(preview.Commands().ActionColVisible()->isEnabled());
  EXPECT_TRUE(preview.Commands().ActionSort()->isEnabled());
}

TEST_F(GridDialogsTest, SortDialogReadsAndWritesTheDataSetsSort) {
  TqdGridcx grid;
  grid.SetDataSet(&set);
  // The starting sort is Name ascending, then CardNo descending.
  set.SetSort("Name ASC,CardNo DESC");
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TSortFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "排序");
             // Hidden fields are offered, memos and calculated fields are not.
             EXPECT_EQ(Captions(*form.Grid1, 0),
                       QStringList({"会员姓名", "卡号", "编号", "手机", "积分"}));
             EXPECT_EQ(Captions(*form.Grid1, 1), QStringList({"升序", "降序", "", "", ""}));
             EXPECT_EQ(form.SortLabels(), "会员姓名 升序,卡号 降序");
             EXPECT_FALSE(form.btnUp1->isEnabled());
             EXPECT_TRUE(form.btnDown1->isEnabled());
             form.OkBtn1->click();
           }},
           [&] { grid.Commands().SortClick(); });
  EXPECT_EQ(set.Sort(), "Name ASC,CardNo DESC");

  // From the keyboard: Space sorts the points descending after two presses, Ctrl+Up lifts them
  // to the top; Enter on the name twice leaves it unsorted, Ctrl+Down moves it down.
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TSortFrm>(dialog);
             form.Grid1->setFocus();
             // Row 4 is 积分. The first Space marks it ascending, the second descending.
             form.Grid1->setCurrentCell(4, 1);
             QTest::keyClick(form.Grid1, Qt::Key_Space);
             QTest::keyClick(form.Grid1, Qt::Key_Space);
             // Four presses bring it to row 0; the fifth checks that the top row stays put.
             for (int i = 0; i < 5; ++i)
               QTest::keyClick(form.Grid1, Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(form.Grid1->currentRow(), 0);
             EXPECT_FALSE(form.btnUp1->isEnabled());
             form.Grid1->setCurrentCell(1, 1);
             // The rows are now 积分, 会员姓名, 卡号. Two Enters on 会员姓名 turn ascending into descending,
             // then into unsorted, and Ctrl+Down moves it below 卡号.
             for (int i = 0; i < 2; ++i) QTest::keyClick(form.Grid1, Qt::Key_Return);
             QTest::keyClick(form.Grid1, Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(form.Grid1->currentRow(), 2);
             // Unsorted rows are left out of the sort string, which follows row order: points
             // descending, then card number.
             EXPECT_EQ(form.SortString(), "Point DESC,CardNo DESC");
             // The buttons do the same, and Alt+U, Alt+D press them.
             EXPECT_EQ(form.btnUp1->shortcut(), QKeySequence("Alt+U"));
             EXPECT_EQ(form.btnDown1->shortcut(), QKeySequence("Alt+D"));
             form.btnUp1->click();
             // Up followed by Down returns the row to 2, so the saved order is unchanged.
             form.btnDown1->click();
             EXPECT_EQ(form.Grid1->currentRow(), 2);
             form.OkBtn1->click();
           }},
           [&] { grid.Commands().SortClick(); });
  EXPECT_EQ(set.Sort(), "Point DESC,CardNo DESC");
  // With points descending, row 0 now holds the highest value, 100.
  EXPECT_EQ(set.ValueAt(0, 4).toInt(), 100);

  // A double click changes the direction, a drag the priority; Cancel keeps the data set's sort.
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TSortFrm>(dialog);
             TMarkGrid& rows = *form.Grid1;
             // Row 4 is still 手机, unsorted, so a double click on its mark makes it ascending.
             const QPoint mobile = rows.visualItemRect(rows.item(4, 1)).center();
             QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, mobile);
             EXPECT_EQ(rows.Mark(4), "升序");
             // Dropping it on row 0 gives it first priority.
             QTest::mousePress(rows.viewport(), Qt::LeftButton, {}, mobile);
             QTest::mouseRelease(rows.viewport(), Qt::LeftButton, {},
                                 rows.visualItemRect(rows.item(0, 0)).center());
             EXPECT_EQ(form.SortString(), "Mobile ASC,Point DESC,CardNo DESC");
             form.CancelBtn1->click();
           }},
           [&] { grid.Commands().SortClick(); });
  EXPECT_EQ(set.Sort(), "Point DESC,CardNo DESC");
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(GridDialogsTest, SortDialogReplacesThePreviewTitlesSort) {
  TqdDBGrid preview;
  preview.SetDataSet(&set);
  // Two clicks on the name's title sort by it descending, and the title sort leaves a trailing
  // blank in the sort text.
  emit preview.horizontalHeader()->sectionClicked(1);  // 会员姓名
  emit preview.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(set.Sort(), "Name DESC ");
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TSortFrm>(dialog);
             EXPECT_EQ(form.SortLabels(), "会员姓名 降序");
             // The dialog lists the sorted name first, then the other fields in field order, so
             // row 2 is 卡号; Space makes it ascending, after the name.
             form.Grid1->setCurrentCell(2, 1);
             QTest::keyClick(form.Grid1, Qt::Key_Space);
             form.OkBtn1->click();
           }},
           [&] { preview.Commands().SortClick(); });
  // OK replaces the title sort: the preview clears its own sort text and the header shows only the
  // caption.
  EXPECT_EQ(set.Sort(), "Name DESC,CardNo ASC");
  EXPECT_EQ(preview.SortText(), "");
  EXPECT_EQ(preview.DataSource()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            "会员姓名");
}

TEST_F(GridDialogsTest, SortAndFilterNeedAnOpenDataSet) {
  TDataSet closed;
  TqdDBGrid preview;
  preview.SetDataSet(&closed);
  // Both commands run against the closed set, and each answers with the same prompt instead of a
  // dialog.
  RunModal({}, [&] {
    preview.Commands().SortClick();
    preview.FilterClick();
  });
  EXPECT_EQ(messages->Texts(), QStringList({"\r\n系统提示: 请先打开数据再操作!\t",
                                            "\r\n系统提示: 请先打开数据再操作!\t"}));
}

TEST_F(GridDialogsTest, FilterDialogMatchesTheKeywordAsTyped) {
  TqdDBGrid preview;
  preview.SetDataSet(&set);
  struct Case {
    QString keyword;
    int rows;
  };
  // Keywords match literally as substrings. "'" finds only O'Brien, % and _ find nothing, 会员1
  // finds 会员1 and 会员10, and an empty keyword keeps all ten rows.
  const Case cases[] = {{"O'B", 1}, {"'", 1}, {"%", 0}, {"_", 0}, {"会员1", 2}, {"", 10}};
  for (const Case& c : cases) {
    RunModal({[&c](QDialog& dialog) {
               auto& form = Form<TFltrDlgFrm>(dialog);
               EXPECT_EQ(form.windowTitle(), "过滤");
               ASSERT_EQ(form.lstField1->count(), 3);  // the visible text fields
               EXPECT_EQ(form.lstField1->item(1)->text(), "会员姓名");
               form.lstField1->setFocus();
               form.lstField1->setCurrentRow(1);
               // Enter on the field list goes to the keyword page with the focus in the keyword
               // box, and Enter there applies the filter.
               QTest::keyClick(form.lstField1, Qt::Key_Return);
               ASSERT_EQ(form.Pages1->currentIndex(), 1);
               EXPECT_EQ(QApplication::focusWidget(), form.edtKeyword2);
               TypeText(form.edtKeyword2, c.keyword);
               QTest::keyClick(form.edtKeyword2, Qt::Key_Return);
             }},
             [&] { preview.FilterClick(); });
    // The set counts as filtered even when the keyword is empty.
    EXPECT_TRUE(set.Filtered());
    EXPECT_EQ(set.RecordCount(), c.rows) << c.keyword.toStdString();
  }
  EXPECT_TRUE(messages->Boxes.isEmpty());

  // The first field starts chosen; a double click picks another.
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TFltrDlgFrm>(dialog);
             EXPECT_EQ(form.lstField1->currentRow(), 0);
             EXPECT_TRUE(form.btnNext1->isEnabled());
             const QRect mobile = form.lstField1->visualItemRect(form.lstField1->item(2));
             // Item 2 is the mobile field; a double click on it moves to the keyword page, as
             // Enter does.
             QTest::mouseDClick(form.lstField1->viewport(), Qt::LeftButton, {}, mobile.center());
             EXPECT_EQ(form.Pages1->currentIndex(), 1);
             TypeText(form.edtKeyword2, "13800007");
             form.btnOk2->click();
           }},
           [&] { preview.FilterClick(); });
  // The filter wraps the keyword in % for a contains match. Only 138000007 holds 13800007; row
  // 10's 138000010 does not.
  EXPECT_EQ(set.Filter(), "Mobile like '%13800007%'");
  EXPECT_EQ(set.RecordCount(), 1);
}

TEST_F(GridDialogsTest, BatchUpdateChangesTheSelectedRowsAndComesBack) {
  TqdDBGrid preview;
  preview.SetDataSet(&set);
  // Mobile is made read-only, so the dialog leaves it out of the fields offered.
  set.FieldByName("Mobile")->SetReadOnly(true);
  QHeaderView* header = preview.horizontalHeader();
  // Logical section 3 is 积分. Moving it to visual position 0 shows that the dialog follows the
  // displayed column order.
  header->moveSection(header->visualIndex(3), 0);  // 积分 first
  set.SetRecNo(5);
  QItemSelectionModel* selection = preview.selectionModel();
  selection->clearSelection();
  // Rows 6, 1 and 3 are selected out of order, and the batch visits them as records 2, 4 and 7:
  // ascending and one-based.
  for (const int row : {6, 1, 3})
    selection->select(preview.DataSource()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QList<int> visited;
  // BatchProc runs once per changed record and records which record was current at the time.
  preview.Commands().BatchProc = [&] { visited << set.RecNo(); };

  RunModal({[](QDialog& dialog) {
              auto& form = Form<TBatchUpdateFrm>(dialog);
              EXPECT_EQ(form.windowTitle(), "修改");
              // Visible fields the operator may change, in column order.
              EXPECT_EQ(form.Items(), QStringList({"积分", "卡号", "会员姓名", "备注"}));
              EXPECT_EQ(form.ItemIndex(), -1);
              EXPECT_EQ(form.Value(), "");
              form.OkBtn1->click();  // no entry chosen: the dialog stays
            },
            [](QDialog& dialog) {
              auto& form = Form<TBatchUpdateFrm>(dialog);
              // Index 0 is 积分, the first field in column order.
              form.cbbItem1->setCurrentIndex(0);
              form.edtValue1->setFocus();
              TypeText(form.edtValue1, "7");
              QTest::keyClick(form.edtValue1, Qt::Key_Return);
            }},
           [&] { preview.Commands().BatchUpdateClick(); });
  EXPECT_EQ(visited, QList<int>({2, 4, 7}));
  // The three selected rows get 7 points, and the others keep their row number times ten.
  EXPECT_EQ(Points(), QList<int>({10, 7, 30, 7, 50, 60, 7, 80, 90, 100}));
  // Afterwards record 5 is current again, and the view's zero-based row 4 with it.
  EXPECT_EQ(set.RecNo(), 5);
  EXPECT_EQ(preview.currentIndex().row(), 4);
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(GridDialogsTest, ABatchValueTheFieldCannotTakeChangesNothing) {
  TqdDBGrid preview;
  preview.SetDataSet(&set);
  preview.selectAll();
  int calls = 0;
  preview.Commands().BatchProc = [&] { ++calls; };
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TBatchUpdateFrm>(dialog);
             // Points is an integer field, so "12a" is refused before any record changes.
             form.cbbItem1->setCurrentIndex(form.Items().indexOf("积分"));
             form.SetValue("12a");
             form.OkBtn1->click();
           }},
           [&] { preview.Commands().BatchUpdateClick(); });
  // BatchProc is never called and every point stays as loaded. The message names both the value
  // and the field.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Points(), QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(messages->Texts(),
            QStringList({"\"12a\" 不能作为\"积分\"的值: 不是有效的整数, 没有修改任何记录."}));
}

TEST_F(GridDialogsTest, TheListGridChangesOnlyItsFocusedRow) {
  TqdGridcx grid;
  grid.SetDataSet(&set);
  // Record 3 is current, which is zero-based row 2.
  set.SetRecNo(3);
  int calls = 0;
  grid.Commands().BatchProc = [&] { ++calls; };
  RunModal({[](QDialog& dialog) {
             auto& form = Form<TBatchUpdateFrm>(dialog);
             form.cbbItem1->setCurrentIndex(form.Items().indexOf("会员姓名"));
             form.SetValue("王五");
             form.OkBtn1->click();
           }},
           [&] { grid.Commands().BatchUpdateClick(); });
  // Only the focused row changes: row 2 takes 王五, row 3 keeps 会员4, and BatchProc runs once.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(set.ValueAt(2, 2).toString(), "王五");
  EXPECT_EQ(set.ValueAt(3, 2).toString(), "会员4");
}

}  // namespace
