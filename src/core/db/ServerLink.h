#pragma once

#include <QVariant>
#include <functional>

// What Qt's PostgreSQL driver does not tell about its connection, asked of libpq underneath it.
// Every function takes the driver's handle (QSqlDriver::handle()) and does nothing for any other
// driver's handle.
namespace ServerLink {

// The connection is known to be broken: a statement found the server gone.
bool IsBroken(const QVariant& driverHandle);

// An idle connection whose server has hung up since its last statement (a restarted server
// closes its sessions at once, and says so on the socket). Reads only what is already there, so
// it costs no round trip.
bool ServerHungUp(const QVariant& driverHandle);

// Something that ends the statement running on the connection, callable from another thread
// (libpq's cancel request, SQLite's interrupt). Empty for any other driver.
std::function<void()> Canceller(const QVariant& driverHandle);

}  // namespace ServerLink
