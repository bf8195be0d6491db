/*
 * Maps SQLite and PostgreSQL error texts to short Chinese phrases for the operator. DatabaseWords
 * lowercases the message, scans kWords in order and falls back to a few "does not exist" cases.
 * DatabaseMessageInWords keeps the original text after the phrase. DatabaseMessageForOperator
 * leaves it out and adds a fixed sentence naming harmoz.log, and it returns messages that already
 * contain Chinese as they are.
 */
#include "core/base/DatabaseWords.h"

#include <QList>

namespace {

// Words of the messages SQLite and PostgreSQL give most often, by a piece of their text; the
// first piece found decides.
struct TMessageWords {
  const char* Piece;
  const char* Words;
};

// Pieces are lower case because the message is lowercased before matching. Order decides: "SSL
// error: certificate verify failed" contains both "certificate verify failed" and "ssl error", and
// the earlier entry wins; likewise "connection refused" comes before the broader "connection to
// server".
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
    // libpq's failures of an encrypted connection: before the general connection failures,
    // whose text they carry too.
    {"does not match host name",
     "服务器证书验证失败: 证书上的服务器名称与连接参数中的服务器名称不符"},
    {"certificate verify failed",
     "服务器证书验证失败: 服务器的证书不是所选 CA 证书签发的, 或已过期"},
    {"root certificate file", "无法使用所选的 CA 证书文件"},
    {"server does not support ssl", "服务器不支持加密连接"},
    {"invalid sslmode value", "不支持的加密方式"},
    {"ssl error", "加密连接失败"},
    {"ssl syscall error", "加密连接失败"},
    {"password authentication failed", "数据库的用户名或密码不正确"},
    {"connection refused", "无法连接到数据库服务器"},
    {"could not connect to server", "无法连接到数据库服务器"},
    {"could not translate host name", "找不到数据库服务器"},
    {"server closed the connection", "与数据库服务器的连接中断"},
    {"terminating connection", "与数据库服务器的连接中断"},
    {"no connection to the server", "与数据库服务器的连接中断"},
    {"connection to server", "与数据库服务器的连接中断"},
    {"the database system is starting up", "数据库服务器正在启动, 请稍后再试"},
    {"the database system is shutting down", "数据库服务器正在关闭"},
    {"the database system is in recovery mode", "数据库服务器正在恢复, 请稍后再试"},
    {"remaining connection slots", "数据库服务器的连接数已满"},
    {"too many clients", "数据库服务器的连接数已满"},
    {"statement timeout", "查询超过了设定的时间, 已被服务器取消"},
    {"canceling statement due to user request", "查询已取消"},
    {"lock timeout", "等待其他计算机释放数据超时"},
    {"deadlock detected", "数据库忙，请稍后再试"},
    {"could not serialize access", "数据库忙，请稍后再试"},
    {"value too long", "输入的内容过长"},
    {"numeric field overflow", "数值超出范围"},
    {"out of range", "数值超出范围"},
    {"invalid input syntax", "数据格式不正确"},
    {"violates foreign key constraint", "数据仍被其他记录引用"},
    {"permission denied", "数据库用户没有权限"},
    {"out of memory", "内存不足"},
    {"interrupted", "操作被中断"},
};

// Any character from U+2E80 to U+9FFF counts, a range that spans the CJK radicals through the
// unified ideographs.
bool HasChinese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) return true;
  return false;
}

}  // namespace

QString DatabaseWords(const QString& providerMessage) {
  const QString lower = providerMessage.toLower();
  for (const TMessageWords& words : kWords)
    if (lower.contains(QLatin1String(words.Piece))) return QString::fromUtf8(words.Words);
  // Reached only when no table entry matched; for example, database shop does not exist names
  // neither a column nor a relation and gives the missing-database words.
  if (lower.contains(QLatin1String("does not exist"))) {
    // "column "x" of relation "t" does not exist" names the relation too: the column comes first.
    const char* words = lower.contains(QLatin1String("column"))     ? "数据库缺少列"
                        : lower.contains(QLatin1String("relation")) ? "数据库缺少表"
                        : lower.contains(QLatin1String("database")) ? "数据库不存在"
                                                                    : "数据库缺少需要的对象";
    return QString::fromUtf8(words);
  }
  // An empty result tells callers that no words are known.
  return {};
}

QString DatabaseMessageInWords(const QString& providerMessage) {
  const QString words = DatabaseWords(providerMessage);
  if (words.isEmpty()) return providerMessage;
  // For example, "database is locked" becomes the phrase followed by (database is locked).
  return QStringLiteral("%1 (%2)").arg(words, providerMessage.trimmed());
}

QString DatabaseMessageForOperator(const QString& providerMessage) {
  // The program's own messages are already in the operator's words.
  if (HasChinese(providerMessage)) return providerMessage.trimmed();
  const QString words = DatabaseWords(providerMessage);
  // When no words are known, a generic failure phrase is used, and the provider's text is left
  // out.
  return QStringLiteral("%1. 详细信息已记入日志文件 harmoz.log.")
      .arg(words.isEmpty() ? QStringLiteral("数据库操作失败") : words);
}
