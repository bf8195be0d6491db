#pragma once

#include <QString>

// Where the program keeps its files. The home folder holds the files that live beside the program
// (cfg.ini, the default data file, the server aliases): $HARMOZ_HOME when set; for an installed
// program the per-user data folder; otherwise (a build tree, an unpacked folder) the executable's
// folder when it is writable, else the per-user data folder.
class TAppPaths {
 public:
  static QString HomeDir();
  // The folder of the running executable, without a trailing separator.
  static QString ExeDir();
  // The shipped files of an installed program (<prefix>/share/harmoz beside <prefix>/bin); empty
  // when the program runs from a build tree or an unpacked folder.
  static QString InstalledShareDir();
  // The per-user data folder ($XDG_DATA_HOME/harmoz), the same for both programs.
  static QString UserDataDir();
  // A shipped read-only file (templates, help, tips, pictures): for an installed program in its
  // share folder only; otherwise next to the executable, in its resources folder or in the
  // source tree's. Empty when it is nowhere.
  static QString FindShared(const QString& relativePath);
  static QString HomeFile(const QString& fileName);
};
