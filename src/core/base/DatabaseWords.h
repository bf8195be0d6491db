#pragma once

#include <QString>

// A database's own message put in the operator's words, the message itself after them:
// "文件不是数据库 (file is not a database)". A message this program does not know stays as it is.
QString DatabaseMessageInWords(const QString& providerMessage);

// The known words alone ("文件不是数据库"); empty for a message this program does not know.
QString DatabaseWords(const QString& providerMessage);

// What a message box says about a database's failure: the words, or a general sentence, and that
// the detail is in the fault log. The database's own text and the statement never reach the box.
QString DatabaseMessageForOperator(const QString& providerMessage);
