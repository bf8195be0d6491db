/*
 * Loads an operator's row, checks its password and rights, and stores new passwords as digests
 * through TPasswordHash. gOperator points to the logged-in operator. The right check installed by
 * InstallOperatorRightCheck calls through it, so it must be set before any command checks a right.
 * Password holds whatever the row stored, and SetPassword replaces it only after the database
 * accepted the new digest.
 */
#include "core/operators/Operator.h"

#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/PasswordHash.h"
#include "core/db/RecordSet.h"
#include "core/operators/PasswordDialog.h"

TOperator* gOperator = nullptr;

// Assigning a fresh object empties every field; LoadByLoginId relies on this for a missing or
// ambiguous login id.
void TOperator::Clear() {
  *this = TOperator();
}

void TOperator::LoadByLoginId(const QString& loginId) {
  TRecordSet operators;
  const int found = operators.OpenSql(
      QStringLiteral("select LoginId,Password,Name,Contact,[Note],Rights from operator where "
                     "LoginId=:LoginId"),
      {MakeParam(QStringLiteral("LoginId"), loginId)});
  // Clear comes after the query, so if OpenSql raises, the previously loaded fields remain.
  Clear();
  TDataSet* row = operators.DataSet();
  // Only exactly one row fills the fields. Zero or several leave them cleared, and CheckPassword
  // then fails because LoginId is empty.
  if (found == 1) {
    row->First();
    LoginId = row->Field(0)->AsString();
    Password = row->Field(1)->AsString();
    Name = row->Field(2)->AsString();
    Contact = row->Field(3)->AsString();
    Note = row->Field(4)->AsString();
    Rights = row->Field(5)->AsString();
  }
  row->Close();
}

bool TOperator::CheckPassword(const QString& password) const {
  return !LoginId.isEmpty() && TPasswordHash::Matches(password, Password);
}

bool TOperator::UpgradeStoredPassword(const QString& password) {
  // The password is checked again here, so a password that does not match is never rewritten.
  if (!TPasswordHash::NeedsRehash(Password) || !CheckPassword(password)) return false;
  SetPassword(password);
  return true;
}

bool TOperator::HasRight(int right) const {
  // The commas on both sides keep right 1 from matching inside ",12,". The super user passes every
  // check regardless of Rights.
  return LoginId == QLatin1String(kSuperUserId) ||
         Rights.contains(QStringLiteral(",%1,").arg(right));
}

bool TOperator::CheckRight(int right, bool abort) const {
  if (HasRight(right)) return true;
  ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
  // With abort, the false return is not reached; the header describes Abort as ending the command
  // silently.
  if (abort) Abort();
  return false;
}

void TOperator::SetPassword(const QString& newPassword) {
  const QString stored = TPasswordHash::ForStorage(newPassword);
  const int changed =
      gDatabase->ExecuteCount(QStringLiteral("update operator set [Password]=:Password where "
                                             "LoginId=:LoginId"),
                              {MakeParam(QStringLiteral("Password"), stored),
                               MakeParam(QStringLiteral("LoginId"), LoginId)});
  // A count other than 1 means the row is gone. Password keeps its old value, so the object still
  // matches the database.
  if (changed != 1) throw EError(QStringLiteral("操作员\"%1\"已不存在,密码未能保存.").arg(LoginId));
  Password = stored;
}

void TOperator::ChangePassword() {
  std::unique_ptr<IPasswordDialog> dialog = CreatePasswordDialog(LoginId);
  RPasswordChange entries;
  // Each refusal continues the loop and reopens the dialog with the same entries. Only a cancel or
  // a successful save leaves it.
  while (dialog->Execute(entries)) {
    if (!CheckPassword(entries.PrePasswd)) {
      ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
      continue;
    }
    try {
      SetPassword(entries.NewPasswd);
    } catch (const EError& error) {
      ShowInfo(error.Message());
      continue;
    }
    ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
    return;
  }
}

void InstallOperatorRightCheck() {
  // gOperator is read at each check rather than captured, so it may change after installation but
  // must not be null when a right is checked.
  InstallRightCheck([](int right) { return gOperator->CheckRight(right, true); });
}
