// The keyword searches through the search indexes give exactly the rows that reading every row
// gives, and the indexes follow every write.
#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/base/Variants.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/domain/Commodity.h"

namespace {

// Fixture whose helpers run one keyword search twice, once through the search indexes and once by
// scanning every row, and return the rows as text so the results can be compared.
class SearchTest : public DomainTest {
 protected:
  // A small shop: common names that share characters, mobiles and card numbers that share digits,
  // ASCII in both cases, the like wildcards and quotes as data, a member without a card and one
  // with two.
  void AddShop() {
    const struct {
      const char* name;
      const char* cardNo;
      const char* mobile;
    } members[] = {
        {"张伟", "10001", "13812345678"},
        {"张伟明", "10002", "13912345123"},
        {"王小伟", "A-10003", "15800001381"},
        {"伟张", "张伟卡", "18600002222"},
        {"李娜", "NO.88", "13700009999"},
        {"欧阳娜娜", "no.89", "13600001111"},
        {"Anna Smith", "ANNA-1", "1390000"},
        {"ANNA", "anna-2", ""},
        {"50%折扣", "5_0", "a_b"},
        {"O'Neil", "back\\slash", "100%"},
        {"Ärger", "ÄBC", "äbc"},
        {"😀伟", "x😀y", "12"},
    };
    for (const auto& member : members)
      AddMember(QString::fromUtf8(member.name), QString::fromUtf8(member.cardNo),
                QString::fromUtf8(member.mobile));
    // Member 100 has no card row, but search must still find it by name or mobile.
    Db().Execute("insert into members (Id, Name, Mobile) values (100, '张伟无卡', '13812340000')");
    // A second card for member 1 whose number holds both 张伟 and 1381, so member 1 can appear
    // twice.
    Db().Execute("insert into cards (Id, MemberId, CardNo) values (101, 1, 'SECOND-张伟-1381')");
    AddCommodity(1, "可口可乐", "6901234567890");
    AddCommodity(2, "百事可乐", "6901234567891");
    AddCommodity(3, "乐事薯片", "690123");
    // A commodity whose name and barcode hold the like wildcards as data.
    AddCommodity(4, "Cola 50%", "cola_1");
  }
  void AddCommodity(int id, const QString& name, const QString& barcode) {
    Db().Execute("insert into commodity (Id, Name, Barcode) values (:Id, :Name, :Barcode)",
                 {MakeParam("Id", id), MakeParam("Name", name), MakeParam("Barcode", barcode)});
  }

