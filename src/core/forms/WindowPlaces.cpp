#include "core/forms/WindowPlaces.h"

#include <QStringList>

#include "core/base/AppPaths.h"
#include "core/base/IniFile.h"

namespace {

// A name of its own for the operator before anyone logged in, which no operator can have.
QString SectionOf(const QString& user) {
  return QStringLiteral("windows:") + user;
}

}  // namespace

TWindowPlaces::TWindowPlaces(QString fileName)
    : fileName_(fileName.isEmpty() ? TAppPaths::HomeFile(QStringLiteral("windows.ini"))
                                   : std::move(fileName)) {}

std::optional<RWindowPlace> TWindowPlaces::Load(const QString& user, const QString& window) const {
  const QStringList parts =
      TIniFile(fileName_).ReadString(SectionOf(user), window, QString()).split(u',');
  if (parts.size() != 5) return std::nullopt;
  int numbers[5] = {};
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    numbers[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  const QRect frame(numbers[0], numbers[1], numbers[2], numbers[3]);
  if (frame.width() < 50 || frame.height() < 50) return std::nullopt;
  return RWindowPlace{frame, numbers[4] != 0};
}

void TWindowPlaces::Save(const QString& user, const QString& window, const RWindowPlace& place) {
  const QRect& f = place.Frame;
  const QString value = QStringLiteral("%1,%2,%3,%4,%5")
                            .arg(f.x())
                            .arg(f.y())
                            .arg(f.width())
                            .arg(f.height())
                            .arg(place.Maximized ? 1 : 0);
  // Most windows close where they opened: the file is written only when a place changed.
  TIniFile file(fileName_);
  if (file.ReadString(SectionOf(user), window, QString()) != value)
    file.WriteString(SectionOf(user), window, value);
}
