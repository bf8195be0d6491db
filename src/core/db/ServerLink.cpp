#include "core/db/ServerLink.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <memory>

#include "core/db/SqliteRows.h"

namespace {

PGconn* PgConnectionOf(const QVariant& driverHandle) {
  // The driver registers the handle under libpq's struct name.
  if (!driverHandle.isValid()) return nullptr;
  const char* type = driverHandle.typeName();
  if (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(driverHandle.constData());
}

bool HasInput(int socket) {
  pollfd watched{socket, POLLIN, 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

bool ServerLink::IsBroken(const QVariant& driverHandle) {
  PGconn* connection = PgConnectionOf(driverHandle);
  return connection && PQstatus(connection) == CONNECTION_BAD;
}

bool ServerLink::ServerHungUp(const QVariant& driverHandle) {
  PGconn* connection = PgConnectionOf(driverHandle);
  if (!connection) return false;
  if (PQstatus(connection) == CONNECTION_BAD) return true;
  // An idle session receives nothing unless the server is closing it: its last words come first,
  // then the end of the stream, which libpq turns into a broken connection.
  for (int read = 0; read < 4; ++read) {
    const int socket = PQsocket(connection);
    if (socket < 0) return true;
    if (!HasInput(socket)) return false;
    if (PQconsumeInput(connection) == 0) return true;
    if (PQstatus(connection) == CONNECTION_BAD) return true;
  }
  return PQstatus(connection) == CONNECTION_BAD;
}

std::function<void()> ServerLink::Canceller(const QVariant& driverHandle) {
  if (sqlite3* file = SqliteHandleOf(driverHandle)) return [file] { sqlite3_interrupt(file); };
  PGconn* connection = PgConnectionOf(driverHandle);
  if (!connection) return {};
  std::shared_ptr<PGcancel> cancel(PQgetCancel(connection), PQfreeCancel);
  if (!cancel) return {};
  return [cancel] {
    char error[256];
    PQcancel(cancel.get(), error, sizeof error);
  };
}
