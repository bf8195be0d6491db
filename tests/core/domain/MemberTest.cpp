/*
 * Checks the member store on both database back ends through the DomainTest helpers. A new member
 * and its card take one shared next key, and updates and deletes depend on the card row. Deleting
 * keeps bill history, and the card totals follow top-ups, bills and redemptions. A recompute that
 * fails raises and leaves the card unchanged, and keyword search matches what was typed literally.
 * A plain test at the end builds where clauses directly and checks their text, the order of the
 * conditions, and which values are bound as parameters.
 */
#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/base/Errors.h"
#include "core/domain/Gift.h"

namespace {

class MemberTest : public DomainTest {};

TEST_P(MemberTest, NewMemberAndCardShareTheNextKey) {
  RMember first = AddMember("张三", "A001");
  EXPECT_EQ(first.MemberId, 1);
  EXPECT_EQ(first.CardId, 1);
  RMember second = AddMember("李四", "A002");
  EXPECT_EQ(second.MemberId, 2);
  EXPECT_EQ(second.CardId, 2);
  // Each member row must have a card row with the same Id whose MemberId points back to it, so two
  // members give a count of 2.
  EXPECT_EQ(Scalar("select count(*) from members m join cards c on c.Id=m.Id and c.MemberId=m.Id")
                .toInt(),
            2);

  RMember loaded;
  ASSERT_TRUE(TMemberSet::LoadById(2, loaded));
  EXPECT_EQ(loaded.Name, "李四");
  // A new member gets the stored-value card type name without one being set.
  EXPECT_EQ(loaded.TypeName, "储值卡");
  EXPECT_FALSE(loaded.Appdate.has_value());
  // A new card's totals are 0, not unknown: the lists show 0.00 until the first top-up.
  EXPECT_TOTALS(second.CardId, 0, 0, 0);
  // No card is left with a null balance, including cards added before this member.
  EXPECT_EQ(Scalar("select count(*) from cards where Balance is null").toInt(), 0);
  // A miss returns false and resets the record: it still held member 2 before, and now holds key 0
  // and an empty name.
  EXPECT_FALSE(TMemberSet::LoadById(9, loaded));
  EXPECT_EQ(loaded.MemberId, 0);
  EXPECT_EQ(loaded.Name, "");
}

TEST_P(MemberTest, UpdateAndDeleteNeedTheCardRow) {
  RMember member = AddMember("张三", "A001");
  member.Mobile = "13800000000";
  member.InitFund = TMoney::FromCents(10000);
  ASSERT_TRUE(TMemberSet::Save(member));
  EXPECT_EQ(Scalar("select Mobile from members where Id=1").toString(), "13800000000");
  EXPECT_TOTALS(1, 0, 0, 0);  // the opening amount is no top-up

  // With the card row gone, Save returns false and leaves the member's mobile unchanged, and
  // Delete refuses too, so the member row stays.
  Db().Execute("delete from cards where Id=1");
  member.Mobile = "changed";
  EXPECT_FALSE(TMemberSet::Save(member));
  EXPECT_EQ(Scalar("select Mobile from members where Id=1").toString(), "13800000000");
  EXPECT_FALSE(TMemberSet::Delete(1));
  EXPECT_EQ(Count("members"), 1);
}

TEST_P(MemberTest, DeletingKeepsHistoryAndANewMemberNeverInheritsIt) {
  AddMember("张三");
  RMember withBill = AddMember("李四");
  // A bill of 30 with no cash and 3 points, so key 2 now has history.
  RConsume bill = Bill(withBill.CardId, 30, 0, 3);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  ASSERT_TRUE(TMemberSet::Delete(withBill.MemberId));
  EXPECT_EQ(Count("consume"), 1);  // the bill stays

  TConsumeSet bills;
  // The bill is still listed, and its member name reads empty because the member is gone.
  EXPECT_EQ(bills.Search(), 1);
  EXPECT_EQ(bills.FieldByName("MemberName")->AsString(), "");

  // Key 2 still names the bill's card, so the next member gets 3.
  RMember next = AddMember("王五");
  EXPECT_EQ(next.MemberId, 3);
  EXPECT_TOTALS(3, 0, 0, 0);

  // A deleted top member without history gives its key back.
  ASSERT_TRUE(TMemberSet::Delete(3));
  // Key 3 is taken again because the member deleted just before it left no bill behind.
  EXPECT_EQ(AddMember("赵六").MemberId, 3);
}

TEST_P(MemberTest, TotalsFollowTopUpsBillsAndRedemptions) {
  const int card = AddMember("张三").CardId;
  // Card 0 and a card that was never added both return false.
  EXPECT_FALSE(TMemberSet::UpdateCardTotals(0));
  EXPECT_FALSE(TMemberSet::UpdateCardTotals(99));

  ASSERT_TRUE(TopUp(card, 100, 20));
  // A top-up of 100 and 20 gives the balance 120, with nothing spent and no points.
  EXPECT_TOTALS(card, 120, 0, 0);

  // Paid in full in cash: nothing is taken from the card.
  RConsume cash = Bill(card, 30, 30, 3);
  ASSERT_TRUE(TConsumeSet::Save(cash));
  // Balance 120, spent 30, points 3: the bill counts in the spending and points, but the card pays
  // nothing.
  EXPECT_TOTALS(card, 120, 30, 3);

  // Partly in cash: the rest comes off the card; overpaying takes nothing.
  RConsume part = Bill(card, 50, 20, 5);
  RConsume over = Bill(card, 10, 15, 1);
  ASSERT_TRUE(TConsumeSet::Save(part));
  ASSERT_TRUE(TConsumeSet::Save(over));
  // The 50 bill with 20 cash takes 30 off the card. The 10 bill with 15 cash takes nothing. That
  // leaves 120-30 = 90, spent 30+50+10 = 90, points 3+5+1 = 9.
  EXPECT_TOTALS(card, 90, 90, 9);

  RGift gift{0, "G1", "礼品", 5, 1, ""};
  ASSERT_TRUE(TGiftSet::Save(gift));
  RPresents redemption = {Redemption(card, gift.Id, 1, 5)};
  ASSERT_TRUE(TPresentSet::Save(redemption));
  // Redeeming one gift worth 5 points lowers the points from 9 to 4, and the balance and spending
  // stay as they were.
  EXPECT_TOTALS(card, 90, 90, 4);

  ASSERT_TRUE(TConsumeSet::Delete(part.Id));
  // Removing the 50 bill returns its 30 to the card (120) and its 50 to the spending (40). It also
  // takes back its 5 points, so 4-5 gives -1; points can go below zero.
  EXPECT_TOTALS(card, 120, 40, -1);
}

TEST_P(MemberTest, TotalsThatCannotBeReadRaiseAndLeaveTheCardAsItWas) {
  const int card = AddMember("张三").CardId;
  ASSERT_TRUE(TopUp(card, 100));
  RConsume bill = Bill(card, 30, 0, 3);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(card, 70, 30, 3);
  // With the bills table renamed, reading the card's bills fails inside the recompute.
  Db().Execute("alter table consume rename to consume_gone");
  EXPECT_THROW(TMemberSet::UpdateCardTotals(card), EDatabaseError);
  // The failure must not leave a transaction open on the connection.
  EXPECT_FALSE(Db().InTransaction());
  Db().Execute("alter table consume_gone rename to consume");
  // With the table back, the figures are the ones from before, so the failed recompute wrote
  // nothing to the card.
  EXPECT_TOTALS(card, 70, 30, 3);
}

TEST_P(MemberTest, SearchFindsKeywordsAsTyped) {
  AddMember("张三", "A100", "13800001111");
  AddMember("O'Neil", "B200", "");
  AddMember("李四", "50%OFF", "");
  AddMember("王五", "A1_2", "");
  AddMember("赵六", "AX12", "");
  struct Case {
    QString keyword;
    QStringList names;
  };
  // The cases show the matching. "a1" matches A100 and A1_2 without regard to case, but not AX12.
  // "%" and "_" match only themselves, and a quote is plain data. The quoted or-condition and "["
  // find nobody.
  const Case cases[] = {
      {"", {"张三", "O'Neil", "李四", "王五", "赵六"}},
      {"1111", {"张三"}},
      {"a1", {"张三", "王五"}},
      {"'", {"O'Neil"}},
      {"o'n", {"O'Neil"}},
      {"%", {"李四"}},
      {"1_", {"王五"}},
      {"' or '1'='1", {}},
      {"[", {}},
  };
  TMemberSet members;
  for (const Case& c : cases) {
    // Clearing the conditions first keeps one case's keyword from carrying into the next.
    members.Where().Clear();
    if (!c.keyword.isEmpty()) members.Where().FieldByName("Keyword")->SetValue(c.keyword);
    members.Search();
    QStringList names;
    for (members.DataSet()->First(); !members.DataSet()->Eof(); members.DataSet()->Next())
      names << members.NameFld()->AsString();
    EXPECT_EQ(names, c.names) << c.keyword.toStdString();
  }
  members.Where().Clear();
  // A key that matches no member gives 0 rows.
  members.Where().FieldByName("Id")->SetValue(-1);
  EXPECT_EQ(members.Search(), 0);
  // The data set still opens with its 34 fields when there are no rows.
  EXPECT_EQ(members.DataSet()->FieldCount(), 34);
}

INSTANTIATE_ON_BOTH_DATABASES(MemberTest);

TEST(WhereClauseTest, ConditionsJoinInFieldOrderBehindWhereWithTextsBound) {
  TScratchHome home;
  TFreshDatabase fresh(TBackend::SQLite);
  TMemberWhere members;
  // With no field set, the clause is empty text with no parameters.
  EXPECT_EQ(members.WhereClause().Text, "");
  EXPECT_TRUE(members.WhereClause().Params.isEmpty());
  members.FieldByName("Keyword")->SetValue("a and 5%");
  members.FieldByName("Id")->SetValue(5);
  // With the search indexes the keyword first narrows the members by a look-up of its own, of
  // its last six characters.
  const TWhereClause indexed = members.WhereClause();
  // The Id condition comes first, and the keyword becomes a sub-select on member keys.
  EXPECT_TRUE(indexed.Text.startsWith(" where m.Id=5 and m.Id in (select "))
      << indexed.Text.toStdString();
  ASSERT_EQ(indexed.Params.size(), 3);
  // The indexed lookup binds the last six characters of "a and 5%", quoted, as its first
  // parameter.
  EXPECT_EQ(indexed.Params[0].Value.toString(), "\"and 5%\"");
  members.SetSearchIndexes(false);
  const TWhereClause memberWhere = members.WhereClause();
  EXPECT_EQ(memberWhere.Text,
            " where m.Id=5 and (c.CardNo like :Keyword escape '!' or m.Name like :Keyword escape "
            "'!' or m.Mobile like :Keyword escape '!' or c.Id in (select l.CardId from "
            "cardlosses l where l.OldCardNo=:OldCardNo))");
  ASSERT_EQ(memberWhere.Params.size(), 2);
  EXPECT_EQ(memberWhere.Params[0].Name, "Keyword");
  // The literal % in the keyword is escaped with '!', and % is added on both sides. So "a and 5%"
  // becomes "%a and 5!%%".
  EXPECT_EQ(memberWhere.Params[0].Value.toString(), "%a and 5!%%");
  // A replaced card's old number is looked up whole, as typed.
  EXPECT_EQ(memberWhere.Params[1].Name, "OldCardNo");
  EXPECT_EQ(memberWhere.Params[1].Value.toString(), "a and 5%");

  TConsumeWhere bills;
  bills.FieldByName("Accoman")->SetValue("O'Neil");
  bills.FieldByName("Biztime2")->SetValue(QDateTime(QDate(2013, 1, 15), QTime(10, 0)));
  bills.FieldByName("MemberId")->SetValue(7);
  const TWhereClause billWhere = bills.WhereClause();
  // The upper time bound is written into the text as a date with the time of day dropped. The name
  // is bound as a parameter even though it has a quote, and the integer member key is written
  // inline.
  EXPECT_EQ(billWhere.Text,
            " where c.Biztime<='2013-01-15 00:00:00' and c.Accoman=:Accoman and b.MemberId=7");
  ASSERT_EQ(billWhere.Params.size(), 1);
  EXPECT_EQ(billWhere.Params[0].Value.toString(), "O'Neil");
}

}  // namespace
