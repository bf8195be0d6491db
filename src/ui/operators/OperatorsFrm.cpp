/*
 * Lists operators as icons labelled with their login ids, loaded from one TOperatorSet. "添加", "属性"
 * and "删除" act on that set and on the list together. One editor dialog serves every add and
 * change: each command resets it, fills it and replaces its OnSave before running it. The editor
 * gets the administered rights on the first show, after any added earlier. Buttons that need a
 * selection are enabled only while one exists.
 */
#include "ui/operators/OperatorsFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/operators/OperatorSet.h"
#include "core/operators/Rights.h"
#include "ui/forms/PubFrm.h"
#include "ui/operators/OperatorEditorFrm.h"

namespace {

const QSize kClientSize(620, 431);
const QSize kIconSize(32, 32);

// An operator: a head and shoulders in the colour given.
QPixmap OperatorPicture(const QColor& colour) {
  // A 32-pixel picture: a circle for the head above a rounded rectangle for the shoulders,
  // outlined in a darker shade.
  return TPubFrm::Paint(QSize(32, 32), [colour](QPainter& p) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(10, 3, 12, 12));
    p.drawRoundedRect(QRectF(4, 17, 24, 13), 6, 6);
  });
}

QIcon OperatorIcon() {
  return QIcon(OperatorPicture(QColor(0x4a, 0x86, 0xc8)));
}

QPushButton* CommandButton(const QString& caption, const char* name, QWidget* parent,
                           std::function<void()> click) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // Not auto-default, so Enter in the dialog does not press these buttons; each click runs through
  // RunCommand.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [click] { RunCommand(click); });
  return button;
}

}  // namespace

TOperatorsFrm::TOperatorsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent),
      operators_(std::make_unique<TOperatorSet>()),
      editor_(new TOperatorEditorFrm(this)) {
  setObjectName(QStringLiteral("OperatorsFrm"));
  setWindowTitle(QStringLiteral("操作员及权限"));
  resize(kClientSize);
  QWidget* panel = ClientPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(9, 12, 30, 12);
  grid->setHorizontalSpacing(6);

  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(OperatorPicture(QColor(0xe0, 0x9a, 0x2e)));
  Image1->setAlignment(Qt::AlignTop);
  Label1 = new QLabel(QStringLiteral("用户列表"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Button2 = CommandButton(QStringLiteral("添加"), "Button2", panel, [this] { Button2Click(); });
  btnProp1 = CommandButton(QStringLiteral("属性"), "btnProp1", panel, [this] { btnProp1Click(); });
  btnDelete1 =
      CommandButton(QStringLiteral("删除"), "btnDelete1", panel, [this] { btnDelete1Click(); });
  auto* heading = new QHBoxLayout;
  heading->addWidget(Label1);
  heading->addStretch(1);
  for (QPushButton* button : {Button2, btnProp1, btnDelete1}) heading->addWidget(button);
  grid->addWidget(Image1, 0, 0, 2, 1);
  grid->addLayout(heading, 0, 1);

  ListView1 = new QListWidget(panel);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setIconSize(kIconSize);
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->addWidget(ListView1, 1, 1);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  const QIcon operatorIcon = OperatorIcon();
  TDataSet* rows = operators_->DataSet();
  // One item per row of the set's data set, labelled with that row's login id.
  for (rows->First(); !rows->Eof(); rows->Next())
    new QListWidgetItem(operatorIcon, operators_->UserIdField()->AsString(), ListView1);

  connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(ListView1, &QListWidget::itemDoubleClicked, this,
          [this] { RunCommand([this] { btnProp1Click(); }); });
  UpdateButtons();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::showEvent(QShowEvent* event) {
  // Runs before the base show handling; the flag in AddAdministeredRights keeps later shows from
  // adding the rights again.
  AddAdministeredRights();
  TAInfoDlgFrm::showEvent(event);
}

void TOperatorsFrm::AddAdministeredRights() {
  if (rightsAdded_) return;
  rightsAdded_ = true;
  for (const RRightItem& right : kAdministeredRights)
    editor_->AddRight(QString::fromUtf8(right.Caption), right.Number);
}

void TOperatorsFrm::UpdateButtons() {
  // "属性" and "删除" work on the selection, so both follow it.
  const bool selected = !ListView1->selectedItems().isEmpty();
  btnProp1->setEnabled(selected);
  btnDelete1->setEnabled(selected);
}

bool TOperatorsFrm::LocateSelected(QString& loginId) {
  const QList<QListWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty()) return false;
  loginId = selected.first()->text();
  // The item's text is the login id. Locate makes that row current, so the field reads after this
  // call refer to it; false when the set has no such row.
  return operators_->DataSet()->Locate(QStringLiteral("LoginId"), {loginId});
}

void TOperatorsFrm::Button2Click() {
  editor_->ResetFields();
  // OnSave is replaced here because the editor is shared. It stores a new operator with the full
  // password and returns true once AddOperator returns.
  editor_->OnSave = [this] {
    operators_->AddOperator(editor_->UserId(), editor_->Passwd(), editor_->EmpName(),
                            editor_->EmpTel(), editor_->EmpNote(), editor_->Rights());
    return true;
  };
  if (editor_->exec() != QDialog::Accepted) return;
  // The item is added only after the editor accepted, labelled with the trimmed login id that was
  // stored.
  auto* item = new QListWidgetItem(OperatorIcon(), editor_->UserId(), ListView1);
  ListView1->setCurrentItem(item);
}

void TOperatorsFrm::btnProp1Click() {
  QString loginId;
  if (!LocateSelected(loginId)) return;
  editor_->ResetFields();
  editor_->SetUserId(loginId);
  // This must follow ResetFields, which turns kept mode off.
  editor_->KeepStoredPassword();
  editor_->SetEmpName(operators_->NameField()->AsString());
  editor_->SetEmpTel(operators_->ContactField()->AsString());
  editor_->SetEmpNote(operators_->NoteField()->AsString());
  editor_->SetRights(operators_->RightsField()->AsString());
  // The login id is captured by value. UpdateOperator's result decides whether the editor closes,
  // and no new password is passed while the stored one is kept.
  editor_->OnSave = [this, loginId] {
    return operators_->UpdateOperator(loginId, editor_->NewPasswd(), editor_->EmpName(),
                                      editor_->EmpTel(), editor_->EmpNote(), editor_->Rights());
  };
  // The list item needs no change: the login id, its label, is locked in the editor.
  editor_->exec();
}

void TOperatorsFrm::btnDelete1Click() {
  QString loginId;
  if (!LocateSelected(loginId)) return;
  TOperatorSet::CheckDeletable(loginId);
  if (!ConfirmDelete(loginId)) return;
  operators_->DeleteOperator(loginId);
  // The list item is removed only after DeleteOperator returned; it is still the selected one,
  // since nothing changed the selection.
  delete ListView1->selectedItems().first();
}
