#pragma once

#include <QString>
#include <QStringList>

// Posts a form to an HTTP address and waits for the reply (the window blocks meanwhile).
class THttper {
 public:
  static constexpr int kTimeoutMilliseconds = 30000;

  // The form fields: each item a field name, "=" and the value (the value may span lines).
  // Names and values travel URL-encoded in the program's 8-bit code page.
  QStringList Params;

  // Sends Params to the http or https address and gives the reply body as text. True only when
  // the reply is exactly "ok"; any failure of the request gives false with an empty reply, and
  // ErrorText says why.
  bool Post(QString& reply, const QString& address);
  // Why the last Post did not succeed, in words for the operator; empty after a success.
  QString ErrorText() const { return errorText_; }

  // The request body Post sends for the fields.
  QByteArray FormBody() const;

 private:
  QString errorText_;
};
