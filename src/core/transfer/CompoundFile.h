#pragma once

#include <QByteArray>
#include <QString>

// The container of an Excel 97-2003 workbook (a compound file: a header, a sector allocation
// table, a directory of streams). freexl trusts its sizes and chains, and a damaged file makes it
// read beyond its buffers; the workbook is therefore checked here before freexl opens it.
// Returns an empty text for a sound container, otherwise what is wrong with it.
QString CompoundFileFault(const QByteArray& bytes);
