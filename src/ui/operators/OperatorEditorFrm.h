#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui/forms/DialogForms.h"

class QLineEdit;
class QListWidget;

// "操作员属性": an operator's login id, password (twice), name, contact, note and the check list
// of rights. An existing operator's login id is locked. The stored password never comes into
// the dialog: its entries start empty and leaving them empty keeps the stored password.
class TOperatorEditorFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TOperatorEditorFrm(QWidget* parent = nullptr);

  // Appends a right to the check list, unchecked.
  void AddRight(const QString& caption, int number);
  // Empties every entry, unchecks every right and frees the login id for a new operator.
  void ResetFields();

  // The login id without blanks around it.
  QString UserId() const;
  // A login id that is not empty locks the entry: an existing operator keeps the id.
  void SetUserId(const QString& userId);
  // The first password entry.
  QString Passwd() const;
  // Sets both password entries.
  void SetPasswd(const QString& password);
  // For an existing operator: both entries empty stand for the stored password.
  void KeepStoredPassword();
  // The password to store; none while the stored one is kept.
  std::optional<QString> NewPasswd() const;
  QString EmpName() const;
  void SetEmpName(const QString& name);
  QString EmpTel() const;
  void SetEmpTel(const QString& contact);
  QString EmpNote() const;
  void SetEmpNote(const QString& note);
  // ",<number>," for every checked right, in list order; empty when none is checked.
  QString Rights() const;
  // Checks exactly the rights whose ",<number>," the text contains.
  void SetRights(const QString& rights);

  // Run by OK after the entries passed their checks; false or an error keeps the editor open.
  std::function<bool()> OnSave;
  // Refuses an empty login id and differing passwords, then saves through OnSave.
  bool OkBtn1Click() override;

  QLineEdit* edtUserId1;
  QLineEdit* edtPassword1;
  QLineEdit* edtPassword2;
  QLineEdit* edtName1;
  QLineEdit* edtContact1;
  QLineEdit* edtNote1;
  QListWidget* CheckListBox1;

 protected:
  // The check list is the last field: Enter there presses OK, as in a last edit (Space and a
  // double click toggle the right).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetPasswordKept(bool kept);

  bool passwordKept_ = false;
};
