/*
 * Appends time-stamped entries to the fault log, first rotating the file when it has grown past
 * kRotateBytes. One mutex guards both the path override and each write, so entries from several
 * threads never interleave and rotation is never raced. FilePath takes that same mutex itself, and
 * QMutex is not recursive, so Write reads the path before it locks.
 */
#include "core/base/FaultLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "core/base/AppPaths.h"

namespace {

constexpr char kLogFileName[] = "harmoz.log";

QMutex& LogMutex() {
  static QMutex mutex;
  return mutex;
}

QString& PathOverride() {
  static QString path;
  return path;
}

// Shifts the older files up by one: with kKeptFiles 3, ".3" is removed, ".2" becomes ".3", ".1"
// becomes ".2" and the current file becomes ".1". The loop runs from the highest index down
// because QFile::rename refuses an existing target.
void Rotate(const QString& path) {
  QFile::remove(path + QStringLiteral(".%1").arg(TFaultLog::kKeptFiles));
  for (int index = TFaultLog::kKeptFiles - 1; index >= 1; --index)
    QFile::rename(path + QStringLiteral(".%1").arg(index),
                  path + QStringLiteral(".%1").arg(index + 1));
  QFile::rename(path, path + QStringLiteral(".1"));
}

}  // namespace

QString TFaultLog::FileName() {
  return QString::fromLatin1(kLogFileName);
}

QString TFaultLog::FilePath() {
  QMutexLocker lock(&LogMutex());
  if (!PathOverride().isEmpty()) return PathOverride();
  return TAppPaths::HomeFile(FileName());
}

void TFaultLog::SetFilePath(const QString& path) {
  QMutexLocker lock(&LogMutex());
  PathOverride() = path;
}

void TFaultLog::Write(const QString& subject, const QString& detail) {
  const QString path = FilePath();
  QMutexLocker lock(&LogMutex());
  // A missing file reports size 0, so the first write never rotates.
  if (QFileInfo(path).size() > kRotateBytes) Rotate(path);
  QFile file(path);
  // A log that cannot be written must not become a second fault: the entry is dropped.
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  entry += u' ' + subject + u'\n';
  if (!detail.isEmpty()) {
    QString indented = detail.trimmed();
    indented.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Every detail line is indented by four spaces, so only the subject line starts with a time
    // stamp.
    indented.replace(u'\n', QStringLiteral("\n    "));
    entry += QStringLiteral("    ") + indented + u'\n';
  }
  file.write(entry.toUtf8());
}
