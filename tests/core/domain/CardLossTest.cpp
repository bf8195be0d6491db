#include <gtest/gtest.h>

#include <functional>

#include "DomainFixture.h"
#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/maintenance/CardCheck.h"

namespace {

// Two members: 张三 on card A001 with a top-up, a bill and a redemption behind it, 李四 on B002.
class CardLossTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    At(10, 30);
    Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (1, '水杯', 5, 100)");
    lost = AddMember("张三", "A001", "13800001111").CardId;
    other = AddMember("李四", "B002").CardId;
    ASSERT_TRUE(TopUp(lost, 100, 20));
    RConsume bill = Bill(lost, 30.5, 0, 30);
    ASSERT_TRUE(TConsumeSet::Save(bill));
    RPresents presents = {Redemption(lost, 1, 1, 5)};
    ASSERT_TRUE(TPresentSet::Save(presents));
  }
  void TearDown() override {
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  static void At(int hour, int minute) {
    TClock::Fix(QDateTime(QDate(2026, 12, 1), QTime(hour, minute)));
  }

  // Every row of the tables a card command or a refused use could touch, as text.
  QStringList Rows() {
    QStringList rows;
    for (const char* sql :
         {"select Id, MemberId, CardNo, Balance, Consume, Score from cards order by Id",
          "select Id, CardId, OldCardNo, NewCardNo, LostTime, LostBy, ReplaceTime, ReplacedBy, "
          "Remarks from cardlosses order by Id",
          "select Id, CardId, Charfund from charges order by Id",
          "select Id, CardId, Shldfund from consume order by Id",
          "select dlId, MastId from consumedl order by dlId",
          "select Id, CardId, GiftId, [Point] from presents order by Id",
          "select Id, Stock from gifts order by Id"}) {
      TRecordSet set;
      set.OpenSql(sql);
      set.DataSet()->ForEachRow([&] {
        QStringList values;
        for (int i = 0; i < set.DataSet()->FieldCount(); ++i)
          values << set.DataSet()->Field(i)->AsString();
        rows << values.join(u'|');
      });
    }
    return rows;
  }

  // The members the member list finds for the keyword, as "card number: loss note".
  QStringList Found(const QString& keyword, bool indexes = true) {
    TMemberSet set;
    set.Where().FieldByName("Keyword")->SetValue(keyword);
    set.Where().SetSearchIndexes(indexes);
    set.SearchPage();
    QStringList found;
    set.DataSet()->ForEachRow([&] {
      found << set.FieldByName("CardNo")->AsString() + ": " +
                   set.FieldByName("LossNote")->AsString();
    });
    return found;
  }

  QString LostText() const { return "卡号 A001 已挂失(2026-12-01 10:30, 王店长),不能使用."; }

  int lost = 0;
  int other = 0;
};

// A lost card is refused by every store that uses a card, with when and by whom it was reported,
// and nothing is written.
TEST_P(CardLossTest, LostCardIsRefusedForBillsTopUpsAndRedemptions) {
  ASSERT_TRUE(TCardLoss::ReportLost(lost, "王店长", "顾客电话挂失"));
  EXPECT_EQ(TCardLoss::UseRefusal(lost), LostText());
  EXPECT_EQ(TCardLoss::UseRefusal(other), "");
  const QStringList before = Rows();
  const std::function<void()> uses[] = {
      [&] {
        RConsume bill = Bill(lost, 10, 0, 10);
        TConsumeSet::Save(bill);
      },
      [&] { TopUp(lost, 50); },
      [&] {
        RPresents presents = {Redemption(other, 1, 1, 0), Redemption(lost, 1, 1, 5)};
        TPresentSet::Save(presents);
      },
  };
  for (const auto& use : uses) {
    try {
      use();
      ADD_FAILURE() << "a lost card was used";
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), LostText());
    }
  }
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(TopUp(other, 5));  // other cards go on as before
}

