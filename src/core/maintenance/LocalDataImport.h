#pragma once

#include <QString>

#include "core/maintenance/DataCopy.h"

// The connection dialog's "从本机数据导入": the SQLite file the program uses by default copied into
// the server database typed in the dialog. A server database without this program's tables is
// first offered to be prepared, as at start-up. Every question and report goes through the
// message seam; the progress is the screen's, and stopping it writes nothing. Returns true when
// the data was copied.
bool ImportLocalData(const QString& serverConnectionString, const TCopyProgress& progress);

// The check of the cards after a copy for the operator: "全部 n 张会员卡的...与明细相符." or the
// differing figures, one a line.
QString DescribeCardCheck(TDatabase& database);
