/*
 * Checks that the counter's main window lays out its grids so a cashier sees whole columns, in the
 * member list, the pick panel, the bills and their lines, and that the member summary labels stay
 * put. SetUp saves twelve members whose text fields are all long, tops up the first card and saves
 * three one-line bills on it, then shows the main window at a fixed size before any test measures
 * it. The helpers ExpectShown, ExpectNothingCut and ShownFields read column positions and widths
 * from each grid's horizontal header and compare them with the viewport and with each caption's
 * and cell's size hint. INSTANTIATE_ON_BOTH_DATABASES instantiates the tests.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>

#include "DomainFixture.h"
#include "ScriptedMessageBox.h"
#include "core/lists/Lists.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/GridFooter.h"
#include "ui/grid/QdGridcx.h"

namespace {

// The main window on a 1366 by 768 screen, over a counter's members and bills.
class MainFrmGridsTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // When IsSkipped reports true, SetUp stops here: no members are saved and no window is
    // created.
    if (IsSkipped()) return;
    const struct {
      const char* name;
      const char* cardNo;
      const char* mobile;
      int type;
    } members[] = {
        {"欧阳明华", "8800012345", "13912345678", 1}, {"张伟", "8800012346", "13800138000", 0},
        {"李娜", "8800012347", "15901234567", 1},     {"王秀英", "8800012348", "18612345678", 2},
        {"司马相如", "8800012349", "13712345678", 1}, {"刘洋", "8800012350", "13698765432", 0},
        {"陈静", "8800012351", "15012345678", 1},     {"杨帆", "8800012352", "18898765432", 1},
        {"赵丽颖", "8800012353", "13512345678", 0},   {"黄晓明", "8800012354", "13312345678", 2},
        {"周杰", "8800012355", "17712345678", 1},     {"吴敏", "8800012356", "15812345678", 1},
    };
    // Every member gets long values in each text field, so the grids' widths are tested against
    // wide content; ids collects CardId and memberIds collects MemberId, both read after Save and
    // in save order, so ids[0] is the first member's card.
    for (const auto& m : members) {
      RMember member;
      member.Name = m.name;
      member.CardNo = m.cardNo;
      member.Mobile = m.mobile;
      member.TypeId = m.type;
      member.ValidIf = true;
      member.Discount = 0.88;
      member.Grade = "金卡会员";
      member.Sex = "女";
      member.Folk = "汉族";
      member.IdCode = "110105198506152345";
      member.Company = "北京华联商厦股份有限公司朝阳分公司";
      member.Duty = "市场部经理";
      member.Address = "北京市朝阳区建国路88号SOHO现代城5号楼1201室";
      member.Remarks = "老顾客, 每周六上午来店";
      member.Handman = "收银员小王";
      member.Appdate = QDateTime(QDate(2024, 3, 15), QTime(9, 30));
      member.Invalidate = QDateTime(QDate(2027, 3, 15), QTime(0, 0));
      ASSERT_TRUE(TMemberSet::Save(member));
      ids << member.CardId;
      memberIds << member.MemberId;
    }
    // Only the first card gets money and bills; the three amounts sum to 350.4 + 1288.0 + 86.5 =
    // 1724.9, the footer total checked later.
    ASSERT_TRUE(TopUp(ids[0], 5000, 500));
    for (double amount : {350.4, 1288.0, 86.5}) {
      // The last Bill argument is the amount truncated to an int: 350.4 gives 350 and 86.5 gives
      // 86.
      RConsume bill = Bill(ids[0], amount, 0, static_cast<int>(amount));
      bill.Notes = "会员日八折, 另赠送精美礼品一份";
      RConsumedl line;
      line.CommId = 1;
      line.CommName = "进口红酒礼盒装(法国波尔多)";
      line.Price = TMoney::FromDouble(amount);
      line.Qty = 1;
      line.Discount = 1;
      line.Fund = TMoney::FromDouble(amount);
      // Each bill has exactly one line, whose price and fund both equal the bill's amount.
      bill.Lines = {line};
      ASSERT_TRUE(TConsumeSet::Save(bill));
    }
    window = std::make_unique<TmainFrm>();
    // The window state is cleared before resizing, so a maximized state cannot override the fixed
    // size set next.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1366, 738);  // the screen less the window's title bar
    window->show();
    // The tests measure only after the window is exposed, so the widths they read belong to a
    // window that has been shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    window.reset();
    DomainTest::TearDown();
  }
  TqdGridcx* GridIn(const char* panel) {
    // A widget with the object name panel must exist, since the result of the first findChild is
    // used without a check.
    return window->findChild<QWidget*>(panel)->findChild<TqdGridcx*>();
  }
  // The fields a cashier needs, with those the list shows of the money figures.
  static QStringList MemberColumns(const TDataSet* members) {
    QStringList names = {"CardNo", "Name", "Mobile", "TypeName"};
    // Balance and Consume are checked only where the data set marks them visible, so the expected
    // set follows the money columns the list is configured to show.
    for (const char* money : {"Balance", "Consume"})
      if (members->FindField(money)->Visible()) names << money;
    return names;
  }
  // Each named column lies wholly inside the grid's viewport, wide enough for its values.
  static void ExpectShown(TqdGridcx* grid, const QStringList& fields) {
    // Pending events are processed first so that deferred layout and column sizing are applied
    // before anything is measured.
    QCoreApplication::processEvents();
    const QTableView* view = grid->View();
    const QHeaderView* header = view->horizontalHeader();
    ASSERT_GT(grid->RowCount(), 0);
    for (const QString& name : fields) {
      const int column = grid->DataSource()->ColumnOf(name);
      ASSERT_GE(column, 0) << name.toStdString();
      EXPECT_FALSE(view->isColumnHidden(column)) << name.toStdString();
      // The position is relative to the viewport: a column scrolled off to the left is negative,
      // and one ending past the right edge fails the next check, e.g. left 800 plus width 120 in a
      // 900-wide viewport.
      const int left = header->sectionViewportPosition(column);
      EXPECT_GE(left, 0) << name.toStdString();
      EXPECT_LE(left + header->sectionSize(column), view->viewport()->width())
          << name.toStdString();
      // Each row's size hint must fit inside the section, so no value in that column is drawn cut.
      for (int row = 0; row < grid->RowCount(); ++row)
        EXPECT_GE(header->sectionSize(column),
                  view->sizeHintForIndex(grid->DataSource()->index(row, column)).width())
            << name.toStdString() << " row " << row;
    }
  }

  // No visible column is narrower than its caption or any of its values.
  static void ExpectNothingCut(TqdGridcx* grid) {
    QCoreApplication::processEvents();
    const QTableView* view = grid->View();
    const QHeaderView* header = view->horizontalHeader();
    // Unlike ExpectShown, columns need not lie inside the viewport here; in a grid that scrolls
    // only the widths are held.
    for (int column = 0; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      // The caption's needed width comes from the style, with the header's own font and palette
      // copied in by initFrom, as the header would size that section.
      QStyleOptionHeader option;
      option.initFrom(header);
      option.section = column;
      option.text =
          grid->DataSource()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      const QString& caption = option.text;
      EXPECT_GE(header->sectionSize(column),
                header->style()
                    ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                    .width())
          << caption.toStdString();
      for (int row = 0; row < grid->RowCount(); ++row)
        EXPECT_GE(header->sectionSize(column),
                  view->sizeHintForIndex(grid->DataSource()->index(row, column)).width())
            << caption.toStdString() << " row " << row;
    }
  }

  // Names of the columns not hidden, in model order, so a test can check every visible column
  // without listing them.
  static QStringList ShownFields(TqdGridcx* grid) {
    QStringList names;
    for (int column = 0; column < grid->DataSource()->columnCount(); ++column)
      if (!grid->View()->isColumnHidden(column)) names << grid->DataSource()->FieldNameOf(column);
    return names;
  }

  std::unique_ptr<TmainFrm> window;
  QList<int> ids;
  QList<int> memberIds;
};

TEST_P(MainFrmGridsTest, MemberListShowsTheColumnsACashierNeeds) {
  window->ShowMemberPanel();
  TqdGridcx* grid = GridIn("pnlMemberList1");
  // All twelve members saved in SetUp must be listed.
  EXPECT_EQ(grid->RowCount(), 12);
  ExpectShown(grid, MemberColumns(window->MemberList()->DataSet()));
}

TEST_P(MainFrmGridsTest, PickPanelTellsMembersApart) {
  window->btnBrowse1Click();
  ASSERT_TRUE(window->pnlMemberPick1->isVisible());
  // The pick panel's grid is held to the same column set as the member list.
  ExpectShown(window->PickGrid(), MemberColumns(window->PickList()->DataSet()));
}

TEST_P(MainFrmGridsTest, BillListShowsTheAmountAndItsSum) {
  // The message script lives for the whole test; the last check expects that no box was shown at
  // all.
  TMessageScript messages;
  window->edtMemberPickKey1->setText("8800012345");
  window->btnMemberSearch1Click();
  TqdGridcx* bills = GridIn("pnlConsumeGrid1");
  ASSERT_EQ(bills->RowCount(), 3);
  ExpectShown(bills, {"Biztime", "Shldfund"});
  // The first footer sum must lie within the part of the footer under the viewport: the viewport's
  // origin is mapped through global coordinates into footer coordinates and paired with the
  // viewport's width.
  const QRect sum = bills->Footer()->SumRect(0);
  const QWidget* viewport = bills->View()->viewport();
  const QRect shown(bills->Footer()->mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))),
                    QSize(viewport->width(), bills->Footer()->height()));
  EXPECT_GE(sum.left(), shown.left());
  EXPECT_LE(sum.right(), shown.right());
  // 1724.9 is the sum of the three bills saved on this card in SetUp.
  EXPECT_DOUBLE_EQ(bills->Footer()->SumText(0).toDouble(), 1724.9);

  window->ShowBillLines(true);
  ExpectShown(GridIn("pnlConsumedlGrid1"), {"CommNameCalc", "Price", "Qty", "Fund"});
  // The next bill's larger amounts are not cut either.
  window->BillList()->DataSet()->SetRecNo(2);
  // The check repeats after the record change, so the lines grid's widths must follow the newly
  // shown bill's line.
  ExpectShown(GridIn("pnlConsumedlGrid1"), {"CommNameCalc", "Price", "Qty", "Fund"});
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_P(MainFrmGridsTest, BillsAndLinesShareTheWidthByTheirColumnsAtBothWindowSizes) {
  TMessageScript messages;
  window->edtMemberPickKey1->setText("8800012345");
  window->btnMemberSearch1Click();
  window->ShowBillLines(true);
  TqdGridcx* bills = GridIn("pnlConsumeGrid1");
  TqdGridcx* lines = GridIn("pnlConsumedlGrid1");
  // On the whole screen both grids show every column whole, side by side.
  ExpectShown(bills, ShownFields(bills));
  ExpectShown(lines, ShownFields(lines));
  // In the restored window they scroll, but no column is cut.
  window->resize(905, 512);
  QCoreApplication::processEvents();
  ExpectNothingCut(bills);
  ExpectNothingCut(lines);
  const int billShare = bills->width();
  // Each grid must keep more than a quarter of the window's width, e.g. more than 905 / 4 = 226
  // pixels.
  EXPECT_GT(billShare, window->width() / 4);
  EXPECT_GT(lines->width(), window->width() / 4);
  // Once the operator divides the room, the division stands.
  auto* splitter = window->findChild<QSplitter*>();
  splitter->setSizes({200, splitter->width() - 200});
  // setSizes alone does not emit splitterMoved, so the signal is emitted by hand for the window to
  // take the sizes as the operator's choice.
  emit splitter->splitterMoved(200, 1);
  window->resize(1000, 600);
  QCoreApplication::processEvents();
  // After the resize to 1000 by 600, the first pane may differ from 200 by at most 60 pixels.
  EXPECT_NEAR(splitter->sizes().first(), 200, 60);
}

TEST_P(MainFrmGridsTest, LongNameKeepsTheSummaryInPlace) {
  TMessageScript messages;
  window->edtMemberPickKey1->setText("8800012346");
  window->btnMemberSearch1Click();
  QCoreApplication::processEvents();
  // The geometry is taken after the first search, so the comparison is against the summary as laid
  // out for the short name.
  const QRect typeBefore = window->txtCardtype1->geometry();
  RMember member;
  // memberIds[1] is the second member saved, whose card number is the key searched above.
  ASSERT_TRUE(TMemberSet::LoadById(memberIds[1], member));
  member.Name =
      "爱新觉罗·玄烨康熙皇帝大清圣祖仁皇帝合符天道文武睿哲恭俭宽裕";  // as long as a name may be
  ASSERT_TRUE(TMemberSet::Save(member));
  window->btnMemberSearch1Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->txtMemberName1->text(), member.Name);
  // The label holds the full name but draws it elided, which is what keeps the card-type label
  // from moving.
  EXPECT_TRUE(window->txtMemberName1->IsElided());
  EXPECT_EQ(window->txtCardtype1->geometry(), typeBefore);
}

INSTANTIATE_ON_BOTH_DATABASES(MainFrmGridsTest);

}  // namespace
