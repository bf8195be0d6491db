#include "ui/app/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/ScreenMessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  FollowActiveWindows(this);
  InstallToolkitTranslation();
}

void TApplication::InstallToolkitTranslation() {
  // The toolkit's own windows (file dialogs, the print preview, standard buttons) speak Chinese
  // like the rest of the program when Qt's translations are installed.
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else
    delete translator;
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
