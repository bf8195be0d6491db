#pragma once

#include <QString>
#include <exception>

#include "core/base/DatabaseWords.h"

// The program's error: a message in the operator's language. Every failure that reaches the
// application's default error box is one of these.
class EError : public std::exception {
 public:
  explicit EError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// A statement or query failed. The message is for the operator: the provider's message in the
// operator's words, never the database's own text or the statement; both stay available here and
// are written to the fault log where the statement failed.
class EDatabaseError : public EError {
 public:
  EDatabaseError(QString providerMessage, QString sql)
      : EError(DatabaseMessageForOperator(providerMessage)),
        providerMessage_(std::move(providerMessage)),
        sql_(std::move(sql)) {}
  const QString& ProviderMessage() const { return providerMessage_; }
  const QString& Sql() const { return sql_; }

 private:
  QString providerMessage_;
  QString sql_;
};

// The database was busy: another writer held the lock, or the server broke a deadlock or a
// serialization conflict. Nothing of the transaction stays; it may be tried again as a whole.
class EDatabaseBusy : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// The connection to the database server broke (the server restarted, the network dropped). The
// connection has been closed; the next statement opens it again. When the break came during a
// commit, Xid names the transaction, so that whether it was committed can be asked afterwards.
class EConnectionLost : public EDatabaseError {
 public:
  EConnectionLost(QString providerMessage, QString sql, qint64 xid = 0)
      : EDatabaseError(std::move(providerMessage), std::move(sql)), xid_(xid) {}
  qint64 Xid() const { return xid_; }

 private:
  qint64 xid_;
};

// A statement's parameters do not fit its text (a name it lacks, a marker left without value).
class EParameterError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A silent abort: ends the current command without any message.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "operation aborted"; }
};

// Ends the current command silently.
[[noreturn]] inline void Abort() {
  throw EAbort();
}
