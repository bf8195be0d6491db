#pragma once

#include <QString>

// How a request to a secret store ended.
enum class TSecretStatus {
  Done,
  // Read: the store answered that it keeps nothing under the key.
  NotFound,
  // There is no store to ask on this desktop (no Secret Service on the session bus).
  Unavailable,
  // The store is there but refused or did not answer; Error says why.
  Failed,
};

struct TSecretResult {
  TSecretStatus Status = TSecretStatus::Unavailable;
  // What Read found.
  QString Secret;
  // Why the request failed, in the operator's words.
  QString Error;
};

// A place outside cfg.ini where the database servers' passwords are kept: the desktop's Secret
// Service (TKeychainSecretStore) unless another one is installed. Keys name one password of one
// installation.
class ISecretStore {
 public:
  virtual ~ISecretStore() = default;
  // Whether the store can keep a secret now.
  virtual bool Available() = 0;
  virtual TSecretResult Read(const QString& key) = 0;
  virtual TSecretResult Write(const QString& key, const QString& secret) = 0;
  // Done also when nothing was kept under the key.
  virtual TSecretResult Remove(const QString& key) = 0;
};

// The store the configuration uses: the installed one, else the desktop's.
ISecretStore& SecretStore();
// Installs the store that SecretStore() gives from now on (null: the desktop's again) and returns
// the one installed before. The caller keeps ownership.
ISecretStore* InstallSecretStore(ISecretStore* store);

// A store that is never there, for a process that must not touch the desktop's keyring (the tests
// install it unless they install a store of their own).
class TNoSecretStore : public ISecretStore {
 public:
  bool Available() override { return false; }
  TSecretResult Read(const QString&) override { return {}; }
  TSecretResult Write(const QString&, const QString&) override { return {}; }
  TSecretResult Remove(const QString&) override { return {}; }
};
