/*
 * Checks that card passwords are kept as Argon2id digests and never as typed. It also checks that
 * CardPasswordMatches verifies digests and compares older plain entries exactly, and that
 * TMemberSet::Save and CheckPassword keep, replace or upgrade what is stored. The fixture adds one
 * card through the domain layer and reads or overwrites the cards.PassWd column with raw SQL to
 * set up older entries. SaveUntouched stands for an edit that leaves the password field as it was
 * loaded. The fixture tests run on both databases.
 */
#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "PasswordEntries.h"
#include "core/base/PasswordHash.h"
#include "core/domain/Member.h"

namespace {

constexpr char kBulkArgonPrefix[] = "$argon2id$v=19$m=8,t=1,p=1$";

// Digests made at the default cost and at the bulk cost verify only the exact password. Plain
// entries match only on exact equality, so an empty entry matches only an empty typed text, and
// typing the digest text never matches that digest.
TEST(CardPasswordMatchesTest, DigestsAreVerifiedAndOlderPlainEntriesComparedExactly) {
  const QString digest = TPasswordHash::Make("Card#9876");
  const QString bulk = TPasswordHash::Make("Card#9876", TPasswordCost::Bulk);
  const struct {
    QString stored;
    QString typed;
    bool matches;
  } cases[] = {
      {digest, "Card#9876", true},      {digest, "card#9876", false},
      {digest, "Card#9876 ", false},    {digest, "", false},
      {digest, digest, false},  // the digest itself is no password
      {bulk, "Card#9876", true},        {bulk, "Card#987", false},
      {"Card#9876", "Card#9876", true}, {"Card#9876", "card#9876", false},
      {"Card#9876", "", false},         {"", "", true},
      {"", "Card#9876", false},
  };
  // The stored and typed pair is streamed so that a failing row names itself.
  for (const auto& c : cases)
    EXPECT_EQ(CardPasswordMatches(c.stored, c.typed), c.matches)
        << c.stored.toStdString() << " / " << c.typed.toStdString();
}

class CardPasswordTest : public DomainTest {
 protected:
  // Returns the record as Save left it, so CardId, MemberId and PassWd hold the stored values.
  RMember AddCard(const QString& password) {
    RMember member;
    member.Name = "张三";
    member.CardNo = "A001";
    member.TypeId = 1;
    member.ValidIf = true;
    member.Discount = 1;
    member.PassWd = password;
    EXPECT_TRUE(TMemberSet::Save(member));
    return member;
  }
  // Reads the raw column past the domain layer, so the test sees exactly what was written.
  QString StoredPassword(int cardId) {
    return Scalar("select PassWd from cards where Id=:Id", {MakeParam("Id", cardId)}).toString();
  }
  // Writes the column unhashed, which is the only way to plant an older plain entry or a bulk
  // digest.
  void SetStoredPassword(int cardId, const QString& stored) {
    Db().Execute("update cards set PassWd=:PassWd where Id=:Id",
                 {MakeParam("PassWd", stored), MakeParam("Id", cardId)});
  }
  // Loads the member as the list gives it and saves it again with another mobile number.
  void SaveUntouched(int memberId) {
    RMember member;
    ASSERT_TRUE(TMemberSet::LoadById(memberId, member));
    member.Mobile = "13900002222";
    ASSERT_TRUE(TMemberSet::Save(member));
    // After a save the record must carry the stored text, digest or empty, and not the text that
    // was typed.
    EXPECT_EQ(member.PassWd, StoredPassword(member.CardId));
  }
};

TEST_P(CardPasswordTest, SavedCardHoldsADigestThatChecksOnlyTheRightPassword) {
  const RMember member = AddCard("Card#9876");
  const QString stored = StoredPassword(member.CardId);
  EXPECT_TRUE(stored.startsWith(kCurrentArgonPrefix)) << stored.toStdString();
  EXPECT_FALSE(stored.contains("9876"));
  EXPECT_EQ(member.PassWd, stored);  // the record holds what was stored
  EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
  for (const QString& wrong : QStringList{"card#9876", "Card#987", "", stored})
    EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId, wrong)) << wrong.toStdString();
  EXPECT_EQ(StoredPassword(member.CardId), stored);  // a current digest is not written again
  // An id with no card is refused, even for the empty password that would match an empty entry.
  EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId + 1, ""));  // no such card
}

TEST_P(CardPasswordTest, CardWithoutPasswordKeepsNone) {
  const RMember member = AddCard("");
  EXPECT_EQ(StoredPassword(member.CardId), "");
  // Saving a card without a password must not turn the empty string into a digest.
  SaveUntouched(member.MemberId);
  EXPECT_EQ(StoredPassword(member.CardId), "");
  EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, ""));
  EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
}

TEST_P(CardPasswordTest, SaveThatLeavesThePasswordKeepsTheDigestByteForByte) {
  const RMember member = AddCard("Card#9876");
  const QString stored = StoredPassword(member.CardId);
  SaveUntouched(member.MemberId);
  SaveUntouched(member.MemberId);
  EXPECT_EQ(StoredPassword(member.CardId), stored);
  EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
}

TEST_P(CardPasswordTest, NewPasswordReplacesTheDigest) {
  RMember member = AddCard("Card#9876");
  // A PassWd that differs from the stored digest is taken as a new password and hashed.
  member.PassWd = "Neu#1234";
  ASSERT_TRUE(TMemberSet::Save(member));
  EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, "Neu#1234"));
  EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
}

// A card whose password an older version stored as typed.
TEST_P(CardPasswordTest, OlderPlainEntryChecksAndBecomesADigestAtTheNextSave) {
  const RMember member = AddCard("");
  SetStoredPassword(member.CardId, "Card#9876");
  EXPECT_TRUE(CardPasswordMatches(StoredPassword(member.CardId), "Card#9876"));
  EXPECT_FALSE(CardPasswordMatches(StoredPassword(member.CardId), "card#9876"));

  // An unrelated save, here a changed mobile number, is enough to turn the plain entry into a
  // current digest.
  SaveUntouched(member.MemberId);
  const QString stored = StoredPassword(member.CardId);
  EXPECT_TRUE(stored.startsWith(kCurrentArgonPrefix)) << stored.toStdString();
  EXPECT_TRUE(CardPasswordMatches(stored, "Card#9876"));
  EXPECT_FALSE(CardPasswordMatches(stored, "card#9876"));
}

// An older plain entry and an import's bulk digest are replaced by a full digest when the right
// password is checked; a wrong one leaves them.
TEST_P(CardPasswordTest, RightPasswordReplacesAnOlderOrBulkEntryByAFullDigest) {
  const RMember member = AddCard("");
  for (const QString& older :
       {QString("Card#9876"), TPasswordHash::Make("Card#9876", TPasswordCost::Bulk)}) {
    SCOPED_TRACE(older.toStdString());
    SetStoredPassword(member.CardId, older);
    // A wrong password must leave the older entry exactly as it was, with no rewrite.
    EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId, "card#9876"));
    EXPECT_EQ(StoredPassword(member.CardId), older);
    EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
    const QString stored = StoredPassword(member.CardId);
    // The right password upgrades either kind of older entry to a digest with the current cost
    // parameters.
    EXPECT_TRUE(stored.startsWith(kCurrentArgonPrefix)) << stored.toStdString();
    EXPECT_TRUE(TMemberSet::CheckPassword(member.CardId, "Card#9876"));
    EXPECT_FALSE(TMemberSet::CheckPassword(member.CardId, "card#9876"));
  }
}

INSTANTIATE_ON_BOTH_DATABASES(CardPasswordTest);

}  // namespace
