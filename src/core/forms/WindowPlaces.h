#pragma once

#include <QRect>
#include <QString>
#include <optional>

// Where an operator left a window: its frame in the normal state and whether it was maximized.
struct RWindowPlace {
  QRect Frame;
  bool Maximized = false;
};

// The places of list windows and editors, one section per operator, one key per window, kept in
// a file of this machine (screens differ from counter to counter).
class TWindowPlaces {
 public:
  // The file in the data folder unless another is given.
  explicit TWindowPlaces(QString fileName = QString());

  std::optional<RWindowPlace> Load(const QString& user, const QString& window) const;
  // Throws when the file cannot be written.
  void Save(const QString& user, const QString& window, const RWindowPlace& place);

 private:
  QString fileName_;
};
