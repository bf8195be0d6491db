#pragma once

#include <QString>

// Passwords as stored: the operators' and the member cards'. A new or changed password is an
// Argon2id string as libsodium writes it, its cost written into it:
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<digest>" (93 to 97 characters). Older
// databases hold salted PBKDF2-SHA256 digests "pbkdf2-sha256$<iterations>$<salt base64>$<digest
// base64>" or plain text; both still check, and NeedsRehash tells the caller to replace them. The
// cost an entry asks for is read before it is verified: an entry asking for more than the limits
// below fails the check at once, so that a forged row cannot hold a login for minutes.
//
// Interactive: libsodium's interactive limits (64 MiB, 2 passes), a fifth of a second per
// password on a counter's machine; every password typed at a dialog. Bulk: libsodium's least
// limits (8 KiB, 1 pass), a fraction of a millisecond, for the many passwords of an import, which
// at the interactive cost would keep an import of 10,000 members busy for more than half an hour.
// A bulk entry is salted and checks like any other; it asks to be rehashed (NeedsRehash) at its
// first successful check.
enum class TPasswordCost { Interactive, Bulk };

class TPasswordHash {
 public:
  // Four times libsodium's interactive limits (64 MiB, 2 passes, and the one lane it writes),
  // each and together: memory times passes, the time one check takes, stays within four times
  // ours.
  static constexpr unsigned long long kMaxArgonMemoryKiB = 4ULL * 64 * 1024;
  static constexpr unsigned long long kMaxArgonPasses = 4ULL * 2;
  static constexpr unsigned long long kMaxArgonWork = 4ULL * 64 * 1024 * 2;
  static constexpr unsigned long long kMaxArgonLanes = 4;
  // Older versions wrote 20000 rounds.
  static constexpr unsigned long long kMaxPbkdf2Iterations = 300000;

  // A new Argon2id string with a fresh random salt. Raises an error when the memory it needs
  // cannot be had.
  static QString Make(const QString& password, TPasswordCost cost = TPasswordCost::Interactive);
  // True when the text has one of the stored digest forms above (and is not a plain-text
  // password), whatever cost it asks for.
  static bool IsHash(const QString& stored);
  // True when the password gives the stored digest; false for anything not in a digest form and
  // for a digest that asks for more than the limits.
  static bool Verify(const QString& password, const QString& stored);
  // Whether a stored text that has just checked should be written again as a new Argon2id
  // string at the interactive cost: plain text, a PBKDF2 digest, or an Argon2id string with other
  // limits (a bulk one among them). Never for an empty text.
  static bool NeedsRehash(const QString& stored);

  // The text to store for a typed password: its digest; an empty password stays empty.
  static QString ForStorage(const QString& password,
                            TPasswordCost cost = TPasswordCost::Interactive);
  // Whether a typed password matches the stored text: a digest is verified; anything else is a
  // plain-text password from an older database and must equal the typed one exactly.
  static bool Matches(const QString& password, const QString& stored);
};
