#include "ui/app/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "ui/app/FileDialogColumns.h"
#include "ui/app/ToolkitWords.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/ScreenMessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  FollowActiveWindows(this);
  InstallToolkitTranslation();
  installEventFilter(new TFileDialogColumns(this));
}

void TApplication::InstallToolkitTranslation() {
  // The toolkit's own windows (file dialogs, the print preview, standard buttons) speak Chinese
  // like the rest of the program. Qt's catalogue covers every Qt module the program links (Qt
  // Charts has no texts to translate); the program's own words fill its gaps and give QtKeychain's
  // messages, whose only catalogue is in traditional characters.
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else
    delete translator;
  installTranslator(new TToolkitWords(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

void TApplication::ShowException(std::exception_ptr error) {
  ShowError(error);
}

void TApplication::InstallScreenMessageBox() {
  InstallMessageBox(std::make_unique<TScreenMessageBox>());
}
