#pragma once

#include <QString>

// A database's own message put in the operator's words, the message itself after them:
// "文件不是数据库 (file is not a database)". A message this program does not know stays as it is.
QString DatabaseMessageInWords(const QString& providerMessage);
