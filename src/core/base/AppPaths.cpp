/*
 * Works out the program's folders from the executable's location, the environment and the
 * platform's per-user data folder. HomeDir and FindShared both rely on InstalledShareDir, where a
 * share/harmoz folder beside the executable's parent marks an installed program. Nothing is
 * cached, so each call looks again.
 */
#include "core/base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString TAppPaths::ExeDir() {
  // Without a QCoreApplication, the current folder is used instead of the executable's.
  const QString dir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return QDir::toNativeSeparators(QDir::cleanPath(dir));
}

QString TAppPaths::InstalledShareDir() {
  const QString share = QDir::cleanPath(ExeDir() + QStringLiteral("/../share/harmoz"));
  return QFileInfo(share).isDir() ? share : QString();
}

QString TAppPaths::UserDataDir() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/harmoz"));
}

QString TAppPaths::HomeDir() {
  const QString fromEnvironment = qEnvironmentVariable("HARMOZ_HOME");
  QString dir;
  if (!fromEnvironment.isEmpty()) {
    dir = fromEnvironment;
  } else if (InstalledShareDir().isEmpty() && QFileInfo(ExeDir()).isWritable()) {
    // An installed program's folder may be writable (run as root), yet holds no data.
    dir = ExeDir();
  } else {
    dir = UserDataDir();
  }
  // The chosen folder is created on each call, so callers can write files into it directly.
  QDir().mkpath(dir);
  return QDir::cleanPath(dir);
}

QString TAppPaths::HomeFile(const QString& fileName) {
  return HomeDir() + u'/' + fileName;
}

QString TAppPaths::FindShared(const QString& relativePath) {
  const QString installed = InstalledShareDir();
  const QString exeDir = ExeDir();
  // An installed program looks only in its share folder; otherwise the candidates are tried in
  // order and the first that exists wins, with the compiled-in source resources last.
  const QStringList candidates =
      !installed.isEmpty() ? QStringList{installed + u'/' + relativePath}
                           : QStringList{
                                 exeDir + u'/' + relativePath,
                                 exeDir + QStringLiteral("/resources/") + relativePath,
                                 exeDir + QStringLiteral("/../resources/") + relativePath,
                                 QStringLiteral(HARMOZ_SOURCE_RESOURCES "/") + relativePath,
                             };
  for (const QString& candidate : candidates)
    if (QFileInfo::exists(candidate)) return QDir::cleanPath(candidate);
  return {};
}
