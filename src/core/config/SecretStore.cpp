/*
 * Keeps a process-wide choice of secret store: an installed pointer wins, otherwise a
 * function-local keychain store created on first use.
 */
#include "core/config/SecretStore.h"

#include "core/config/KeychainSecretStore.h"

namespace {

ISecretStore* gInstalledStore = nullptr;

}  // namespace

ISecretStore& SecretStore() {
  if (gInstalledStore) return *gInstalledStore;
  static TKeychainSecretStore desktop;
  return desktop;
}

ISecretStore* InstallSecretStore(ISecretStore* store) {
  ISecretStore* previous = gInstalledStore;
  gInstalledStore = store;
  return previous;
}
