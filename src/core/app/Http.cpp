/*
 * Sends the feedback form as a GBK, URL-encoded POST and turns the outcome into text for the
 * operator. Post checks the address, posts FormBody and runs a local event loop until the reply
 * finishes, so the call blocks. Network failures are worded by NetworkErrorText, and the body is
 * decoded by DecodeReply. errorText_ is cleared at the start of each Post and set on every failing
 * path.
 */
#include "core/app/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QUrl>
#include <memory>

#include "core/base/Gbk.h"

namespace {

QString NetworkErrorText(const QNetworkReply& reply) {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A status of 400 or more is reported first, whatever error code comes with it.
  if (status >= 400) return QStringLiteral("服务器返回错误(HTTP %1)").arg(status);
  switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("找不到服务器");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("连接超时");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("服务器中断了连接");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("安全连接失败");
    default:
      return QStringLiteral("网络错误(%1)").arg(static_cast<int>(reply.error()));
  }
}

// The reply in UTF-8 when it is valid UTF-8, otherwise in the 8-bit code page.
QString DecodeReply(const QByteArray& body) {
  // Stateless, so the error flag reflects only this body.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  return utf8.hasError() ? FromGbk(body) : text;
}

}  // namespace

QByteArray THttper::FormBody() const {
  QByteArrayList fields;
  for (const QString& param : Params) {
    // Splits at the first "=": Note=a=b gives name Note and value a=b, and an item without "="
    // sends its whole text as the name with an empty value.
    const qsizetype equals = param.indexOf(u'=');
    const QString name = equals < 0 ? param : param.left(equals);
    const QString value = equals < 0 ? QString() : param.mid(equals + 1);
    fields << ToGbk(name).toPercentEncoding() + '=' + ToGbk(value).toPercentEncoding();
  }
  return fields.join('&');
}

bool THttper::Post(QString& reply, const QString& address) {
  reply.clear();
  errorText_.clear();
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (address.trimmed().isEmpty()) {
    errorText_ = QStringLiteral("没有设置反馈地址");
    return false;
  }
  if (!url.isValid() ||
      (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
      url.host().isEmpty()) {
    errorText_ = QStringLiteral("地址\"%1\"不是有效的网址").arg(address);
    return false;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QStringLiteral("application/x-www-form-urlencoded; charset=GBK"));
  request.setTransferTimeout(kTimeoutMilliseconds);
  // The reply is owned here and is deleted before the manager, which is declared earlier.
  std::unique_ptr<QNetworkReply> sent(manager.post(request, FormBody()));
  QEventLoop loop;
  QObject::connect(sent.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The connection is made before this check, so a reply that finishes meanwhile is not missed;
  // user input is held back while waiting.
  if (!sent->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (sent->error() != QNetworkReply::NoError) {
    errorText_ = NetworkErrorText(*sent);
    return false;
  }
  reply = DecodeReply(sent->readAll());
  if (reply == QLatin1String("ok")) return true;
  errorText_ = reply.isEmpty() ? QStringLiteral("服务器没有回复") : reply;
  return false;
}
