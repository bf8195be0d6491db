/*
 * Keeps the operator table and the cached rows of this set (every login except sa) in step. Each
 * add, update or delete first passes a static check, then runs one parameterised statement on
 * Database(), and only after that statement returns mirrors the change into DataSet() through
 * LocateLoginId and SetRowValues. The checks compare only against the fixed super user id and the
 * global gOperator, so they can run before any statement or be called on their own.
 * GrantToManagers works straight on the database it is given and leaves the cached rows of any
 * open set untouched.
 */
#include "core/operators/OperatorSet.h"

#include "core/base/Errors.h"
#include "core/base/PasswordHash.h"
#include "core/base/Variants.h"
#include "core/operators/Operator.h"

namespace {

bool IsSuperUser(const QString& loginId) {
  return loginId == QLatin1String(kSuperUserId);
}

// An empty login id never counts as logged in, and with no gOperator no one does, so the
// self-protection checks then pass.
bool IsLoggedIn(const QString& loginId) {
  return gOperator && !gOperator->LoginId.isEmpty() && gOperator->LoginId == loginId;
}

// Each right is wrapped in its own commas, for example 10015 becomes ",10015,", so a search for
// 100 cannot match inside 10015 or 100001 as long as the stored text keeps this form.
QString RightEntry(int right) {
  return QStringLiteral(",%1,").arg(right);
}

bool GrantsManageOperators(const QString& rights) {
  return rights.contains(RightEntry(kRightManageOperators));
}

}  // namespace

TOperatorSet::TOperatorSet()
    : userIdField_(
          AddField(TFieldType::String, QStringLiteral("LoginId"), QStringLiteral("登陆名"))),
      passwdField_(
          AddField(TFieldType::String, QStringLiteral("Password"), QStringLiteral("密码"))),
      nameField_(AddField(TFieldType::String, QStringLiteral("Name"), QStringLiteral("姓名"))),
      contactField_(
          AddField(TFieldType::String, QStringLiteral("Contact"), QStringLiteral("联系方式"))),
      noteField_(AddField(TFieldType::String, QStringLiteral("Note"), QStringLiteral("备注"))),
      rightsField_(AddField(TFieldType::Memo, QStringLiteral("Rights"), QStringLiteral("权限"))) {
  // The super user's row is never loaded, so LocateLoginId cannot find it in the cache.
  OpenSql(QStringLiteral("select * from operator where LoginId<>'sa'"));
}

void TOperatorSet::CheckChangeable(const QString& loginId) {
  if (IsSuperUser(loginId))
    throw EError(
        QStringLiteral("\"%1\"是系统内置的超级用户,不能在这里添加、修改或删除.").arg(loginId));
}

void TOperatorSet::CheckDeletable(const QString& loginId) {
  // The super user test runs first, so deleting sa reports that reason even when sa is the one
  // logged in.
  CheckChangeable(loginId);
  if (IsLoggedIn(loginId))
    throw EError(QStringLiteral("不能删除当前登陆的操作员\"%1\".").arg(loginId));
}

void TOperatorSet::CheckRightsChange(const QString& loginId, const QString& rights) {
  CheckChangeable(loginId);
  // Only the logged-in operator's own rights are guarded: their new rights text must still contain
  // the manage-operators entry.
  if (IsLoggedIn(loginId) && !GrantsManageOperators(rights))
    throw EError(QStringLiteral("不能取消自己的\"操作员及权限管理\"权限."));
}

void TOperatorSet::AddOperator(const QString& loginId, const QString& password, const QString& name,
                               const QString& contact, const QString& note, const QString& rights) {
  CheckChangeable(loginId);
  // The digest is computed once, and the same text goes both to the table and to the cached row,
  // so the cache matches what was stored.
  const QString stored = TPasswordHash::ForStorage(password);
  Database().Execute(
      QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights)values("
                     ":LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
      {MakeParam(QStringLiteral("LoginId"), loginId), MakeParam(QStringLiteral("Password"), stored),
       MakeParam(QStringLiteral("Name"), name), MakeParam(QStringLiteral("Contact"), contact),
       MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights)});
  // The cached row is appended only when Execute returned without throwing, so a failing insert
  // such as a duplicate login id leaves the cache as it was.
  DataSet()->Append();
  SetRowValues(loginId, stored, name, contact, note, rights);
  DataSet()->Post();
}

