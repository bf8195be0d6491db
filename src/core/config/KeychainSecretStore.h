#pragma once

#include "core/config/SecretStore.h"

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain. Its requests are
// answered asynchronously: each one waits in a local event loop for at most TimeoutMilliseconds,
// so that the program never hangs on a service that does not answer; after one request went
// unanswered the store counts as not there for the rest of the process.
class TKeychainSecretStore : public ISecretStore {
 public:
  // The wait leaves room for the keyring to ask the operator to unlock it.
  static constexpr int kTimeoutMilliseconds = 10000;

  explicit TKeychainSecretStore(int timeoutMilliseconds = kTimeoutMilliseconds);

  bool Available() override;
  TSecretResult Read(const QString& key) override;
  TSecretResult Write(const QString& key, const QString& secret) override;
  TSecretResult Remove(const QString& key) override;

 private:
  enum class TRequest { Read, Write, Remove };
  TSecretResult Run(TRequest request, const QString& key, const QString& secret = {});

  int timeoutMilliseconds_;
  bool unanswered_ = false;
};
