/*
 * Builds the operator editor: captioned entries in a left column and a check list of rights on the
 * right, each right carrying its number as item data. Setters fill the entries and getters read
 * them back. Rights travel as a text of ",number," pieces. An existing operator is shown with a
 * locked login id and in kept-password mode, where empty password entries mean no new password. OK
 * checks the login id and the two passwords, then leaves the outcome to OnSave.
 */
#include "ui/operators/OperatorEditorFrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/PasswordEdit.h"

namespace {

const QSize kClientSize(520, 381);
constexpr int kEntryWidth = 180;
constexpr int kRightItemHeight = 20;
// The right's number is stored under this role on each check list item.
constexpr int kRightNumberRole = Qt::UserRole;

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setFixedWidth(kEntryWidth);
  return edit;
}

// Commas on both sides keep numbers apart. In ",11,3," there is no ",1,", and a joined ",2,,5,"
// still holds each piece whole.
QString RightEntry(int number) {
  return QStringLiteral(",%1,").arg(number);
}

}  // namespace

TOperatorEditorFrm::TOperatorEditorFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("OperatorEditorFrm"));
  setWindowTitle(QStringLiteral("操作员属性"));
  setFixedSize(kClientSize);
  QWidget* panel = ClientPanel();
  auto* columns = new QHBoxLayout(panel);
  columns->setContentsMargins(27, 20, 20, 8);
  columns->setSpacing(20);

  auto* entries = new QWidget(panel);
  TFormLayout form(entries, QMargins(0, 0, 0, 0));
  // Each entry is a block with its caption above the edit, added across the form's full width; the
  // edit is returned so it can be stored in its field.
  const auto addEntry = [entries, &form](const QString& caption, const char* name) {
    QLineEdit* edit = NewEdit(entries, name);
    auto* block = new QWidget(entries);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(caption, block));
    column->addWidget(edit);
    form.Wide(block);
    return edit;
  };
  edtUserId1 = addEntry(QStringLiteral("登陆名"), "edtUserId1");
  edtPassword1 = addEntry(QStringLiteral("密码"), "edtPassword1");
  edtPassword2 = addEntry(QStringLiteral("验证密码"), "edtPassword2");
  auto* separator = new QFrame(entries);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  form.Wide(separator);
  edtName1 = addEntry(QStringLiteral("姓名"), "edtName1");
  edtContact1 = addEntry(QStringLiteral("联系方式"), "edtContact1");
  edtNote1 = addEntry(QStringLiteral("备注"), "edtNote1");
  form.Stretch();
  columns->addWidget(entries);

  auto* rights = new QWidget(panel);
  auto* rightsColumn = new QVBoxLayout(rights);
  rightsColumn->setContentsMargins(0, 0, 0, 0);
  rightsColumn->setSpacing(2);
  rightsColumn->addWidget(new QLabel(QStringLiteral("权限"), rights));
  CheckListBox1 = new QListWidget(rights);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  rightsColumn->addWidget(CheckListBox1, 1);
  columns->addWidget(rights, 1);
  // Double-clicking a right flips its check, like Space does.
  connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });

  // Tab goes down the left column, into the rights list, then over the buttons.
  for (QLineEdit* edit : {edtPassword1, edtPassword2}) ShowAsStars(edit);
  QWidget* previous = edtUserId1;
  for (QWidget* next :
       std::initializer_list<QWidget*>{edtPassword1, edtPassword2, edtName1, edtContact1, edtNote1,
                                       CheckListBox1, OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  CheckListBox1->clear();
  // Starts in the new-operator state: entries empty, id editable, passwords not kept.
  ResetFields();
}

void TOperatorEditorFrm::AddRight(const QString& caption, int number) {
  auto* item = new QListWidgetItem(caption, CheckListBox1);
  item->setData(kRightNumberRole, number);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setSizeHint(QSize(0, kRightItemHeight));
}

void TOperatorEditorFrm::ResetFields() {
  for (QLineEdit* edit : {edtUserId1, edtPassword1, edtPassword2, edtName1, edtContact1, edtNote1})
    edit->clear();
  SetPasswordKept(false);
  SetRights(QString());
  edtUserId1->setEnabled(true);
  // A default palette undoes the form-coloured base that SetUserId gives a locked id.
  edtUserId1->setPalette(QPalette());
  edtUserId1->setFocus();
}

QString TOperatorEditorFrm::UserId() const {
  // Blanks around a login id would only make it hard to type at the login.
  return edtUserId1->text().trimmed();
}

void TOperatorEditorFrm::SetUserId(const QString& userId) {
  edtUserId1->setText(userId);
  // An empty id only clears the text; lock and focus stay as they were.
  if (userId.isEmpty()) return;
  edtUserId1->setEnabled(false);
  QPalette formColour = edtUserId1->palette();
  // The locked entry's background takes the form's colour, so the id reads as fixed text.
  formColour.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
  edtUserId1->setPalette(formColour);
  edtPassword1->setFocus();
}

QString TOperatorEditorFrm::Passwd() const {
  return edtPassword1->text();
}

void TOperatorEditorFrm::SetPasswd(const QString& password) {
  edtPassword1->setText(password);
  edtPassword2->setText(password);
  // The entries now hold a real password, so empty no longer means "keep".
  SetPasswordKept(false);
}

void TOperatorEditorFrm::KeepStoredPassword() {
  edtPassword1->clear();
  edtPassword2->clear();
  SetPasswordKept(true);
}

void TOperatorEditorFrm::SetPasswordKept(bool kept) {
  passwordKept_ = kept;
  // The hint is shown only in kept mode and cleared otherwise.
  const QString hint = kept ? QStringLiteral("不修改请留空") : QString();
  edtPassword1->setPlaceholderText(hint);
  edtPassword2->setPlaceholderText(hint);
}

std::optional<QString> TOperatorEditorFrm::NewPasswd() const {
  // No new password only when kept mode is on and both entries are empty. Typing anything, or an
  // empty password outside kept mode, returns the first entry's text, which OK has already matched
  // against the second.
  if (passwordKept_ && edtPassword1->text().isEmpty() && edtPassword2->text().isEmpty())
    return std::nullopt;
  return edtPassword1->text();
}

QString TOperatorEditorFrm::EmpName() const {
  return edtName1->text();
}

void TOperatorEditorFrm::SetEmpName(const QString& name) {
  edtName1->setText(name);
}

QString TOperatorEditorFrm::EmpTel() const {
  return edtContact1->text();
}

void TOperatorEditorFrm::SetEmpTel(const QString& contact) {
  edtContact1->setText(contact);
}

QString TOperatorEditorFrm::EmpNote() const {
  return edtNote1->text();
}

void TOperatorEditorFrm::SetEmpNote(const QString& note) {
  edtNote1->setText(note);
}

QString TOperatorEditorFrm::Rights() const {
  QString rights;
  for (int row = 0; row < CheckListBox1->count(); ++row) {
    const QListWidgetItem* item = CheckListBox1->item(row);
    if (item->checkState() == Qt::Checked)
      rights += RightEntry(item->data(kRightNumberRole).toInt());
  }
  return rights;
}

void TOperatorEditorFrm::SetRights(const QString& rights) {
  for (int row = CheckListBox1->count() - 1; row >= 0; --row) {
    QListWidgetItem* item = CheckListBox1->item(row);
    // Each item looks for its own ",number," in the text; numbers with no item in the list are
    // ignored.
    const bool granted = rights.contains(RightEntry(item->data(kRightNumberRole).toInt()));
    item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
  }
}

void TOperatorEditorFrm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Only an unmodified Enter in the rights list presses OK; every other key, including Enter in
  // the edits, goes to the base dialog.
  if (enter && focusWidget() == CheckListBox1 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    OkBtn1->click();
    return;
  }
  TADlgFrm::keyPressEvent(event);
}

bool TOperatorEditorFrm::OkBtn1Click() {
  if (UserId().isEmpty()) {
    ShowInfo(QStringLiteral("必须填写登陆名."));
    edtUserId1->setFocus();
    return false;
  }
  // Raw texts are compared, so in kept mode two empty entries pass. On a mismatch both are cleared
  // so the operator retypes them.
  if (edtPassword1->text() != edtPassword2->text()) {
    ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
    edtPassword1->clear();
    edtPassword2->clear();
    edtPassword1->setFocus();
    return false;
  }
  // Without OnSave, OK just accepts; with it, the outcome is RunSave's result of running OnSave.
  return !OnSave || RunSave(OnSave);
}
