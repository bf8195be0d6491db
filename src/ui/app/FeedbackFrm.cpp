/*
 * Builds the feedback dialog in code, prefills its contact entries from gCompany and turns a
 * submit into a report. OkBtn1Click formats Values() with FeedbackReport. It then either posts the
 * report with THttper to the address read from the configuration or, when that address is empty,
 * offers to save it through the installed save-file prompt. The prompt lives in one function-local
 * static, so InstallFeedbackFilePrompt can replace it for tests and put the file dialog back. The
 * prompt checkbox writes its state at once through RunCommand and puts its tick back when that
 * call returns false.
 */
#include "ui/app/FeedbackFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/app/Http.h"
#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/config/Company.h"
#include "core/config/Configer.h"
#include "core/config/KeyValue.h"
#include "ui/app/Project.h"
#include "ui/forms/FormFont.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kClientSize(560, 640);
constexpr int kHeadingPixels = 20;

// The thank-you paragraphs and numbered topics. BuildThanks shows each as its own word-wrapped
// label in this order, converting it with fromUtf8.
const char* const kThanks[] = {
    "您安装使用泰沃软件，希望本软件能满足您的要求，并给您的工作带来一份轻松愉快。",
    "为进一步改进和提高本公司产品的质量和售后服务工作，我们殷切期望您对本公司产品的使用情况提出"
    "宝贵意见和建议。",
    "我们在今后的工作中会充分参考您所给予的宝贵资料，不断地改进我们的产品和服务质量。",
    "如果您对我们的产品感到满意，请向您的朋友推荐。",
    "再次表达我们的谢意！",
    "请参考以下几个主题发表您的看法或意见：",
    "1.您希望添加哪些新功能",
    "2.现有功能哪些是做得不够好，需要改进或是无用的，可以删除",
    "3.与您曾经用过的软件相比较，哪些是值得借鉴的",
    "4.您希望本公司将来研制哪一类软件",
    "5.本类软件，您的心理价位是多少",
    "6.您的需求及其他值得反馈的内容",
};

// The default prompt is Qt's save dialog, limited to .txt files. It returns an empty string when
// cancelled, which OfferToSave takes as giving up.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested) {
  return QFileDialog::getSaveFileName(parent, caption, suggested,
                                      QStringLiteral("文本文件 (*.txt)"));
}

// A function-local static exists on first use, whatever the order of static initialisation. Every
// call returns the same object, which InstallFeedbackFilePrompt swaps.
TSaveFileNamePrompt& FilePrompt() {
  static TSaveFileNamePrompt prompt = AskSaveFileName;
  return prompt;
}

// The hourglass while the post blocks the window.
class TWaitCursor {
 public:
  // Override cursors stack, so the destructor undoes exactly the one set here, also when Post
  // throws and the scope is left early.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

void ShowPlain(const QString& text) {
  MessageBox().Show(TMsgKind::Plain, text, TMsgButtons::Ok);
}

}  // namespace

// An empty function would throw std::bad_function_call when called, so it is replaced by the file
// dialog first. The swap leaves the old prompt in the argument, which is returned. Example:
// installing a test lambda returns AskSaveFileName; installing {} afterwards restores
// AskSaveFileName and returns the lambda.
TSaveFileNamePrompt InstallFeedbackFilePrompt(TSaveFileNamePrompt prompt) {
  if (!prompt) prompt = AskSaveFileName;
  std::swap(FilePrompt(), prompt);
  return prompt;
}

TFeedbackFrm::TFeedbackFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("FeedbackFrm"));
  setWindowTitle(QStringLiteral("用户反馈表"));
  resize(kClientSize);
  OkBtn1->setText(QStringLiteral("提交(&S)"));
  auto* column = new QVBoxLayout(ClientPanel());
  column->setContentsMargins(16, 12, 16, 6);
  column->addWidget(BuildThanks());
  Memo1 = new QPlainTextEdit(ClientPanel());
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setTabChangesFocus(true);
  // Stretch factor 1 gives the note all the height the other rows leave over when the dialog
  // grows.
  column->addWidget(Memo1, 1);
  column->addWidget(BuildContacts());
  chkPrompt1 = new QCheckBox(QStringLiteral("退出系统时请显示此反馈表单"), ClientPanel());
  chkPrompt1->setObjectName(QStringLiteral("chkPrompt1"));
  column->addWidget(chkPrompt1);

  // The entries start from the company profile as stored; what the operator types here only
  // reaches the report through Values.
  edtCompany1->setText(gCompany->CompanyName);
  edtAddress1->setText(gCompany->Address);
  edtZip1->setText(gCompany->Zip);
  edtLinkman1->setText(gCompany->Manager);
  edtTel1->setText(gCompany->Tel);
  // The switch shows what is stored; a click stores the new state at once, also when the form
  // is then cancelled.
  chkPrompt1->setChecked(gKeyValue->FeedbackPrompt());
  // When RunCommand returns false, the tick is put back to the previous state. The blocker keeps
  // that reversal from emitting toggled and running this handler a second time.
  connect(chkPrompt1, &QCheckBox::toggled, this, [this](bool on) {
    if (RunCommand([on] { gKeyValue->SetFeedbackPrompt(on); })) return;
    const QSignalBlocker unchanged(chkPrompt1);
    chkPrompt1->setChecked(!on);
  });
  Memo1->setFocus();
}

