#pragma once

#include <QString>

// The program's fault log, harmoz.log in the home folder (beside cfg.ini): what a database said
// and the statement it said it about, and what the connection went through. Message boxes tell
// the operator in plain words; the technical detail is kept here for whoever looks after the
// counter. The file is rotated when it grows beyond a limit, keeping a few older files.
class TFaultLog {
 public:
  // Appends one entry with the time: the subject and, on the following lines, the detail.
  static void Write(const QString& subject, const QString& detail = QString());
  static QString FilePath();
  // Where the log goes from now on (tests); empty returns to the home folder.
  static void SetFilePath(const QString& path);
  // The size beyond which the file is moved to .1 (and .1 to .2, ...).
  static constexpr qint64 kRotateBytes = 1024 * 1024;
  static constexpr int kKeptFiles = 3;
  // The file name as the operator reads it in messages.
  static QString FileName();
};
