#include "core/base/DatabaseWords.h"

#include <QList>

namespace {

// Words of the messages SQLite and PostgreSQL give most often, by a piece of their text; the
// first piece found decides.
struct TMessageWords {
  const char* Piece;
  const char* Words;
};

const TMessageWords kWords[] = {
    {"file is not a database", "文件不是数据库"},
    {"malformed", "数据库文件已损坏"},
    {"database is locked", "数据库正被其他程序使用"},
    {"unable to open database file", "无法打开数据库文件"},
    {"disk i/o error", "读写磁盘出错"},
    {"database or disk is full", "磁盘已满"},
    {"no space left on device", "磁盘已满"},
    {"readonly database", "数据库只能读, 不能写入"},
    {"no such table", "数据库缺少表"},
    {"no such column", "数据库缺少列"},
    {"unique constraint failed", "数据重复"},
    {"duplicate key value", "数据重复"},
    {"not null constraint failed", "缺少必须填写的数据"},
    {"violates not-null constraint", "缺少必须填写的数据"},
    {"password authentication failed", "数据库的用户名或密码不正确"},
    {"connection refused", "无法连接到数据库服务器"},
    {"could not connect to server", "无法连接到数据库服务器"},
    {"could not translate host name", "找不到数据库服务器"},
    {"server closed the connection", "与数据库服务器的连接中断"},
    {"terminating connection", "与数据库服务器的连接中断"},
    {"no connection to the server", "与数据库服务器的连接中断"},
    {"out of memory", "内存不足"},
    {"interrupted", "操作被中断"},
};

}  // namespace

QString DatabaseMessageInWords(const QString& providerMessage) {
  const QString lower = providerMessage.toLower();
  for (const TMessageWords& words : kWords)
    if (lower.contains(QLatin1String(words.Piece)))
      return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(words.Words),
                                           providerMessage.trimmed());
  if (lower.contains(QLatin1String("does not exist"))) {
    // "column "x" of relation "t" does not exist" names the relation too: the column comes first.
    const char* words = lower.contains(QLatin1String("column"))     ? "数据库缺少列"
                        : lower.contains(QLatin1String("relation")) ? "数据库缺少表"
                        : lower.contains(QLatin1String("database")) ? "数据库不存在"
                                                                    : "数据库缺少需要的对象";
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(words), providerMessage.trimmed());
  }
  return providerMessage;
}
