#include "core/base/FileRename.h"

#include <QFile>
#include <filesystem>
#include <system_error>

QString RenameOver(const QString& from, const QString& to) {
  // QFile::rename refuses an existing target; the system's rename replaces it atomically.
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(from).toStdString(),
                          QFile::encodeName(to).toStdString(), error);
  return error ? QString::fromLocal8Bit(error.message()) : QString();
}
