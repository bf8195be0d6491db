/*
 * Reads a tips file into a list of trimmed tips, leaving out blank lines and lines starting with
 * "#".
 */
#include "core/app/Tips.h"

#include <QFile>

QStringList LoadTips(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList tips;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString tip = line.trimmed();
    if (!tip.isEmpty() && !tip.startsWith(u'#')) tips << tip;
  }
  return tips;
}
