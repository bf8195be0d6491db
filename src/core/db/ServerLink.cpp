#include "core/db/ServerLink.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <QLibrary>
#include <memory>
#include <optional>

#include "core/db/SqliteRows.h"

namespace {

// libpq comes with Qt's PostgreSQL driver, which a start on the embedded file never loads. Its
// functions are looked up once a server connection needs them, so that the program does not load
// libpq, and the TLS, Kerberos and LDAP libraries under it, at every start.
struct TLibpq {
  decltype(&PQstatus) Status = nullptr;
  decltype(&PQsocket) Socket = nullptr;
  decltype(&PQconsumeInput) ConsumeInput = nullptr;
  decltype(&PQgetCancel) GetCancel = nullptr;
  decltype(&PQfreeCancel) FreeCancel = nullptr;
  decltype(&PQcancel) Cancel = nullptr;
};

template <class TFunction>
void Resolve(QLibrary& library, const char* name, TFunction& function) {
  function = reinterpret_cast<TFunction>(library.resolve(name));
}

// Null when libpq is missing or lacks one of them; the driver then has no connection either.
const TLibpq* Libpq() {
  static const std::optional<TLibpq> functions = []() -> std::optional<TLibpq> {
    QLibrary library(QStringLiteral("pq"), 5);
    TLibpq found;
    Resolve(library, "PQstatus", found.Status);
    Resolve(library, "PQsocket", found.Socket);
    Resolve(library, "PQconsumeInput", found.ConsumeInput);
    Resolve(library, "PQgetCancel", found.GetCancel);
    Resolve(library, "PQfreeCancel", found.FreeCancel);
    Resolve(library, "PQcancel", found.Cancel);
    if (!found.Status || !found.Socket || !found.ConsumeInput || !found.GetCancel ||
        !found.FreeCancel || !found.Cancel)
      return std::nullopt;
    return found;
  }();
  return functions ? &*functions : nullptr;
}

PGconn* PgConnectionOf(const QVariant& driverHandle) {
  // The driver registers the handle under libpq's struct name.
  if (!driverHandle.isValid()) return nullptr;
  const char* type = driverHandle.typeName();
  if (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0) return nullptr;
  if (!Libpq()) return nullptr;
  return *static_cast<PGconn* const*>(driverHandle.constData());
}

bool HasInput(int socket) {
  pollfd watched{socket, POLLIN, 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

bool ServerLink::IsBroken(const QVariant& driverHandle) {
  PGconn* connection = PgConnectionOf(driverHandle);
  return connection && Libpq()->Status(connection) == CONNECTION_BAD;
}

bool ServerLink::ServerHungUp(const QVariant& driverHandle) {
  PGconn* connection = PgConnectionOf(driverHandle);
  if (!connection) return false;
  if (Libpq()->Status(connection) == CONNECTION_BAD) return true;
  // An idle session receives nothing unless the server is closing it: its last words come first,
  // then the end of the stream, which libpq turns into a broken connection.
  for (int read = 0; read < 4; ++read) {
    const int socket = Libpq()->Socket(connection);
    if (socket < 0) return true;
    if (!HasInput(socket)) return false;
    if (Libpq()->ConsumeInput(connection) == 0) return true;
    if (Libpq()->Status(connection) == CONNECTION_BAD) return true;
  }
  return Libpq()->Status(connection) == CONNECTION_BAD;
}

std::function<void()> ServerLink::Canceller(const QVariant& driverHandle) {
  if (sqlite3* file = SqliteHandleOf(driverHandle)) return [file] { sqlite3_interrupt(file); };
  PGconn* connection = PgConnectionOf(driverHandle);
  if (!connection) return {};
  std::shared_ptr<PGcancel> cancel(Libpq()->GetCancel(connection), Libpq()->FreeCancel);
  if (!cancel) return {};
  return [cancel] {
    char error[256];
    Libpq()->Cancel(cancel.get(), error, sizeof error);
  };
}