bool TOperatorSet::UpdateOperator(const QString& loginId, const std::optional<QString>& newPassword,
                                  const QString& name, const QString& contact, const QString& note,
                                  const QString& rights) {
  CheckRightsChange(loginId, rights);
  TDBParameters params = {
      MakeParam(QStringLiteral("Name"), name), MakeParam(QStringLiteral("Contact"), contact),
      MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights),
      MakeParam(QStringLiteral("LoginId"), loginId)};
  QString stored;
  int changed = 0;
  // Only with a new password does the statement touch the Password column; otherwise the stored
  // digest or older plain text stays as it is.
  if (newPassword) {
    stored = TPasswordHash::ForStorage(*newPassword);
    params.append(MakeParam(QStringLiteral("Password"), stored));
    changed = Database().ExecuteCount(
        QStringLiteral("update operator set [Password]=:Password,Name=:Name,Contact=:Contact,"
                       "[Note]=:Note,Rights=:Rights where LoginId=:LoginId"),
        params);
  } else {
    changed = Database().ExecuteCount(
        QStringLiteral("update operator set Name=:Name,Contact=:Contact,[Note]=:Note,"
                       "Rights=:Rights where LoginId=:LoginId"),
        params);
  }
  // When no row matched, or more than one did, the cache is not touched.
  if (changed != 1) return false;
  // When the table changed but the row is not in the cache, the call still counts as a success.
  if (!LocateLoginId(loginId)) return true;
  // Without a new password the cached password is copied back, because SetRowValues rewrites every
  // field.
  if (!newPassword) stored = passwdField_->AsString();
  DataSet()->Edit();
  SetRowValues(loginId, stored, name, contact, note, rights);
  DataSet()->Post();
  return true;
}

bool TOperatorSet::DeleteOperator(const QString& loginId) {
  CheckDeletable(loginId);
  const int deleted =
      Database().ExecuteCount(QStringLiteral("delete from operator where LoginId=:LoginId"),
                              {MakeParam(QStringLiteral("LoginId"), loginId)});
  // The cached row is removed whether or not the statement deleted a row, so a row that is already
  // gone from the table also leaves the cache.
  if (LocateLoginId(loginId)) DataSet()->Delete();
  return deleted == 1;
}

QStringList TOperatorSet::GrantToManagers(const QList<int>& rights, TDatabase& database) {
  // Updates are gathered first and run only after the cursor has been read to its end, so no
  // statement runs while rows are still being fetched.
  QList<QPair<QString, QString>> changes;
  const auto operators =
      database.OpenRows(QStringLiteral("select LoginId, Rights from operator order by LoginId"));
  while (operators->Next()) {
    const QString loginId = VarToStr(operators->Value(0));
    QString held = VarToStr(operators->Value(1));
    // The super user is skipped even when it holds the manage-operators entry, and so is any
    // operator without that entry.
    if (IsSuperUser(loginId) || !GrantsManageOperators(held)) continue;
    const QString before = held;
    // Example: held ",100001," and rights {10015, 10016} give ",100001,,10015,,10016,"; a right
    // already held is not added twice.
    for (const int right : rights)
      if (!held.contains(RightEntry(right))) held += RightEntry(right);
    // Operators who already hold every right are left out of both the updates and the result.
    if (held != before) changes.append({loginId, held});
  }
  QStringList changed;
  for (const auto& [loginId, held] : changes) {
    database.Execute(
        QStringLiteral("update operator set Rights=:Rights where LoginId=:LoginId"),
        {MakeParam(QStringLiteral("Rights"), held), MakeParam(QStringLiteral("LoginId"), loginId)});
    // The result follows the order by LoginId of the select.
    changed << loginId;
  }
  return changed;
}

bool TOperatorSet::LocateLoginId(const QString& loginId) {
  return DataSet()->Locate(QStringLiteral("LoginId"), {loginId});
}

// Rewrites all six fields of the current row; callers wrap it in Append or Edit and Post.
void TOperatorSet::SetRowValues(const QString& loginId, const QString& storedPassword,
                                const QString& name, const QString& contact, const QString& note,
                                const QString& rights) {
  userIdField_->SetAsString(loginId);
  passwdField_->SetAsString(storedPassword);
  nameField_->SetAsString(name);
  contactField_->SetAsString(contact);
  noteField_->SetAsString(note);
  rightsField_->SetAsString(rights);
}
