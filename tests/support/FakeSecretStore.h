/*
 * An in-memory ISecretStore whose flags make each kind of request fail on demand, and a guard that
 * installs a store for one scope.
 */
#pragma once

#include <QMap>
#include <QString>

#include "core/config/SecretStore.h"

// A keychain in memory; each request can be made to fail.
class TFakeSecretStore : public ISecretStore {
 public:
  bool Available() override { return available; }
  TSecretResult Read(const QString& key) override {
    // Availability is checked before failReads, so an unavailable store reports Unavailable even
    // when a read failure is also set.
    if (!available) return {TSecretStatus::Unavailable, {}, "none"};
    if (failReads) return {TSecretStatus::Failed, {}, "locked"};
    if (!entries.contains(key)) return {TSecretStatus::NotFound, {}, {}};
    return {TSecretStatus::Done, entries.value(key), {}};
  }
  TSecretResult Write(const QString& key, const QString& secret) override {
    if (!available) return {TSecretStatus::Unavailable, {}, "none"};
    if (failWrites) return {TSecretStatus::Failed, {}, "refused"};
    entries[key] = secret;
    return {TSecretStatus::Done, {}, {}};
  }
  TSecretResult Remove(const QString& key) override {
    if (!available) return {TSecretStatus::Unavailable, {}, "none"};
    // Remove has no failure flag, and removing an absent key still reports Done.
    entries.remove(key);
    return {TSecretStatus::Done, {}, {}};
  }

  bool available = true;
  bool failReads = false;
  bool failWrites = false;
  QMap<QString, QString> entries;
};

// Installs the store for the life of the object.
class TSecretStoreInstall {
 public:
  // The constructor keeps the store it replaced, and the destructor puts it back, so nested guards
  // undo in reverse order. Copying is deleted so the restore happens only once.
  explicit TSecretStoreInstall(ISecretStore* store) : previous_(InstallSecretStore(store)) {}
  ~TSecretStoreInstall() { InstallSecretStore(previous_); }
  TSecretStoreInstall(const TSecretStoreInstall&) = delete;
  TSecretStoreInstall& operator=(const TSecretStoreInstall&) = delete;

 private:
  ISecretStore* previous_;
};
