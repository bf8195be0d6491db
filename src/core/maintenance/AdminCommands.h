#pragma once

#include <QStringList>
#include <QTextStream>

#include "core/maintenance/ServerPassword.h"

// harmoz-admin: prepares an empty server database ("init"), reports whether a database has
// every table and column ("check"), and checks every card's totals against its rows ("verify",
// with "--repair" writing the recomputed ones), for the connection in cfg.ini or one given after
// the command; "copy FROM TO" copies every row of one database into another that has the tables
// but no data yet (TDataCopy), then prints both sides' row counts and checks the target's cards.
// A server connection given without its password takes it from the sources (WithServerPassword).
// Returns the process exit code: 0 done, 1 refused, incomplete or cards that differ (not
// repaired; a copy refused or whose counts or cards differ), 2 usage, connection failure or a
// failed copy.
int RunAdminCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                    const TPasswordSources& passwords);
// The same with this process's password sources.
int RunAdminCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
