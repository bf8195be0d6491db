/*
 * Builds a modal form that shows the user id in a disabled, window-coloured entry above three
 * masked entries: the current password, and the new one typed twice. TScreenPasswordDialog adapts
 * the form to IPasswordDialog. Its Execute fills the entries from an RPasswordChange, runs the
 * form and copies the typed values back. InstallScreenPasswordDialog registers a factory that
 * makes one such dialog per user id. NewPasswordsAgree checks the two new entries before the
 * dialog may close; OkBtn1Click here and the super user form both call it.
 */
#include "ui/operators/PasswordChangerFrm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/MessageBox.h"
#include "core/operators/PasswordDialog.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/PasswordEdit.h"

namespace {

// The entries stand in the middle of the dialog, the operator a little apart from the passwords.
constexpr QMargins kMargins(40, 30, 60, 12);
constexpr int kGroupSpacing = 10;

class TScreenPasswordDialog : public IPasswordDialog {
 public:
  explicit TScreenPasswordDialog(const QString& userId) : form_(OwnerWindow()) {
    form_.SetUserId(userId);
  }

  // The entries are copied back whether or not the operator confirmed; only the return value tells
  // the caller whether to use them. Both new-password edits start with the same value, so a pair
  // the operator leaves unchanged still agrees.
  bool Execute(RPasswordChange& entries) override {
    form_.edtPassword1->setText(entries.PrePasswd);
    form_.edtNewPassword1->setText(entries.NewPasswd);
    form_.edtNewPassword2->setText(entries.NewPasswd);
    const bool confirmed = form_.exec() == QDialog::Accepted;
    entries.PrePasswd = form_.PrePasswd();
    entries.NewPasswd = form_.NewPasswd();
    return confirmed;
  }

 private:
  TPasswordChangerFrm form_;
};

}  // namespace

TPasswordChangerFrm::TPasswordChangerFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("PasswordChangerFrm"));
  setWindowTitle(QStringLiteral("更改密码"));
  QWidget* panel = ClientPanel();
  TFormLayout form(panel, kMargins);
  // Creates a line edit in the panel and adds it as a captioned row. It hands the caption label
  // back through the out-pointer and names both, e.g. Label2 and edtPassword1.
  const auto addEntry = [panel, &form](const QString& caption, const char* labelName,
                                       const char* editName, QLabel** label) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QLatin1String(editName));
    *label = form.Row(caption, edit).Caption();
    (*label)->setObjectName(QLatin1String(labelName));
    return edit;
  };
  edtUserId1 = addEntry(QStringLiteral("当前用户"), "Label1", "edtUserId1", &Label1);
  form.Space(kGroupSpacing);
  edtPassword1 = addEntry(QStringLiteral("当前密码"), "Label2", "edtPassword1", &Label2);
  edtNewPassword1 = addEntry(QStringLiteral("新密码"), "Label3", "edtNewPassword1", &Label3);
  edtNewPassword2 = addEntry(QStringLiteral("新密码验证"), "Label4", "edtNewPassword2", &Label4);
  form.Stretch();

  edtUserId1->setEnabled(false);
  // The disabled base colour is set to the dialog's window colour, so the fixed user id reads as
  // part of the form rather than as a greyed entry.
  QPalette formColour = edtUserId1->palette();
  formColour.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
  edtUserId1->setPalette(formColour);
  // The user id stays readable; only the three password entries are masked.
  for (QLineEdit* edit : {edtPassword1, edtNewPassword1, edtNewPassword2}) ShowAsStars(edit);
  // Focus starts on the current password, the first entry the operator can type in.
  edtPassword1->setFocus();
}

QString TPasswordChangerFrm::UserId() const {
  return edtUserId1->text();
}

void TPasswordChangerFrm::SetUserId(const QString& userId) {
  edtUserId1->setText(userId);
}

QString TPasswordChangerFrm::PrePasswd() const {
  return edtPassword1->text();
}

QString TPasswordChangerFrm::NewPasswd() const {
  return edtNewPassword1->text();
}

bool TPasswordChangerFrm::OkBtn1Click() {
  return NewPasswordsAgree(edtNewPassword1, edtNewPassword2);
}

bool NewPasswordsAgree(QLineEdit* first, QLineEdit* second) {
  // The texts are compared exactly, so two empty entries agree; callers that need a password check
  // for empty themselves. On a mismatch both entries are cleared and focus goes back to the first,
  // so the pair is typed again.
  if (first->text() == second->text()) return true;
  MessageBox().Show(TMsgKind::Plain, QStringLiteral("两次输入的新密码不一样,请确认并重新输入."),
                    TMsgButtons::Ok);
  first->clear();
  second->clear();
  first->setFocus();
  return false;
}

void InstallScreenPasswordDialog() {
  // Each call of the registered factory makes a new dialog for that user id, owned by the returned
  // pointer.
  InstallPasswordDialog([](const QString& userId) -> std::unique_ptr<IPasswordDialog> {
    return std::make_unique<TScreenPasswordDialog>(userId);
  });
}
