/*
 * Tests the help windows: the about box, the daily tips, the feedback form and the help menu that
 * opens them. A recording launcher captures the URLs the about box would open. FeedbackServer is a
 * small HTTP listener on loopback that keeps the posted body and answers with a chosen status and
 * reply. The HelpWindowsTest fixture puts its own key-value store, company profile and operator in
 * the globals and restores the old ones in TearDown. Its scratch home keeps configuration writes,
 * such as the feedback address, out of the real home, and TMessageScript records every message
 * box.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/app/Tips.h"
#include "core/base/Gbk.h"
#include "core/base/Product.h"
#include "core/config/Company.h"
#include "core/config/Configer.h"
#include "core/config/KeyValue.h"
#include "core/operators/Operator.h"
#include "ui/app/AboutFrm.h"
#include "ui/app/FeedbackFrm.h"
#include "ui/app/Mall.h"
#include "ui/app/TipsFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/forms/Shell.h"

namespace {

// Records each URL instead of opening it and reports success; starting a program does nothing.
class TRecordingLauncher : public ILauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    Urls << url;
    return true;
  }
  bool StartProgram(const QString&, const QStringList&) override { return true; }
  QList<QUrl> Urls;
};

TEST(AboutFrmTest, ShowsTheProductAndOpensTheMakersAddresses) {
  // The configuration write below goes into this temporary home.
  TScratchHome home;
  TConfiger::OpenConfigFile()->WriteString("Maker", "SupportMail", "help@shop.example.org");
  TaboutFrm about;
  EXPECT_EQ(about.windowTitle(), "关于...");
  EXPECT_EQ(about.lblTitle1->text(), AppTitle);
  EXPECT_EQ(about.lblVersion1->text(), "网络版 1.0.130115 Build130115");
  EXPECT_EQ(about.lblCode1->text(), ProductCode);
  EXPECT_EQ(about.lblCopyright1->text(), "版权所有 (C) 2003-2013 泰沃软件");

  // A raw pointer is kept to read the URLs after ownership passes to TShell; recorded holds the
  // launcher again until the test ends.
  auto recording = std::make_unique<TRecordingLauncher>();
  TRecordingLauncher* launches = recording.get();
  auto previous = TShell::InstallLauncher(std::move(recording));
  // The signal carries an empty link, so the addresses checked below come from the form's
  // handlers: the support mail first, then the program folder.
  for (QLabel* link : {about.lblSupport1, about.lblExeDir1}) emit link->linkActivated(QString());
  // The previous launcher is put back before the assertions, so a failed check cannot leave the
  // recorder installed.
  const auto recorded = TShell::InstallLauncher(std::move(previous));
  ASSERT_EQ(launches->Urls.size(), 2);
  EXPECT_EQ(launches->Urls[0].scheme(), "mailto");
  EXPECT_EQ(launches->Urls[0].path(), "help@shop.example.org");
  EXPECT_EQ(QUrlQuery(launches->Urls[0]).queryItemValue("subject", QUrl::FullyDecoded),
            "关于技术问题");
  EXPECT_TRUE(launches->Urls[1].isLocalFile());
}

TEST(TipsTest, ShippedTipsLoadAndThePagesGoRound) {
  // The shipped list must hold 15 to 25 tips, none of them empty or starting with '#'; a file that
  // is not there gives an empty list.
  const QStringList shipped = LoadTips();
  EXPECT_GE(shipped.size(), 15);
  EXPECT_LE(shipped.size(), 25);
  for (const QString& tip : shipped) EXPECT_FALSE(tip.isEmpty() || tip.startsWith('#'));
  EXPECT_TRUE(shipped.join("").contains("F2"));
  EXPECT_TRUE(LoadTips("/nonexistent/tips.txt").isEmpty());
}

// The switches of the tip and feedback windows live in the table keyvalue; the feedback form
// takes the contact entries from the company profile.
class HelpWindowsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // The globals are saved before the base SetUp, so TearDown can restore them even when the test
    // is skipped.
    previousKeyValue_ = gKeyValue;
    previousCompany_ = gCompany;
    previousOperator_ = gOperator;
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    // The switches are read back through a new TKeyValue2 below, which shows they were stored in
    // the table and not only held in this object.
    keyValue_ = std::make_unique<TKeyValue2>();
    gKeyValue = keyValue_.get();
    company_.CompanyName = "泰山会员店";
    company_.Tel = "0531-1234567";
    gCompany = &company_;
    gOperator = &clerk_;
  }
  void TearDown() override {
    gKeyValue = previousKeyValue_;
    gCompany = previousCompany_;
    gOperator = previousOperator_;
    // The store is freed only after gKeyValue points elsewhere again, so the global never points
    // at a freed object.
    keyValue_.reset();
    DatabaseTest::TearDown();
  }

  TScratchHome home;
  TMessageScript messages;

 private:
  std::unique_ptr<TKeyValue2> keyValue_;
  TCompany company_;
  TOperator clerk_;
  TKeyValue2* previousKeyValue_ = nullptr;
  TCompany* previousCompany_ = nullptr;
  TOperator* previousOperator_ = nullptr;
};

TEST_P(HelpWindowsTest, TipsPageRoundAndTheSwitchIsStoredAtOnce) {
  TTipsFrm tips(nullptr, {"甲", "乙", "丙"});
  EXPECT_EQ(tips.windowTitle(), "每日一贴");
  EXPECT_FALSE(tips.Memo1->toPlainText().isEmpty());
  // The constructor already shows a tip; ShowTip(0) fixes the start so that the sequence can be
  // checked.
  tips.ShowTip(0);
  QStringList seen;
  for (int i = 0; i < 4; ++i) {
    seen << tips.Memo1->toPlainText();
    // Next wraps around: four steps over three tips give 甲, 乙, 丙, 甲.
    tips.btnNext1->click();
  }
  EXPECT_EQ(seen, QStringList({"甲", "乙", "丙", "甲"}));
  tips.ShowTip(0);
  // Prior from the first tip wraps to the last one.
  tips.btnPrior1->click();
  EXPECT_EQ(tips.Memo1->toPlainText(), "丙");

  // The switch starts off in the fresh store; one click stores it at once.
  EXPECT_FALSE(tips.chkShowTips1->isChecked());
  tips.chkShowTips1->click();
  EXPECT_TRUE(TKeyValue2().DailyTipPrompt());
  // With no tips, the switch shows the stored value, the text is empty and Next is disabled.
  TTipsFrm empty(nullptr, {});
  EXPECT_TRUE(empty.chkShowTips1->isChecked());
  EXPECT_EQ(empty.Memo1->toPlainText(), "");
  EXPECT_FALSE(empty.btnNext1->isEnabled());
}

TEST_P(HelpWindowsTest, AfterLoginShowsTheTipsOnlyWhileSwitchedOn) {
  {
    // With the switch off, AfterLogin must open no dialog; the scope ends this empty script before
    // the next one is set up.
    TModalScript none({});
    Tmall().AfterLogin();
  }
  gKeyValue->SetDailyTipPrompt(true);
  QString shown;
  // The one expected dialog records its title and tip, then is rejected so that AfterLogin
  // returns.
  TModalScript script({[&shown](QDialog& dialog) {
    shown = dialog.windowTitle() + ":" + Form<TTipsFrm>(dialog).Memo1->toPlainText();
    dialog.reject();
  }});
  Tmall().AfterLogin();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(shown.startsWith("每日一贴:")) << shown.toStdString();
  EXPECT_GT(shown.size(), QString("每日一贴:").size());
}

// A feedback endpoint on 127.0.0.1 that answers every post with one canned reply and keeps the
// body it received.
class FeedbackServer {
 public:
  FeedbackServer(int status, QByteArray reply) : status_(status), reply_(std::move(reply)) {
    // Port 0 takes a free loopback port; every request gets the same status and reply.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Data builds up across readyRead calls; nothing is answered until the whole header and
        // body have arrived.
        request_ += socket->readAll();
        const qsizetype headerEnd = request_.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const QByteArray lengthKey = "content-length:";
        // Headers are lowercased so the length header matches in any case; its value is the text
        // up to that line's end, trimmed; with no such header the length is 0.
        const QByteArray headers = request_.left(headerEnd).toLower();
        const qsizetype at = headers.indexOf(lengthKey);
        const qsizetype length = at < 0
                                     ? 0
                                     : headers
                                           .mid(at + lengthKey.size(),
                                                headers.indexOf("\r\n", at) - at - lengthKey.size())
                                           .trimmed()
                                           .toLongLong();
        // The body starts 4 bytes after the header end: with the header ending at 100 and a length
        // of 20, the request is complete at 124 bytes.
        if (request_.size() < headerEnd + 4 + length) return;
        body_ = request_.mid(headerEnd + 4, length);
        // Content-Length and Connection: close let the client read the whole reply and see the
        // end.
        socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Length: " +
                      QByteArray::number(reply_.size()) + "\r\nConnection: close\r\n\r\n" + reply_);
        socket->disconnectFromHost();
      });
    });
  }
  QString Url() const { return QString("http://127.0.0.1:%1/back").arg(server_.serverPort()); }
  // The posted field Data, decoded from the form encoding and the 8-bit code page.
  QString Data() const {
    // A body without the field is returned as text, so a failed comparison shows what was posted.
    if (!body_.startsWith("Data=")) return QString("(no Data field: %1)").arg(body_);
    // '+' is turned into a space before percent-decoding, since a literal '+' arrives as %2B; the
    // other order would turn decoded pluses into spaces.
    return FromGbk(QByteArray::fromPercentEncoding(body_.mid(5).replace('+', ' ')));
  }
  // For example "POST /back HTTP/1.1".
  QByteArray RequestLine() const { return request_.left(request_.indexOf("\r\n")); }

 private:
  QTcpServer server_;
  int status_;
  QByteArray reply_;
  QByteArray request_;
  QByteArray body_;
};

void SetFeedbackUrl(const QString& url) {
  // Each server has a new port, so the address is written again before each post.
  TConfiger::OpenConfigFile()->WriteString("Maker", "FeedbackUrl", url);
}

// The report of a form with every field empty: each label is padded to one width, and two dashed
// lines enclose the empty note.
const char kEmptyReport[] =
    "      Company: \r\n      Address: \r\n          Zip: \r\n      Linkman: \r\n"
    "      LinkTel: \r\n        Email: \r\n         Note: \r\n"
    "---------------------------------------------\r\n\r\n"
    "---------------------------------------------\r\n";

TEST_P(HelpWindowsTest, FeedbackIsPostedAndOnlyAnOkReplyCountsAsSent) {
  {
    // The first part runs in its own scope, so its server and form are gone before the failure
    // cases.
    FeedbackServer server(200, "ok");
    SetFeedbackUrl(server.Url());
    TFeedbackFrm form;
    EXPECT_EQ(form.windowTitle(), "用户反馈表");
    EXPECT_EQ(form.OkBtn1->text(), "提交(&S)");
    EXPECT_EQ(form.edtCompany1->text(), "泰山会员店");
    EXPECT_EQ(form.edtTel1->text(), "0531-1234567");
    // '&', '=' and a line break must survive the form encoding.
    form.Memo1->setPlainText("希望增加短信提醒 & 生日=优惠\r\n第二行");
    form.edtEmail1->setText("a@b.cn");
    form.OkBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(server.RequestLine(), "POST /back HTTP/1.1");
    // The posted data must be exactly the report built from the form's values.
    EXPECT_EQ(server.Data(), FeedbackReport(form.Values()));
    EXPECT_TRUE(server.Data().contains("        Email: a@b.cn\r\n"));
    EXPECT_TRUE(server.Data().contains("希望增加短信提醒 & 生日=优惠\r\n第二行"));
    ASSERT_EQ(messages->Boxes.size(), 1);
    EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Plain);
    EXPECT_EQ(messages->Boxes[0].Text, ":) 反馈成功！谢谢您的支持！");
  }
  // Cleared, so the count and last text below cover the second part only.
  messages->Boxes.clear();
  TFeedbackFrm form;
  // Company and telephone are cleared, so each post matches kEmptyReport.
  for (QLineEdit* edit : {form.edtCompany1, form.edtTel1}) edit->clear();
  struct Case {
    int status;
    QByteArray reply;
    const char* shown;
  };
  // Above, only the reply "ok" counted as sent; a 200 with other text, even "OK", shows that text,
  // and a 500 shows the status in the failure message.
  for (const Case& c : {Case{200, "OK", "OK"}, Case{200, "请填写联系方式", "请填写联系方式"},
                        Case{500, "", "对不起,发送失败(服务器返回错误(HTTP 500)),"}}) {
    FeedbackServer server(c.status, c.reply);
    SetFeedbackUrl(server.Url());
    form.OkBtn1->click();
    EXPECT_EQ(server.Data(), kEmptyReport);
    EXPECT_TRUE(messages->LastText().startsWith(QString::fromUtf8(c.shown)))
        << messages->LastText().toStdString();
  }
  // Nobody listening: the reason in words, and the form still holds what was written.
  quint16 closedPort = 0;
  {
    // The listener is closed when the scope ends, which leaves a port that refuses connections.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    closedPort = gone.serverPort();
  }
  SetFeedbackUrl(QString("http://127.0.0.1:%1/back").arg(closedPort));
  form.Memo1->setPlainText("留着");
  form.OkBtn1->click();
  EXPECT_TRUE(messages->LastText().contains("服务器拒绝连接"))
      << messages->LastText().toStdString();
  EXPECT_TRUE(messages->LastText().contains("QQ联系800000000."));
  // A scheme other than http is rejected as an invalid address.
  SetFeedbackUrl("ftp://127.0.0.1/back");
  form.OkBtn1->click();
  EXPECT_TRUE(messages->LastText().contains("不是有效的网址"));
  // Five boxes: the three cases, the refused connection and the invalid address; the form stays
  // open with its text.
  EXPECT_EQ(messages->Boxes.size(), 5);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Memo1->toPlainText(), "留着");
}

TEST_P(HelpWindowsTest, WithoutAnAddressTheReportCanBeSavedToAFile) {
  QString asked;
  QString answer = home.File("反馈.txt");
  // The file prompt is replaced to record its caption and return answer; the previous prompt is
  // put back at the end.
  TSaveFileNamePrompt previous =
      InstallFeedbackFilePrompt([&](QWidget*, const QString& caption, const QString&) {
        asked = caption;
        return answer;
      });
  TFeedbackFrm form;
  form.Memo1->setPlainText("会员生日提醒");
  // Answering No to the yes/no question means the file prompt is never asked.
  messages->Answers << TMsgResult::No;
  form.OkBtn1->click();
  EXPECT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->Boxes[0].Buttons, TMsgButtons::YesNo);
  EXPECT_TRUE(asked.isEmpty());
  // An empty name from the prompt acts as a cancel: nothing is written and the form stays open.
  answer.clear();
  form.OkBtn1->click();
  EXPECT_EQ(asked, "保存反馈内容");
  EXPECT_FALSE(QFile::exists(home.File("反馈.txt")));
  EXPECT_NE(form.result(), QDialog::Accepted);

  answer = home.File("反馈.txt");
  form.OkBtn1->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  QFile saved(answer);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The saved file holds the report in UTF-8.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), FeedbackReport(form.Values()));
  EXPECT_TRUE(messages->LastText().contains("反馈内容已保存到"));

  // A folder that is not there: the reason is shown and the form stays.
  TFeedbackFrm again;
  answer = home.File("no/such/folder/反馈.txt");
  const int boxes = messages->Boxes.size();
  again.OkBtn1->click();
  EXPECT_NE(again.result(), QDialog::Accepted);
  // Two boxes: the question and the write failure.
  EXPECT_EQ(messages->Boxes.size(), boxes + 2);
  EXPECT_TRUE(messages->LastText().contains("不能写入文件"));
  InstallFeedbackFilePrompt(previous);
}

TEST_P(HelpWindowsTest, TheExitPromptFollowsItsSwitchAlsoWhenTheFormIsCancelled) {
  // With the switch on, PromptFeedback opens the form; unchecking the box before cancelling must
  // still store the switch as off, so the second call opens nothing.
  gKeyValue->SetFeedbackPrompt(true);
  TModalScript script({[](QDialog& dialog) {
    auto& form = Form<TFeedbackFrm>(dialog);
    EXPECT_TRUE(form.chkPrompt1->isChecked());
    form.chkPrompt1->click();
    dialog.reject();
  }});
  Tmall().PromptFeedback(false);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(TKeyValue2().FeedbackPrompt());
  TModalScript none({});
  Tmall().PromptFeedback(false);
}

TEST_P(HelpWindowsTest, TheHelpMenuOpensTheTipsTheFeedbackFormAndTheAboutBox) {
  TmainFrm window;
  QStringList opened;
  for (const char* caption : {"每日一贴", "在线反馈", "关于..."}) {
    QAction* item = nullptr;
    // Items are looked up by caption; the feedback form's title differs from its menu caption.
    for (QAction* action : window.findChildren<QAction*>())
      if (action->text() == caption) item = action;
    ASSERT_TRUE(item && item->isEnabled()) << caption;
    TModalScript script({[&opened](QDialog& dialog) {
      opened << dialog.windowTitle();
      dialog.reject();
    }});
    item->trigger();
    EXPECT_TRUE(script.Done()) << caption;
  }
  EXPECT_EQ(opened, QStringList({"每日一贴", "用户反馈表", "关于..."}));
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

// Runs on both database back ends.
INSTANTIATE_ON_BOTH_DATABASES(HelpWindowsTest);

}  // namespace
