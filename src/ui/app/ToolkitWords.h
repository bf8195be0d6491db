#pragma once

#include <QTranslator>

// Chinese for the few texts that Qt's Chinese catalogue lacks (the file dialogs name folders and
// drives through a context the catalogue does not have yet) and for QtKeychain's messages, which
// reach the operator inside the program's own when a desktop keychain fails. Installed after
// Qt's catalogue, it answers only for its own texts.
class TToolkitWords : public QTranslator {
  Q_OBJECT
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};
