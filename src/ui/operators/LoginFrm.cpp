/*
 * Builds the login dialog: a white heading band with two pictures and the program title, then an
 * editable login id list and a starred password entry. The constructor fills the id list from the
 * operator set and preselects the last id written to the configuration. OK tries LogIn. On success
 * it remembers the id, and on failure it warns and stays on the password. LoginStep runs the whole
 * step and offers the super user password after it passes.
 */
#include "ui/operators/LoginFrm.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/MessageBox.h"
#include "core/base/Product.h"
#include "core/config/Configer.h"
#include "core/operators/Login.h"
#include "core/operators/OperatorSet.h"
#include "ui/forms/FormFont.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/PasswordEdit.h"
#include "ui/forms/PubFrm.h"
#include "ui/operators/SuperUserPasswordFrm.h"

namespace {

// The fixed dialog size; the band, bevel and right-hand picture take their widths from it.
const QSize kClientSize(351, 226);
// The white band is 60 pixels high; the heading widget is 62 so the 2-pixel bevel fits at y 60 to
// 62.
constexpr int kBandHeight = 60;
constexpr int kTitlePixels = 16;
// The entries line up under the note, with room to their right.
constexpr QMargins kEntryMargins(29, 12, 58, 8);

}  // namespace

TLoginFrm::TLoginFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("LoginFrm"));
  setWindowTitle(QStringLiteral("登陆"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientSize);
  auto* column = new QVBoxLayout(ClientPanel());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(BuildHeading());
  column->addWidget(BuildEntries(), 1);
  FillLoginIds();
  const QString lastLoginId = TConfiger::ReadLastLoginId();
  // When no last login id is stored, the super user id is offered instead.
  edtLoginId1->setEditText(lastLoginId.isEmpty() ? QString::fromLatin1(kSuperUserId) : lastLoginId);

  // Tab and Enter go down the form: the login id, then the password, where Enter logs in. The
  // login id is usually the last one used, so the password takes the focus first.
  setTabOrder(edtLoginId1, edtPassword1);
  setTabOrder(edtPassword1, OkBtn1);
  setTabOrder(OkBtn1, CancelBtn1);
  setTabOrder(CancelBtn1, HelpBtn1);
  edtPassword1->setFocus();
}

QWidget* TLoginFrm::BuildHeading() {
  auto* heading = new QWidget(ClientPanel());
  heading->setFixedHeight(kBandHeight + 2);
  Shape1 = new QFrame(heading);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::NoFrame);
  Shape1->setGeometry(0, 0, kClientSize.width(), kBandHeight);
  QPalette band = Shape1->palette();
  band.setColor(QPalette::Window, Qt::white);
  Shape1->setPalette(band);
  Shape1->setAutoFillBackground(true);

  Image2 = new QLabel(heading);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(10, 13, 39, 33);
  Image2->setAlignment(Qt::AlignCenter);
  Image2->setPixmap(TPubFrm::KeyPicture());

  Image1 = new QLabel(heading);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Right-aligned: x is 351 - 106 = 245, so the 106-pixel picture ends at the dialog's right edge.
  Image1->setGeometry(kClientSize.width() - 106, 2, 106, 57);
  Image1->setPixmap(TPubFrm::CounterPicture());

  Label3 = new QLabel(AppTitle, heading);
  Label3->setObjectName(QStringLiteral("Label3"));
  QFont title = FormFont();
  title.setPixelSize(kTitlePixels);
  title.setBold(true);
  Label3->setFont(title);
  Label3->move(50, 22);
  Label3->adjustSize();

  Bevel1 = new QFrame(heading);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(0, kBandHeight, kClientSize.width(), 2);
  return heading;
}

QWidget* TLoginFrm::BuildEntries() {
  auto* entries = new QWidget(ClientPanel());
  Label5 = new QLabel(QStringLiteral("请输入您的用户名和密码:"), entries);
  Label5->setObjectName(QStringLiteral("Label5"));
  edtLoginId1 = new QComboBox(entries);
  edtLoginId1->setObjectName(QStringLiteral("edtLoginId1"));
  edtLoginId1->setEditable(true);
  // Typing picks nothing new into the list, and login ids compare exactly.
  edtLoginId1->setInsertPolicy(QComboBox::NoInsert);
  // The completer is checked before use, so a combo without one is left alone.
  if (QCompleter* completer = edtLoginId1->completer())
    completer->setCaseSensitivity(Qt::CaseSensitive);
  edtPassword1 = new QLineEdit(entries);
  edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
  ShowAsStars(edtPassword1);

  TFormLayout form(entries, kEntryMargins);
  form.Row(Label5);
  Label1 = form.Row(QStringLiteral("用户名(&U)"), edtLoginId1).Caption();
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = form.Row(QStringLiteral("密码(&P)"), edtPassword1).Caption();
  Label2->setObjectName(QStringLiteral("Label2"));
  form.Stretch();
  return entries;
}

void TLoginFrm::FillLoginIds() {
  TOperatorSet operators;
  // The ids come back as one CRLF-joined text. An empty text adds nothing, whereas splitting it
  // would have added one empty item.
  const QString ids = operators.JoinValues(operators.UserIdField(), QStringLiteral("\r\n"));
  if (!ids.isEmpty()) edtLoginId1->addItems(ids.split(QStringLiteral("\r\n")));
}

bool TLoginFrm::OkBtn1Click() {
  // LogIn fills operator_. The id remembered is gOperator's LoginId, not the typed text.
  if (LogIn(operator_, edtLoginId1->currentText(), edtPassword1->text())) {
    TConfiger::WriteLastLoginId(gOperator->LoginId);
    return true;
  }
  // Which of the two was wrong is not told: that would help someone guessing.
  MessageBox().Show(TMsgKind::Warning, QStringLiteral("用户名或密码错误"), TMsgButtons::Ok);
  // Focus and selection let the retyped password replace the wrong one, while the login id stays
  // as typed.
  edtPassword1->setFocus();
  edtPassword1->selectAll();
  return false;
}

bool RunLoginDialog() {
  TLoginFrm dialog;
  // Modal; true only when OK accepted the dialog.
  return dialog.exec() == QDialog::Accepted;
}

bool LoginStep(bool firstStart, const QStringList& arguments) {
  // RunLoginStep decides from firstStart and the arguments whether and how to log in, with
  // RunLoginDialog as the way to ask. The super user password offer comes only after that step
  // succeeded.
  if (!RunLoginStep(firstStart, arguments, RunLoginDialog)) return false;
  OfferSuperUserPassword();
  return true;
}
