/*
 * Tests the text form of a grid's column layout, how it is stored per layout key, and how
 * side-by-side grids share width. TGridLayout::Text writes one "Field=VisibleWidth" line per
 * field, and Apply reads such text back onto a column list, moving, hiding and resizing the
 * columns it names. The database fixture saves layouts through TLayoutStore into the syscols row
 * whose F02 is the key. TqdGridcx::CreateWithLayout and TqdDBGrid read that row when they are
 * built, and both grids check a right before saving. The last test checks how ShareByWanted splits
 * room between grids.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QWidget>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Variants.h"
#include "core/db/DataSet.h"
#include "core/grid/GridLayout.h"
#include "core/grid/LayoutStore.h"
#include "core/grid/WidthSharing.h"
#include "core/operators/Rights.h"
#include "ui/grid/QdDBGrid.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Gives brace lists of columns a typed target, so the tests can write column lists inline where a
// QList<TGridColumn> is expected.
QList<TGridColumn> Cols(std::initializer_list<TGridColumn> columns) {
  return columns;
}

TEST(GridLayoutTest, TextHasOneLinePerFieldInColumnOrder) {
  // Each line holds the field name, "=", then "True" or "False" with the width directly after it,
  // so CardNo shown at 80 gives "CardNo=True80". Every line, the last included, ends in CRLF. A
  // field named twice is matched without regard to case and keeps the first spelling: "name" at 30
  // overwrites Name's width.
  EXPECT_EQ(TGridLayout::Text(Cols({{"CardNo", true, 80}, {"PassWd", false, 64}})),
            "CardNo=True80\r\nPassWd=False64\r\n");
  // A second column on the same field replaces the first one's value in place.
  EXPECT_EQ(TGridLayout::Text(Cols({{"Name", true, 10}, {"Id", false, 20}, {"name", true, 30}})),
            "Name=True30\r\nId=False20\r\n");
  // An empty column list gives empty text, not a lone line break.
  EXPECT_EQ(TGridLayout::Text({}), "");
  // CR, LF and CRLF each count as one break. The empty line between "c=3" and "d=4" is kept, and
  // text without a final break adds no trailing empty entry.
  EXPECT_EQ(TGridLayout::Lines("a=1\rb=2\nc=3\r\n\r\nd=4"),
            QStringList({"a=1", "b=2", "c=3", "", "d=4"}));
}

TEST(GridLayoutTest, ApplySetsVisibilityWidthAndOrder) {
  QList<TGridColumn> columns =
      Cols({{"Id", true, 50}, {"Name", true, 60}, {"CardNo", true, 70}, {"Mobile", false, 80}});
  // Each named column moves to its line's position, so the order becomes CardNo, Name, Id. Names
  // match without regard to case ("name"), and an unknown field such as Gone is skipped. Mobile,
  // which the text never names, keeps its settings and follows at the end. Only the exact word
  // "True" shows a column, so "TRUE" leaves Id hidden at width 55. Apply returns true when every
  // line parses.
  EXPECT_TRUE(
      TGridLayout::Apply("CardNo=True90\r\nname=False40\r\nId=TRUE55\r\nGone=True9\r\n", columns));
  const QList<TGridColumn> expected =
      Cols({{"CardNo", true, 90}, {"Name", false, 40}, {"Id", false, 55}, {"Mobile", false, 80}});
  ASSERT_EQ(columns.size(), expected.size());
  for (int i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].FieldName, expected[i].FieldName) << i;
    EXPECT_EQ(columns[i].Visible, expected[i].Visible) << i;  // "TRUE" is not "True"
    EXPECT_EQ(columns[i].Width, expected[i].Width) << i;
  }
}

TEST(GridLayoutTest, BadWidthStopsApplyingQuietly) {
  QList<TGridColumn> columns = Cols({{"Id", true, 10}, {"Name", true, 10}, {"CardNo", true, 10}});
  // A width that does not parse makes Apply return false without raising a message. The checks
  // below pin which columns were changed and that their order stays as it was.
  EXPECT_FALSE(TGridLayout::Apply("CardNo=False70\r\nName=Truex\r\nId=False50\r\n", columns));
  EXPECT_EQ(columns[0].FieldName, "Id");  // no reordering after the bad line
  EXPECT_FALSE(columns[0].Visible);
  EXPECT_EQ(columns[0].Width, 50);
  EXPECT_TRUE(columns[1].Visible);
  EXPECT_EQ(columns[1].Width, 10);
  EXPECT_TRUE(columns[2].Visible);
  EXPECT_EQ(columns[2].Width, 10);
}

// A member list with layout key 1003, on both databases.
class GridLayoutStoreTest : public DatabaseTest {
 protected:
  // SetUp returns early when the fixture reports the database as skipped, so members is only
  // filled when a database is available.
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    FillMembers(members);
  }
  // Id, added with false as its fourth argument, is not among the grid's columns in the tests
  // below. With withNotes set, a sixth field is added and "VIP" is appended to each row, so every
  // row has one value per field.
  static void FillMembers(TDataSet& set, bool withNotes = false) {
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "Name", "会员姓名", true, 12);
    set.AddField(TFieldType::WideString, "CardNo", "卡号", true, 16);
    set.AddField(TFieldType::WideString, "Mobile", "手机", true, 11);
    set.AddField(TFieldType::Float, "Balance", "余额");
    if (withNotes) set.AddField(TFieldType::WideString, "Notes", "备注");
    QList<TDataSet::TRow> rows = {{1, "张三", "A001", "13800000001", 10.0},
                                  {2, "李四", "B002", "13800000002", 5.5}};
    if (withNotes)
      for (auto& row : rows) row << "VIP";
    set.OpenWithRows(rows);
  }
  // Reads the raw layout text straight from column F06 of the key's syscols row, without going
  // through TLayoutStore.
  QString Stored() { return VarToStr(Scalar("select F06 from syscols where F02=1003")); }

  TMessageScript messages;
  TDataSet members;
  QWidget panel;
};

// Load reports through found whether a row exists, which lets a caller tell "no row" from "row
// with empty layout". Before any save it returns empty text with found false. A second Save
// overwrites the same row, so the count stays 1. A row inserted with only F02 returns empty text
// with found true.
TEST_P(GridLayoutStoreTest, StoreUpdatesTheOneRowOfAKey) {
  bool found = true;
  EXPECT_EQ(TLayoutStore::Load(1003, &found), "");
  EXPECT_FALSE(found);
  EXPECT_TRUE(TLayoutStore::Save(1003, "Name=True80\r\n"));
  EXPECT_TRUE(TLayoutStore::Save(1003, "Name=False80\r\n"));
  EXPECT_EQ(TLayoutStore::Load(1003, &found), "Name=False80\r\n");
  EXPECT_TRUE(found);
  EXPECT_EQ(VarToInt(Scalar("select count(*) from syscols")), 1);
  Db().Execute("insert into syscols (F02) values (1004)");
  EXPECT_EQ(TLayoutStore::Load(1004, &found), "");
  EXPECT_TRUE(found);
}

TEST_P(GridLayoutStoreTest, SavedLayoutComesBackInTheNextWindow) {
  TqdGridcx* grid = TqdGridcx::CreateWithLayout(&panel, 1003, &members, &panel);
  EXPECT_EQ(grid->Tag, 1003);
  // Without a stored layout: every visible field, in field order, as wide as its contents.
  TGridColumns& columns = grid->Columns();
  const QList<TGridColumn> fresh = columns.Columns();
  ASSERT_EQ(fresh.size(), 4);
  EXPECT_EQ(fresh[0].FieldName, "Name");
  EXPECT_EQ(fresh[3].FieldName, "Balance");
  for (int i = 0; i < fresh.size(); ++i) {
    EXPECT_TRUE(fresh[i].Visible);
    EXPECT_EQ(fresh[i].Width, columns.DefaultWidth(i));
  }
  EXPECT_GT(columns.DefaultWidth(2), columns.DefaultWidth(1));  // 11 digits against 4 characters

  // Balance's header section is dragged from visual position 3 to 0. Saving then writes the
  // header's visual order, with CardNo still listed but marked False and the untouched columns at
  // their default widths.
  columns.SetVisible(1, false);  // CardNo
  columns.SetWidth(0, 55);       // Name
  grid->View()->horizontalHeader()->moveSection(3, 0);
  grid->Commands().SaveLayoutClick();
  EXPECT_EQ(messages->Texts(), QStringList({"\r\n列样式保存成功.\t"}));
  const QString expected =
      QString("Balance=True%1\r\nName=True55\r\nCardNo=False%2\r\nMobile=True%3\r\n")
          .arg(columns.DefaultWidth(3))
          .arg(columns.DefaultWidth(1))
          .arg(columns.DefaultWidth(2));
  EXPECT_EQ(Stored(), expected);
  // Saving again for the same key still leaves a single syscols row.
  grid->Commands().SaveLayoutClick();
  EXPECT_EQ(VarToInt(Scalar("select count(*) from syscols")), 1);

  QWidget other;
  // A grid in another parent reads the saved text back unchanged. CardNo stays hidden at logical
  // index 1 even though its visual position moved.
  TqdGridcx* again = TqdGridcx::CreateWithLayout(&other, 1003, &members, &other);
  EXPECT_EQ(again->Commands().Layout(), expected);
  EXPECT_TRUE(again->View()->isColumnHidden(1));
}

TEST_P(GridLayoutStoreTest, FieldAddedAfterSavingIsHiddenInOneGridAndShownInTheOther) {
  TLayoutStore::Save(1003, "Name=True60\r\nCardNo=True70\r\nMobile=False40\r\nBalance=True50\r\n");
  TDataSet withNotes;
  FillMembers(withNotes, true);
  // Notes is a field the stored text never names. TqdGridcx hides it, while the TqdDBGrid below
  // shows it; both hide Mobile and give Name the stored width of 60.
  TqdGridcx* grid = TqdGridcx::CreateWithLayout(&panel, 1003, &withNotes, &panel);
  EXPECT_TRUE(grid->View()->isColumnHidden(4));  // Notes
  EXPECT_TRUE(grid->View()->isColumnHidden(2));  // Mobile, as stored

  TqdDBGrid preview;
  preview.SetDataSet(&withNotes);
  // The preview grid gets its layout through SetLayoutId after SetDataSet, not at construction.
  preview.SetLayoutId(1003);
  EXPECT_FALSE(preview.isColumnHidden(4));
  EXPECT_TRUE(preview.isColumnHidden(2));
  EXPECT_EQ(preview.Columns().Width(0), 60);
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_P(GridLayoutStoreTest, StoredWidthsAreNotFittedToTheRowsThatComeLater) {
  TLayoutStore::Save(1003, "Name=True30\r\nCardNo=True30\r\nMobile=True30\r\nBalance=True30\r\n");
  TDataSet later;
  FillMembers(later);
  later.Close();
  // The grid is built while the set is closed, and rows arrive only afterwards. With a stored
  // layout the columns do not fit their contents, and SetPreferredOrder does not change the
  // applied order: Layout still returns the stored text exactly.
  TqdGridcx* grid = TqdGridcx::CreateWithLayout(&panel, 1003, &later, &panel);
  grid->Columns().SetPreferredOrder({"Balance"});
  later.OpenWithRows({{1, "欧阳明华", "VIP-20240001", "13912345678", 1.0}});
  EXPECT_FALSE(grid->Columns().FitsContents());
  EXPECT_EQ(grid->Commands().Layout(),
            "Name=True30\r\nCardNo=True30\r\nMobile=True30\r\nBalance=True30\r\n");
}

TEST_P(GridLayoutStoreTest, MalformedStoredLayoutIsAppliedUpToTheBadLine) {
  TLayoutStore::Save(1003, "Name=True60\r\nCardNo=Truewide\r\nMobile=True40\r\n");
  TqdGridcx* grid = TqdGridcx::CreateWithLayout(&panel, 1003, &members, &panel);
  // Name's line, before the bad width, is applied: width 60 and shown. No error box appears for
  // the malformed text.
  EXPECT_EQ(grid->Columns().Width(0), 60);
  EXPECT_FALSE(grid->View()->isColumnHidden(0));
  EXPECT_TRUE(grid->View()->isColumnHidden(1));  // CardNo and all later columns stay unapplied
  EXPECT_TRUE(grid->View()->isColumnHidden(2));
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_P(GridLayoutStoreTest, SavingTheLayoutNeedsTheRight) {
  QList<int> asked;
  // The right check is replaced by a lambda that records each right asked for and refuses it. The
  // previous check is restored before the assertions, so later tests use it again. Each grid kind
  // asks once for right 10006 on SaveLayoutClick, shows no box and writes no row.
  const TRightCheck previous = InstallRightCheck([&asked](int right) {
    asked << right;
    return false;
  });
  TqdGridcx* grid = TqdGridcx::CreateWithLayout(&panel, 1003, &members, &panel);
  grid->Commands().SaveLayoutClick();
  TqdDBGrid preview;
  preview.Tag = 1003;
  preview.Commands().SaveLayoutClick();
  InstallRightCheck(previous);
  EXPECT_EQ(asked, QList<int>({10006, 10006}));
  EXPECT_TRUE(messages->Boxes.isEmpty());
  EXPECT_EQ(VarToInt(Scalar("select count(*) from syscols")), 0);
}

// Runs every TEST_P of the fixture once per database.
INSTANTIATE_ON_BOTH_DATABASES(GridLayoutStoreTest);

}  // namespace

TEST(WidthSharingTest, SideBySideGridsShareTheRoomByWhatTheyNeed) {
  const struct {
    QList<int> wanted;
    int room;
    QList<int> expected;
  } cases[] = {
      {{300, 500}, 1200, {450, 750}},  // both fit: each gets its need and more
      {{300, 500}, 800, {300, 500}},   // exactly
      {{400, 400}, 600, {300, 300}},   // too little: both cut alike
      {{100, 200}, 301, {100, 201}},   // rounding goes to the last
      {{0, 0}, 500, {250, 250}},       // nothing measured yet: halves
      {{300, 500}, -5, {0, 0}},        // no room at all
  };
  // When there is enough room, each grid gets room times its want divided by the sum of wants:
  // 1200·300/800 = 450. A shortage is split the same way, so 400 and 400 of 600 gives 300 each.
  // The remainder of the integer division goes to the last grid (301 gives 100 and 201). Zero
  // wants split the room evenly, and negative room gives zeros.
  for (const auto& c : cases) EXPECT_EQ(ShareByWanted(c.wanted, c.room), c.expected) << c.room;
}
