#pragma once

#include <QString>

// Gives the finished file `from` the name `to` in one step, replacing a file of that name, so a
// reader sees either the old file or the whole new one. Returns the system's reason when it could
// not; empty when it did.
QString RenameOver(const QString& from, const QString& to);
