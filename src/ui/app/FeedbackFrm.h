#pragma once

#include <QString>
#include <functional>

#include "core/app/Feedback.h"
#include "ui/forms/DialogForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Asks where to save a file; empty when the operator cancels.
using TSaveFileNamePrompt =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested)>;
// Installs the prompt the feedback form asks (tests answer it themselves); an empty one restores
// the file dialog. Returns the previous one.
TSaveFileNamePrompt InstallFeedbackFilePrompt(TSaveFileNamePrompt prompt);

// "用户反馈表": a thank-you, the topics the maker would like to hear about, the note, the contact
// entries (prefilled from the company profile) and the switch that offers the form at exit.
// "提交(&S)" posts the report to the feedback address of cfg.ini; while none is set it offers to
// save the report to a file instead. A report that could not be sent or saved keeps the form
// open with everything written in it.
class TFeedbackFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TFeedbackFrm(QWidget* parent = nullptr);

  RFeedback Values() const;
  bool OkBtn1Click() override;

  QLabel* Label1;
  QPlainTextEdit* Memo1;
  QLineEdit* edtCompany1;
  QLineEdit* edtAddress1;
  QLineEdit* edtZip1;
  QLineEdit* edtLinkman1;
  QLineEdit* edtTel1;
  QLineEdit* edtEmail1;
  QCheckBox* chkPrompt1;

 private:
  QWidget* BuildThanks();
  QWidget* BuildContacts();
  bool Send(const QString& report, const QString& address);
  bool OfferToSave(const QString& report);
};