// 补卡: the card keeps its key with everything on it and gets the new number; the old number
// still finds the member, with a note of the replacement; the totals stay equal to the rows.
TEST_P(CardLossTest, ReplacementKeepsTheCardAndItsHistoryUnderTheNewNumber) {
  ASSERT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  EXPECT_EQ(Found("A001"), QStringList({"A001: 已挂失(2026-12-01 10:30, 王店长)"}));
  const QStringList before = Rows();
  At(11, 5);
  ASSERT_TRUE(TCardLoss::ReplaceCard(lost, " C777 ", "李收银"));

  RMember card;
  ASSERT_TRUE(TMemberSet::LoadById(lost, card));
  EXPECT_EQ(card.CardId, lost);
  EXPECT_EQ(card.CardNo, "C777");
  EXPECT_EQ(card.Name, "张三");
  EXPECT_TOTALS(lost, 89.5, 30.5, 25);
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  // Only the card's number and its report changed.
  QStringList after = Rows();
  EXPECT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    if (!before[i].contains("A001")) {
      EXPECT_EQ(after[i], before[i]);
    }
  const QList<RCardLoss> history = TCardLoss::History(lost);
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0].OldCardNo, "A001");
  EXPECT_EQ(history[0].NewCardNo, "C777");
  EXPECT_EQ(history[0].LostBy, "王店长");
  EXPECT_EQ(history[0].ReplacedBy, "李收银");
  EXPECT_EQ(history[0].LostTime, QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
  EXPECT_EQ(history[0].ReplaceTime, QDateTime(QDate(2026, 12, 1), QTime(11, 5)));

  // The card is usable again under its new number.
  EXPECT_EQ(TCardLoss::UseRefusal(lost), "");
  RConsume bill = Bill(lost, 9.5, 0, 9);
  EXPECT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(lost, 80, 40, 34);

  const QString note = "C777: 原卡号 A001 已于 2026-12-01 11:05 补卡为 C777";
  for (const bool indexes : {true, false}) {
    SCOPED_TRACE(indexes ? "indexes" : "plain scan");
    EXPECT_EQ(Found("A001", indexes), QStringList({note}));
    EXPECT_EQ(Found("C777", indexes), QStringList({note}));
    EXPECT_EQ(Found("张三", indexes), QStringList({note}));
    EXPECT_EQ(Found("0000111", indexes), QStringList({note}));
    EXPECT_EQ(Found("B002", indexes), QStringList({"B002: "}));
    EXPECT_EQ(Found("A00", indexes), QStringList());  // the old number only in full
  }
}

// Every refusal names its reason and leaves the database as it was.
TEST_P(CardLossTest, RefusalsLeaveTheDatabaseAsItWas) {
  ASSERT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  const struct {
    const char* Case;
    std::function<bool()> Command;
    QString Refusal;
  } cases[] = {
      {"lost again", [&] { return TCardLoss::ReportLost(lost, "李收银", ""); },
       "卡号 A001 已于 2026-12-01 10:30 由 王店长 挂失, 不能再次挂失."},
      {"number of another card", [&] { return TCardLoss::ReplaceCard(lost, "B002", "李收银"); },
       "会员卡号 \"B002\" 已被会员 \"李四\" 使用, 请换一个卡号."},
      {"its own lost number", [&] { return TCardLoss::ReplaceCard(lost, "A001", "李收银"); },
       "会员卡号 \"A001\" 已被会员 \"张三\" 使用, 请换一个卡号."},
      {"empty number", [&] { return TCardLoss::ReplaceCard(lost, "  ", "李收银"); },
       "请输入新卡号."},
      {"number too long", [&] { return TCardLoss::ReplaceCard(lost, QString(51, u'9'), "李收银"); },
       "新卡号不能超过 50 个字符."},
      {"card not lost", [&] { return TCardLoss::ReplaceCard(other, "B003", "李收银"); },
       "卡号 B002 没有挂失, 不能补卡. 请先挂失."},
      {"cancel on a card not lost", [&] { return TCardLoss::CancelLoss(other, "李收银"); },
       "卡号 B002 没有挂失, 不需要解除挂失."},
      {"number changed in the member editor",
       [&] {
         RMember card;
         TMemberSet::LoadById(lost, card);
         card.CardNo = "A002";
         return TMemberSet::Save(card);
       },
       "卡号 A001 已挂失, 不能在这里改卡号, 请用\"补卡\"换新卡号."},
  };
  const QStringList before = Rows();
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.Case);
    try {
      refused.Command();
      ADD_FAILURE() << "not refused";
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), refused.Refusal);
    }
    EXPECT_EQ(Rows(), before);
  }
  // A card that is gone: nothing to do, nothing written.
  EXPECT_FALSE(TCardLoss::ReportLost(999, "李收银", ""));
  EXPECT_FALSE(TCardLoss::ReplaceCard(999, "C001", "李收银"));
  EXPECT_EQ(Rows(), before);
  // The member editor still saves the lost card's other fields.
  RMember card;
  ASSERT_TRUE(TMemberSet::LoadById(lost, card));
  card.Mobile = "13900002222";
  EXPECT_TRUE(TMemberSet::Save(card));
}

