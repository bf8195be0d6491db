// Connection strings from cfg.ini, the command line of harmoz-admin and the directory service:
// reading their properties and the server's address never fails.
#include "FuzzSupport.h"
#include "core/db/Database.h"
#include "core/db/ServerProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchDir();  // no server alias file of the machine is read
  const QString text = TextOf(data, size);
  // The first line may name a property of its own; the rest is the connection string.
  const qsizetype lineEnd = text.indexOf(u'\n');
  const QString ownKey = lineEnd < 0 ? QString() : text.left(lineEnd);
  const QString connectionString = lineEnd < 0 ? text : text.mid(lineEnd + 1);
  for (const char* key :
       {"Provider", "Data Source", "Port", "Initial Catalog", "User ID", "Password"})
    ConnectionStringProperty(connectionString, QString::fromLatin1(key));
  ConnectionStringProperty(connectionString, ownKey);
  TDatabase::KindOf(connectionString);
  const TServerAddress address = ServerAddressOf(connectionString);
  FUZZ_CHECK(address.IsEmpty() || (address.Port > 0 && address.Port <= 65535));
  return 0;
}
