/*
 * Builds a two-page modal filter dialog on a stacked widget: page one lists a data set's text
 * fields, and page two takes a keyword. LoadFields must run before exec, because it fills the list
 * and binds dataSet_. NextClick turns to page two. OkClick applies a field-contains quick filter
 * to the bound data set and accepts. An event filter on the list and its viewport turns a double
 * click or Enter into NextClick.
 */
#include "ui/grid/FltrDlgFrm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "core/grid/QuickFilter.h"
#include "ui/forms/FormLayout.h"

namespace {

constexpr int kItemHeight = 18;
const QSize kSize(280, 300);

// List items of a fixed height, as wide as the list.
class TItemHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Keeps the style's width and fixes only the height, at kItemHeight (18 pixels), so every row is
  // equally tall whatever the text.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
};

QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // With autoDefault off, a focused button does not become the dialog's default, so Enter goes
  // only to the explicit default button or to the list's event filter.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFltrDlgFrm::TFltrDlgFrm(QWidget* parent) : TaFrm(parent), Pages1(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("FltrDlgFrm"));
  setWindowTitle(QStringLiteral("过滤"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(Pages1);

  auto* page1 = new QWidget(Pages1);
  lblField1 = new QLabel(QStringLiteral("请选择过滤项目"), page1);
  lstField1 = new QListWidget(page1);
  lstField1->setObjectName(QStringLiteral("lstField1"));
  lstField1->setItemDelegate(new TItemHeight(lstField1));
  lblQuick1 = new QLabel(QStringLiteral("双击选择快捷确认"), page1);
  btnNext1 = NewButton(QStringLiteral("下一步"), "btnNext1", page1);
  btnCancel1 = NewButton(QStringLiteral("取消"), "btnCancel1", page1);
  // Stays disabled until the list has a current row; the currentRowChanged connection below
  // enables it.
  btnNext1->setEnabled(false);
  TFormLayout first(page1);
  first.Wide(lblField1);
  first.Wide(lstField1);
  first.Wide(lblQuick1);
  first.Row(btnNext1).Then(btnCancel1);
  Pages1->addWidget(page1);

  auto* page2 = new QWidget(Pages1);
  lblKeyword2 = new QLabel(QStringLiteral("请输入关键字"), page2);
  edtKeyword2 = new QLineEdit(page2);
  edtKeyword2->setObjectName(QStringLiteral("edtKeyword2"));
  btnOk2 = NewButton(QStringLiteral("确定"), "btnOk2", page2);
  btnCancel2 = NewButton(QStringLiteral("取消"), "btnCancel2", page2);
  TFormLayout second(page2);
  second.Wide(lblKeyword2);
  second.Wide(edtKeyword2);
  second.Stretch();
  second.Row(btnOk2).Then(btnCancel2);
  Pages1->addWidget(page2);

  resize(kSize);
  // Page one's cancel button is registered first; NextClick hands this role to btnCancel2 when
  // page two shows.
  SetCancelButton(btnCancel1);
  // Enter in the keyword, the last field of its page, presses "确定".
  SetDefaultButton(btnOk2);

  connect(lstField1, &QListWidget::currentRowChanged, this,
          [this](int row) { btnNext1->setEnabled(row >= 0); });
  // Both objects are watched because key presses arrive at the list itself, while mouse double
  // clicks arrive at its viewport.
  lstField1->installEventFilter(this);
  lstField1->viewport()->installEventFilter(this);
  connect(btnNext1, &QPushButton::clicked, this, &TFltrDlgFrm::NextClick);
  // Unlike NextClick, OkClick runs through RunCommand, the same wrapper the grid commands use for
  // their actions.
  connect(btnOk2, &QPushButton::clicked, this, [this] { RunCommand([this] { OkClick(); }); });
  connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
  lstField1->setFocus();
}

bool TFltrDlgFrm::ShowFilterDialog(TDataSet* dataSet, QWidget* parent) {
  TFltrDlgFrm form(parent);
  form.LoadFields(dataSet);
  // The form lives on the stack, so it is released as soon as exec returns.
  return form.exec() == QDialog::Accepted;
}

void TFltrDlgFrm::LoadFields(TDataSet* dataSet) {
  dataSet_ = dataSet;
  lstField1->clear();
  if (!dataSet) return;
  // Each item carries its field name under Qt::UserRole, which OkClick reads back; the display
  // label serves only as the caption.
  for (const TField* field : TQuickFilter::TextFields(*dataSet, true)) {
    auto* item = new QListWidgetItem(field->DisplayLabel(), lstField1);
    item->setData(Qt::UserRole, field->FieldName());
  }
  // The first field is chosen, ready for Enter.
  lstField1->setCurrentRow(lstField1->count() > 0 ? 0 : -1);
}

void TFltrDlgFrm::NextClick() {
  // Enter or a double click on an empty list reaches this point without a current item, and
  // nothing happens.
  if (!lstField1->currentItem()) return;
  Pages1->setCurrentIndex(1);
  SetCancelButton(btnCancel2);
  edtKeyword2->setFocus();
}

void TFltrDlgFrm::OkClick() {
  const QListWidgetItem* item = lstField1->currentItem();
  // Without a bound data set or a chosen field, OK does nothing and the dialog stays open.
  if (!dataSet_ || !item) return;
  const QString fieldName = item->data(Qt::UserRole).toString();
  TQuickFilter::Apply(*dataSet_, TQuickFilter::FieldContains(fieldName, edtKeyword2->text()), true);
  accept();
}

bool TFltrDlgFrm::eventFilter(QObject* watched, QEvent* event) {
  // A double click anywhere on the list acts as "下一步" on the chosen field.
  if (watched == lstField1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex index =
        lstField1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    // A double click on blank space below the items leaves the current row as it is, so the field
    // already chosen goes on to page two.
    if (index.isValid()) lstField1->setCurrentRow(index.row());
    NextClick();
    // The event is consumed, so the list gets no double click of its own.
    return true;
  }
  if (watched == lstField1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NextClick();
      // The event is consumed so Enter does not also reach the dialog's default button, btnOk2,
      // which sits on the page not yet shown.
      return true;
    }
  }
  return TaFrm::eventFilter(watched, event);
}