// The number a replaced card gave up is never handed out again: the old card may turn up.
TEST_P(CardLossTest, NumberOfAReplacedCardIsNotHandedOutAgain) {
  ASSERT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  ASSERT_TRUE(TCardLoss::ReplaceCard(lost, "A009", "王店长"));
  const QString retired = "会员卡号 \"A001\" 是会员 \"张三\" 挂失后换下的旧卡号, 请换一个卡号.";
  RMember newcomer;
  newcomer.Name = "王五";
  newcomer.CardNo = "A001";
  try {
    TMemberSet::Save(newcomer);
    ADD_FAILURE() << "the old number was handed out";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), retired);
  }
  try {
    RunInTransaction(Db(), [&] {
      TMemberInserts imported(Db());
      return imported.Insert(newcomer);
    });
    ADD_FAILURE() << "the old number was imported";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), retired);
  }
  ASSERT_TRUE(TCardLoss::ReportLost(other, "王店长", ""));
  try {
    TCardLoss::ReplaceCard(other, "A001", "王店长");
    ADD_FAILURE() << "the old number was handed out";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), retired);
  }
  EXPECT_EQ(Count("members"), 2);
}

// 解除挂失: the card is usable again under its own number and may be reported again later.
TEST_P(CardLossTest, CancelledReportMakesTheCardUsableAgain) {
  ASSERT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  At(12, 0);
  ASSERT_TRUE(TCardLoss::CancelLoss(lost, "李收银"));
  EXPECT_EQ(TCardLoss::UseRefusal(lost), "");
  EXPECT_TRUE(TopUp(lost, 10));
  EXPECT_EQ(Found("A001"), QStringList({"A001: "}));
  const QList<RCardLoss> history = TCardLoss::History(lost);
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].IsCancelled());
  EXPECT_EQ(history[0].ReplacedBy, "李收银");
  EXPECT_EQ(TCardLoss::Refusal(TCardLossAction::Report, lost), "");
  EXPECT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  EXPECT_EQ(TCardLoss::History(lost).size(), 2);
}

// A deleted member's reports stay; its key is never given to a new member, whose card would
// otherwise start out lost.
TEST_P(CardLossTest, KeyOfADeletedLostCardIsNotReused) {
  ASSERT_TRUE(TCardLoss::ReportLost(other, "王店长", ""));
  ASSERT_TRUE(TMemberSet::Delete(other));
  const RMember newcomer = AddMember("赵六", "D001");
  EXPECT_GT(newcomer.CardId, other);
  EXPECT_EQ(TCardLoss::UseRefusal(newcomer.CardId), "");
  EXPECT_EQ(Count("cardlosses"), 1);
}

// A database of a build before card losses gets the table at its first start.
TEST_P(CardLossTest, OlderDatabaseGetsTheTable) {
  Db().Execute("drop table cardlosses");
  EXPECT_TRUE(TSchema::Check(Db()).contains("缺少表 cardlosses"));
  EXPECT_TRUE(TSchema::Upgrade(Db()).contains("建立表 cardlosses"));
  EXPECT_TRUE(TSchema::Check(Db()).isEmpty()) << TSchema::Check(Db()).join(" | ").toStdString();
  EXPECT_TRUE(TCardLoss::ReportLost(lost, "王店长", ""));
  EXPECT_EQ(Found("A001"), QStringList({"A001: 已挂失(2026-12-01 10:30, 王店长)"}));
}

INSTANTIATE_ON_BOTH_DATABASES(CardLossTest);

}  // namespace
