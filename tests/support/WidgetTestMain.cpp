#include "TestDatabase.h"
#include "core/base/Formats.h"
#include "ui/app/Application.h"

int main(int argc, char** argv) {
  // Test discovery and runs outside ./test have no display. A suite built with a screen file
  // opens its windows on a screen of that size.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
#ifdef HARMOZ_TEST_SCREEN
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" HARMOZ_TEST_SCREEN);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  }
  // As in the program: the formats come before the application object.
  InstallProcessFormats();
  TApplication application(argc, argv);
  // Windows remember their places in the data folder: not in the build folder, not between runs.
  const TScratchHome home;
  return RunAllTests(argc, argv);
}