QWidget* TFeedbackFrm::BuildThanks() {
  auto* thanks = new QWidget(ClientPanel());
  auto* column = new QVBoxLayout(thanks);
  // Zero margins let the thanks block line up with the other rows of the outer column; the heading
  // is the form font, enlarged to kHeadingPixels and bold.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  Label1 = new QLabel(QStringLiteral("感谢"), thanks);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont heading = FormFont();
  heading.setPixelSize(kHeadingPixels);
  heading.setBold(true);
  Label1->setFont(heading);
  column->addWidget(Label1);
  for (const char* text : kThanks) {
    auto* line = new QLabel(QString::fromUtf8(text), thanks);
    line->setWordWrap(true);
    column->addWidget(line);
  }
  return thanks;
}

QWidget* TFeedbackFrm::BuildContacts() {
  auto* contacts = new QWidget(ClientPanel());
  TFormLayout form(contacts, QMargins(0, 6, 0, 0));
  form.Wide(new QLabel(QStringLiteral("请留下您的联系方式(不是必须)"), contacts));
  // Each entry is created, named and added as one captioned row. The lambda holds form by
  // reference, which holds up because it is only called before BuildContacts returns.
  const auto addEdit = [contacts, &form](const QString& caption, const char* name) {
    auto* edit = new QLineEdit(contacts);
    edit->setObjectName(QLatin1String(name));
    form.Row(caption, edit);
    return edit;
  };
  edtCompany1 = addEdit(QStringLiteral("用户名称："), "edtCompany1");
  edtAddress1 = addEdit(QStringLiteral("通信地址："), "edtAddress1");
  edtZip1 = addEdit(QStringLiteral("邮政编码："), "edtZip1");
  edtLinkman1 = addEdit(QStringLiteral("联系人："), "edtLinkman1");
  edtTel1 = addEdit(QStringLiteral("联系电话："), "edtTel1");
  edtEmail1 = addEdit(QStringLiteral("电子邮件："), "edtEmail1");
  return contacts;
}

// Reads the entries as they stand, untrimmed; formatting is left to FeedbackReport.
RFeedback TFeedbackFrm::Values() const {
  RFeedback feedback;
  feedback.Company = edtCompany1->text();
  feedback.Address = edtAddress1->text();
  feedback.Zip = edtZip1->text();
  feedback.Linkman = edtLinkman1->text();
  feedback.LinkTel = edtTel1->text();
  feedback.Email = edtEmail1->text();
  feedback.Note = Memo1->toPlainText();
  return feedback;
}

// The address is read at every submit, so a changed configuration applies without reopening the
// form. An empty address chooses saving over posting; a false result keeps the form open with its
// contents.
bool TFeedbackFrm::OkBtn1Click() {
  const QString report = FeedbackReport(Values());
  const QString address = TConfiger::ReadFeedbackUrl();
  return address.isEmpty() ? OfferToSave(report) : Send(report, address);
}

bool TFeedbackFrm::Send(const QString& report, const QString& address) {
  THttper httper;
  // The whole report travels as the single Data= parameter.
  httper.Params << QStringLiteral("Data=") + report;
  QString reply;
  bool sent = false;
  {
    TWaitCursor hourglass;
    sent = httper.Post(reply, address);
  }
  if (sent) {
    ShowPlain(QStringLiteral(":) 反馈成功！谢谢您的支持！"));
    return true;
  }
  // With an empty reply, the message names the transfer's error text and the support number.
  // Otherwise the reply is shown as it stands.
  if (reply.isEmpty())
    ShowPlain(QStringLiteral("对不起,发送失败(%1),请检查网络后重试,如果仍不成功请与我们QQ联系%2.")
                  .arg(httper.ErrorText(), TProject::SupportQQ()));
  else
    ShowPlain(reply);
  return false;
}

bool TFeedbackFrm::OfferToSave(const QString& report) {
  const TMsgResult answer = MessageBox().Show(
      TMsgKind::Confirmation,
      QStringLiteral("没有设置反馈地址,不能在线提交.\r\n是否把反馈内容保存到文件,以便通过电子邮件"
                     "发送给我们?"),
      TMsgButtons::YesNo);
  // Any answer but Yes, like a cancelled path below, returns false and leaves the form open.
  if (answer != TMsgResult::Yes) return false;
  // The suggestion is 用户反馈.txt in the user's documents folder; the prompt may change both name and
  // folder.
  const QString suggested =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QStringLiteral("用户反馈.txt"));
  const QString path = FilePrompt()(this, QStringLiteral("保存反馈内容"), suggested);
  if (path.isEmpty()) return false;
  SaveFeedbackReport(path, report);
  // The saved path is shown with native separators next to the support mail address the report
  // should be sent to.
  ShowInfo(QStringLiteral("反馈内容已保存到\"%1\".\r\n请把它通过电子邮件发送到 %2,谢谢您的支持!")
               .arg(QDir::toNativeSeparators(path), TProject::SupportMail()));
  return true;
}
