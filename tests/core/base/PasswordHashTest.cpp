/*
 * Checks TPasswordHash: new digests are salted Argon2id strings, the bulk cost and the older
 * PBKDF2 and three-pass forms still check but ask to be rewritten, malformed texts are not digests
 * at all, and entries whose costs exceed the limits are refused without being computed. Matches
 * also accepts stored plain text, compared exactly.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include "PasswordEntries.h"
#include "core/base/PasswordHash.h"

namespace {

TEST(PasswordHashTest, NewDigestIsASaltedArgon2idStringThatVerifiesOnlyTheSamePassword) {
  // Hashing the same password twice must give different strings, which only a fresh salt per call
  // yields.
  const QString first = TPasswordHash::Make("Geheim密码");
  const QString second = TPasswordHash::Make("Geheim密码");
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.startsWith(kCurrentArgonPrefix)) << first.toStdString();
  EXPECT_FALSE(first.contains("Geheim"));
  EXPECT_LE(first.size(), 250);  // operator.Password
  EXPECT_TRUE(TPasswordHash::IsHash(first));
  EXPECT_FALSE(TPasswordHash::NeedsRehash(first));
  // kArgonEntry is a digest made beforehand, so Verify must accept a digest it did not just
  // produce; changed case, a trailing space and the empty password all fail.
  for (const QString& stored : {first, second, kArgonEntry}) {
    EXPECT_TRUE(TPasswordHash::Verify("Geheim密码", stored));
    EXPECT_FALSE(TPasswordHash::Verify("geheim密码", stored));
    EXPECT_FALSE(TPasswordHash::Verify("Geheim密码 ", stored));
    EXPECT_FALSE(TPasswordHash::Verify("", stored));
  }
}

TEST(PasswordHashTest, BulkDigestIsSaltedChecksLikeAnyOtherAndAsksToBeWrittenAgain) {
  // NeedsRehash reporting the bulk cost lets the next write store the password at the current
  // cost.
  const QString first = TPasswordHash::Make("Geheim密码", TPasswordCost::Bulk);
  const QString second = TPasswordHash::ForStorage("Geheim密码", TPasswordCost::Bulk);
  EXPECT_NE(first, second);
  for (const QString& stored : {first, second}) {
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$m=8,t=1,p=1$")) << stored.toStdString();
    EXPECT_TRUE(TPasswordHash::IsHash(stored));
    EXPECT_TRUE(TPasswordHash::Matches("Geheim密码", stored));
    EXPECT_FALSE(TPasswordHash::Matches("geheim密码", stored));
    // Passing the stored digest as the password must fail, so knowing the stored text is not
    // enough.
    EXPECT_FALSE(TPasswordHash::Matches(stored, stored));
    EXPECT_TRUE(TPasswordHash::NeedsRehash(stored));
  }
  // An empty password is stored as the empty string, not as a digest of it.
  EXPECT_EQ(TPasswordHash::ForStorage("", TPasswordCost::Bulk), "");
}

TEST(PasswordHashTest, OlderFormsStillCheckAndAskToBeWrittenAgain) {
  const struct {
    QString stored;
    bool rehash;
  } cases[] = {
      {kPbkdf2Entry, true},
      {kArgonThreePassesEntry, true},
      {kArgonEntry, false},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(TPasswordHash::IsHash(c.stored)) << c.stored.toStdString();
    EXPECT_TRUE(TPasswordHash::Matches("Geheim密码", c.stored)) << c.stored.toStdString();
    EXPECT_FALSE(TPasswordHash::Matches("Geheim", c.stored)) << c.stored.toStdString();
    EXPECT_EQ(TPasswordHash::NeedsRehash(c.stored), c.rehash) << c.stored.toStdString();
  }
  // Plain text asks to be rewritten, but the empty string does not, so an empty entry stays empty.
  EXPECT_TRUE(TPasswordHash::NeedsRehash("Abc"));
  EXPECT_FALSE(TPasswordHash::NeedsRehash(""));
}

TEST(PasswordHashTest, PlainTextAndBrokenDigestsAreNotDigests) {
  // Splitting the PBKDF2 entry on '$' gives its name, its iteration count and two further fields,
  // which the list recombines with one part broken each time: a non-numeric, zero or negative
  // count, a shortened last field, an invalid character in the third field, or an unknown name.
  const QStringList parts = kPbkdf2Entry.split('$');
  const QStringList notDigests = {
      "",
      "secret",
      "pbkdf2-sha256$20000$abc",
      "pbkdf2-sha256$many$" + parts[2] + "$" + parts[3],
      "pbkdf2-sha256$0$" + parts[2] + "$" + parts[3],
      "pbkdf2-sha256$-5$" + parts[2] + "$" + parts[3],
      "pbkdf2-sha256$20000$" + parts[2] + "$" + parts[3].left(20),
      "pbkdf2-sha256$20000$!!$" + parts[3],
      "md5$20000$" + parts[2] + "$" + parts[3],
      "$argon2id$v=19$m=65536,t=2,p=1$kqdsFet+uJ8TK8IM06N3AA",
      "$argon2id$v=19$m=65536,t=two,p=1$kqdsFet+uJ8TK8IM06N3AA$h2c/WcCn3Wg20MBl4dveOfpY3KLzFdtHia",
      "$argon2id$v=16$m=65536,t=2,p=1$kqdsFet+uJ8TK8IM06N3AA$h2c/WcCn3Wg20MBl4dveOfpY3KLzFdtHia",
      "$argon2i$v=19$m=65536,t=2,p=1$kqdsFet+uJ8TK8IM06N3AA$h2c/WcCn3Wg20MBl4dveOfpY3KLzFdtHia",
      kArgonEntry + "$",
  };
  // Argon2id texts without their last field, with a non-numeric cost, another version number, the
  // argon2i variant or a trailing '$' are refused as well, and Verify must return false for each
  // rather than fail.
  for (const QString& text : notDigests) {
    EXPECT_FALSE(TPasswordHash::IsHash(text)) << text.toStdString();
    EXPECT_FALSE(TPasswordHash::Verify("Geheim密码", text)) << text.toStdString();
  }
}

TEST(PasswordHashTest, EntryAskingForMoreThanTheLimitsFailsAtOnce) {
  // Each forged entry moves the memory, the passes or the lanes out of the accepted range, alone
  // or in combination, or gives PBKDF2 an iteration count above its limit, up to numbers that fit
  // no integer.
  QString argon = kArgonEntry;
  const QString cost = "m=65536,t=2,p=1";
  const QStringList forged = {
      QString(argon).replace(cost, "m=262145,t=2,p=1"),
      QString(argon).replace(cost, "m=4194304,t=2,p=1"),
      QString(argon).replace(cost, "m=99999999999999999999999,t=2,p=1"),
      QString(argon).replace(cost, "m=65536,t=9,p=1"),
      QString(argon).replace(cost, "m=262144,t=8,p=1"),
      QString(argon).replace(cost, "m=131072,t=5,p=1"),
      QString(argon).replace(cost, "m=65536,t=1000000,p=1"),
      QString(argon).replace(cost, "m=65536,t=2,p=64"),
      QString(argon).replace(cost, "m=65536,t=2,p=0"),
      QString(kPbkdf2Entry).replace("$20000$", "$300001$"),
      QString(kPbkdf2Entry).replace("$20000$", "$2000000000$"),
      QString(kPbkdf2Entry).replace("$20000$", "$99999999999999999999$"),
  };
  // The clock covers all twelve entries, so each must be turned down before any hashing starts.
  QElapsedTimer clock;
  clock.start();
  for (const QString& stored : forged) {
    // Still a digest (the administration dialog keeps it as it is), but it never checks.
    EXPECT_TRUE(TPasswordHash::IsHash(stored)) << stored.toStdString();
    EXPECT_FALSE(TPasswordHash::Matches("Geheim密码", stored)) << stored.toStdString();
    EXPECT_FALSE(TPasswordHash::Matches(stored, stored)) << stored.toStdString();
  }
  // Any of them verified would take seconds to hours.
  EXPECT_LT(clock.elapsed(), 1000);
}

TEST(PasswordHashTest, StoredTextMatchesDigestsAndExactPlainText) {
  EXPECT_EQ(TPasswordHash::ForStorage(""), "");
  // Plain stored text is compared exactly: the empty password matches only an empty entry, and
  // "abc" does not match "Abc".
  EXPECT_TRUE(TPasswordHash::Matches("", ""));
  EXPECT_FALSE(TPasswordHash::Matches("", "Abc"));
  EXPECT_TRUE(TPasswordHash::Matches("Abc", "Abc"));
  EXPECT_FALSE(TPasswordHash::Matches("abc", "Abc"));
  EXPECT_FALSE(TPasswordHash::Matches("x", ""));
  const QString stored = TPasswordHash::ForStorage("Abc");
  EXPECT_TRUE(TPasswordHash::Matches("Abc", stored));
  EXPECT_FALSE(TPasswordHash::Matches(stored, stored));  // the digest is no password
}

}  // namespace
