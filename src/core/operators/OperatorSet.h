#pragma once

#include <QString>
#include <optional>

#include "core/db/RecordSet.h"

// Every operator except the super user, read when the set is made. Each change is one statement;
// the cached rows follow only after the statement succeeded, and statement errors (a duplicate
// login id, for example) reach the caller.
//
// The set never adds, changes or deletes the super user "sa", and it keeps the logged-in
// operator (gOperator) from deleting themselves or taking away their own right to manage
// operators: such a change raises an error that says why, before any statement runs.
class TOperatorSet : public TRecordSet {
 public:
  TOperatorSet();

  TField* UserIdField() const { return userIdField_; }
  // The stored password text (a digest, or plain text from an older database).
  TField* PasswdField() const { return passwdField_; }
  TField* NameField() const { return nameField_; }
  TField* ContactField() const { return contactField_; }
  TField* NoteField() const { return noteField_; }
  TField* RightsField() const { return rightsField_; }

  // Stores the password as its digest (an empty password stays empty).
  void AddOperator(const QString& loginId, const QString& password, const QString& name,
                   const QString& contact, const QString& note, const QString& rights);
  // Without a new password the stored one is kept as it is; a new password is stored as its
  // digest (an empty one stays empty). False when the operator's row is gone.
  bool UpdateOperator(const QString& loginId, const std::optional<QString>& newPassword,
                      const QString& name, const QString& contact, const QString& note,
                      const QString& rights);
  // False when the operator's row was gone already.
  bool DeleteOperator(const QString& loginId);

  // Raise an error naming the reason when the change is not allowed.
  static void CheckChangeable(const QString& loginId);
  static void CheckDeletable(const QString& loginId);
  static void CheckRightsChange(const QString& loginId, const QString& rights);

  // Gives the rights to every operator who holds the right to manage operators and lacks them.
  // The entries go after the ones held, which keeps the editor's order while the rights given are
  // the last ones the editor lists. Returns the login ids changed.
  static QStringList GrantToManagers(const QList<int>& rights, TDatabase& database);

 private:
  bool LocateLoginId(const QString& loginId);
  void SetRowValues(const QString& loginId, const QString& storedPassword, const QString& name,
                    const QString& contact, const QString& note, const QString& rights);

  TField* userIdField_;
  TField* passwdField_;
  TField* nameField_;
  TField* contactField_;
  TField* noteField_;
  TField* rightsField_;
};