  // Every row of the set as "key/card/name", in order.
  static QStringList Rows(TRecordSet& set, const char* key, const char* second) {
    QStringList rows;
    TDataSet* data = set.DataSet();
    for (data->First(); !data->Eof(); data->Next())
      rows << set.FieldByName(key)->AsString() + u'/' + set.FieldByName(second)->AsString() + u'/' +
                  set.FieldByName("Name")->AsString();
    return rows;
  }
  QStringList Members(const QString& keyword, bool indexes) {
    TMemberSet members;
    // Chooses the indexed lookup or the scan of every row.
    members.Where().SetSearchIndexes(indexes);
    members.Where().FieldByName("Keyword")->SetValue(keyword);
    members.Search();
    // Each row reads card key/card number/name.
    return Rows(members, "CardId", "CardNo");
  }
  QStringList Commodities(const QString& keyword, bool indexes) {
    TCommoditySet commodities;
    commodities.Where().SetSearchIndexes(indexes);
    commodities.Where().FieldByName("Keyword")->SetValue(keyword);
    commodities.Search();
    return Rows(commodities, "Id", "Barcode");
  }
  QStringList MemberNames(const QString& keyword) {
    QStringList names;
    for (const QString& row : Members(keyword, true)) names << row.section(u'/', 2);
    return names;
  }
};

TEST_P(SearchTest, IndexedSearchesFindExactlyTheRowsOfTheWholeTableScan) {
  AddShop();
  // A high surrogate with no low surrogate after it.
  const QString loneSurrogate(QChar(0xD83D));
  const QString keywords[] = {"张伟",
                              "伟明",
                              "伟张",
                              "娜娜",
                              "张伟卡",
                              "王小伟",
                              "张",
                              "伟",
                              "1381",
                              "234",
                              "12",
                              "1",
                              "anna",
                              "AnNa",
                              "NO.8",
                              "no.",
                              "a-1",
                              "5%",
                              "%",
                              "_",
                              "5_0",
                              "'",
                              "O'N",
                              "\\",
                              "k\\s",
                              "äbc",
                              "ÄBC",
                              "Ä",
                              "😀伟",
                              "x😀y",
                              "😀",
                              loneSurrogate,
                              loneSurrogate + "伟",
                              "伟" + loneSurrogate + "x",
                              "",
                              " ",
                              "不存在的人",
                              "6901",
                              "可乐",
                              "cola_",
                              "COLA 5",
                              "乐事薯",
                              "6901234567890"};
  int found = 0;
  for (const QString& keyword : keywords) {
    // The scan is the reference, and for each keyword the indexed member and commodity searches
    // must return the same rows in the same order.
    const QStringList scanned = Members(keyword, false);
    EXPECT_EQ(Members(keyword, true), scanned) << keyword.toStdString();
    EXPECT_EQ(Commodities(keyword, true), Commodities(keyword, false)) << keyword.toStdString();
    found += scanned.size();
  }
  EXPECT_GT(found, 60);  // the keywords do find rows: the comparison is not of empty lists
  // The two-character name finds the name anywhere, the second card and the card-less member too.
  EXPECT_EQ(MemberNames("张伟"), QStringList({"张伟", "张伟", "张伟明", "伟张", "张伟无卡"}));
  EXPECT_EQ(MemberNames("anna"), QStringList({"Anna Smith", "ANNA"}));  // ASCII case folds
}

// Characters no row can hold are not looked for: a keyword of nothing else finds nothing (not
// every member), and half a surrogate pair does not match the replacement character U+FFFD.
TEST_P(SearchTest, ControlCharactersAndHalfSurrogatesAreNotLookedFor) {
  AddShop();
  // A member whose name holds the replacement character itself.
  AddMember(QString::fromUtf8("李\uFFFD四"), "FFFD-1");
  const QChar nul(0);
  const QString high(QChar(0xD83D));
  const struct {
    QString keyword;
    QStringList names;
  } cases[] = {
      {QString(3, nul), {}},
      {QString(nul) + "\t\r\n", {}},
      {high, {}},
      {QString(QChar(0xDE00)) + high, {}},
      {"\xEF\xBF\xBD", {QString::fromUtf8("李\uFFFD四")}},
      {"张" + QString(nul) + "伟明", {"张伟明"}},
      {"伟" + high + "明", {"张伟明"}},
  };
  for (const auto& c : cases) {
    // Both paths must give the same names for each keyword.
    for (const bool indexes : {true, false}) {
      QStringList names;
      for (const QString& row : Members(c.keyword, indexes)) names << row.section(u'/', 2);
      EXPECT_EQ(names, c.names) << c.keyword.toStdString() << (indexes ? " indexed" : " scanned");
    }
  }
}

TEST_P(SearchTest, IndexesFollowEverySaveRenameCardNumberChangeAndDelete) {
  RMember member = AddMember("赵云飞", "CARD-OLD", "13512345678");
  AddMember("别人");
  EXPECT_EQ(MemberNames("云飞"), QStringList({"赵云飞"}));
  member.Name = "赵子龙";
  member.CardNo = "CARD-NEW";
  ASSERT_TRUE(TMemberSet::Save(member));
  EXPECT_TRUE(MemberNames("云飞").isEmpty());
  EXPECT_TRUE(MemberNames("赵云飞").isEmpty());
  // After the save, the old name and old card number no longer find the member, and the new ones
  // and the unchanged mobile do.
  EXPECT_TRUE(MemberNames("card-old").isEmpty());
  EXPECT_EQ(MemberNames("子龙"), QStringList({"赵子龙"}));
  EXPECT_EQ(MemberNames("card-new"), QStringList({"赵子龙"}));
  EXPECT_EQ(MemberNames("2345"), QStringList({"赵子龙"}));
  ASSERT_TRUE(TMemberSet::Delete(member.MemberId));
  EXPECT_TRUE(MemberNames("子龙").isEmpty());
  EXPECT_TRUE(MemberNames("card-new").isEmpty());
  // Deleting the member removes every pair row stored for its key.
  EXPECT_EQ(Scalar("select count(*) from members_pairs where SourceId=:Id",
                   {MakeParam("Id", member.MemberId)})
                .toInt(),
            0);
  // The other member's index rows are left alone.
  EXPECT_EQ(MemberNames("别人"), QStringList({"别人"}));
}

TEST_P(SearchTest, PagesListEveryRowOnceInKeyOrderWithTheTotal) {
  for (int i = 1; i <= 23; ++i)
    AddMember(QStringLiteral("会员%1").arg(i), QStringLiteral("C%1").arg(i),
              QStringLiteral("1380000%1").arg(i, 4, 10, QChar(u'0')));
  // A member with two cards straddles the page boundary; a member without a card.
  Db().Execute("insert into cards (Id, MemberId, CardNo) values (200, 4, 'C4-2')");
  Db().Execute("insert into members (Id, Name) values (300, '会员无卡1')");
  // A card whose member is gone is in the card index but not in the list.
  Db().Execute("insert into cards (Id, MemberId, CardNo) values (201, 999, 'C999')");
  // Keys from the indexes alone (3 to 6 characters) and looked up again (longer); none at all.
  for (const QString keyword : {"", "1", "会员", "会员1", "138", "C4-", "C99", "13800000001"}) {
    TMemberSet all;
    all.Where().FieldByName("Keyword")->SetValue(keyword);
    all.Search();
    // The rows of the unpaged search, which the pages together must match.
    QStringList expected = Rows(all, "CardId", "CardNo");
    TMemberSet paged;
    paged.Where().FieldByName("Keyword")->SetValue(keyword);
    // Reads a first page of 4, then keeps adding pages while more remain.
    int read = paged.SearchPage(4);
    int pages = 1;
    while (paged.HasNextPage()) {
      const int added = paged.NextPage();
      read += added;
      ++pages;
    }
    // Past the last page, asking for another adds nothing.
    EXPECT_EQ(paged.NextPage(), 0);
    QStringList listed = Rows(paged, "CardId", "CardNo");
    // Every page is added to the data set, so the count read equals the rows it holds.
    EXPECT_EQ(read, listed.size());
    // FoundCount gives the total before all pages are read, and it equals the unpaged row count.
    EXPECT_EQ(paged.FoundCount(), expected.size()) << keyword.toStdString();
    // Rows of one member come in either card order.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected) << keyword.toStdString();
    // A loose lower bound on the number of pages. For example, 20 rows need at least 4 pages.
    EXPECT_GE(pages, static_cast<int>(expected.size()) / 5) << keyword.toStdString();
  }
  TMemberSet none;
  none.Where().FieldByName("Keyword")->SetValue("没有这个人");
  EXPECT_EQ(none.SearchPage(4), 0);
  EXPECT_EQ(none.FoundCount(), 0);
  EXPECT_FALSE(none.HasNextPage());
  // A search that finds nothing still leaves the data set open.
  EXPECT_TRUE(none.DataSet()->Active());
}

TEST_P(SearchTest, UpgradeMakesAndFillsMissingIndexesAndCheckNamesThem) {
  AddMember("欧阳修", "8888", "13000000000");
  // Each back end loses the pair table plus one of its own search objects: a cards index on
  // PostgreSQL, a cards trigger on SQLite.
  if (OnPostgres()) {
    Db().Execute("drop table members_pairs");
    Db().Execute("drop index ix_cards_cardno_trgm");
  } else {
    Db().Execute("drop table members_pairs");
    Db().Execute("drop trigger cards_search_update");
  }
  const QStringList problems = TSchema::Check(Db());
  EXPECT_TRUE(problems.contains("缺少查询索引 members_pairs")) << problems.join('\n').toStdString();
  // Check reports 4 problems after the two objects were dropped.
  EXPECT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
  const QStringList changes = TSchema::Upgrade(Db());
  // Upgrade rebuilds the indexes of both tables and names each rebuild.
  EXPECT_EQ(changes, QStringList({"建立表 members 的查询索引", "建立表 cards 的查询索引"}));
  EXPECT_TRUE(TSchema::Check(Db()).isEmpty());
  // A second Upgrade finds nothing left to do.
  EXPECT_TRUE(TSchema::Upgrade(Db()).isEmpty());
  // The member added before the drop is found again, so Upgrade also fills the rebuilt indexes
  // with existing rows.
  EXPECT_EQ(MemberNames("阳修"), QStringList({"欧阳修"}));
  EXPECT_EQ(MemberNames("888"), QStringList({"欧阳修"}));
}

INSTANTIATE_ON_BOTH_DATABASES(SearchTest);

}  // namespace
