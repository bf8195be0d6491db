#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include "FormKeys.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBox.h"
#include "ui/forms/DialogForms.h"
#include "ui/forms/HelpWindow.h"

namespace {

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

QString FileName(const QString& path) {
  return path.section(u'/', -1);
}

// Closes the help window a test left open, so that the next one starts without it.
class HelpWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { delete THelpWindow::Instance(); }
};

// A small help folder. The main page links its pages in an order that is not their files' order,
// leaves one page unlinked, and links outside; only the member page holds "储值卡", split by
// markup.
class HelpFolderTest : public HelpWindowTest {
 protected:
  void SetUp() override {
    Write("main.html",
          "<html><head><title>帮助主页</title><link rel=\"stylesheet\" href=\"style.css\"></head>"
          "<body><h1>帮助主页</h1><p>会员卡的积分与余额.</p><ul>"
          "<li><a href=\"Points.html\">积分</a></li><li><a href=\"MemberEdit.html\">会员</a></li>"
          "<li><a href=\"https://www.example.org/\">网站</a></li>"
          "<li><a href=\"Gone.html\">旧页</a></li></ul></body></html>");
    Write("MemberEdit.html",
          "<html><head><title>会员资料</title></head><body><h1>会员资料</h1>"
          "<p>发卡后可向<b>储</b>值卡充值, 消费时累计积分.</p>"
          "<p><a href=\"main.html\">返回</a></p></body></html>");
    Write("Points.html",
          "<html><body><h2>积分&amp;兑换</h2><p>积分可以兑换礼品.</p></body></html>");
    Write("Appendix.html", "<html><head><title>附录</title></head><body>附录</body></html>");
  }

  void Write(const char* name, const char* html) {
    QFile file(folder_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
  }

  THelpWindow* Open(const QString& topic) {
    THelpWindow* window = THelpWindow::Open(topic, folder_.path());
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    return window;
  }

  QTemporaryDir folder_;
};

// A dialog whose help topic the test sets through its object name.
class TTopicDlgFrm : public TADlgFrm {
 public:
  explicit TTopicDlgFrm(const char* name) {
    setObjectName(name);
    Edit = new QLineEdit(ClientPanel());
  }
  QLineEdit* Edit;
};

// Whether the help window is blocked by a modal window, as the toolkit last told it.
class TBlockWatch : public QObject {
 public:
  TBlockWatch() { qApp->installEventFilter(this); }
  ~TBlockWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    const QWidget* help = THelpWindow::Instance();
    const bool isHelp = help && (object == help || object == help->windowHandle());
    if (isHelp && event->type() == QEvent::WindowBlocked) Blocked = WasBlocked = true;
    if (isHelp && event->type() == QEvent::WindowUnblocked) Blocked = false;
    return false;
  }
  bool Blocked = false;
  bool WasBlocked = false;
};

TEST_F(HelpWindowTest, F1InAModalFormOpensItsTopicInOneWindowThatTakesInput) {
  TTopicDlgFrm member("MemberEditFrm");
  member.setWindowModality(Qt::ApplicationModal);
  member.show();
  member.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&member));
  member.Edit->setFocus();
  TBlockWatch watch;
  QTest::keyClick(member.Edit, Qt::Key_F1);
  THelpWindow* help = THelpWindow::Instance();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowModality(), Qt::NonModal);
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/MemberEdit.html"));
  EXPECT_EQ(help->windowTitle(), "帮助 - 会员资料");
  EXPECT_TRUE(member.isVisible());

  // The help beside the modal form takes input: shown while the form blocked every other
  // window, it is let through as the form's own.
  EXPECT_TRUE(watch.WasBlocked);
  EXPECT_FALSE(watch.Blocked);

  // A form without a page of its own shows the main page, in the same window.
  TTopicDlgFrm company("CompanyInfoFrm");
  company.HelpBtn1->click();
  EXPECT_EQ(THelpWindow::Instance(), help);
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/main.html"));
  EXPECT_TRUE(help->BackBtn->isEnabled());
}

TEST_F(HelpFolderTest, ContentsListEveryPageMainFirstThenInTheMainPagesOrder) {
  THelpWindow* help = Open("Unknown");
  ASSERT_TRUE(help);
  EXPECT_EQ(FileName(help->CurrentPage()), "main.html");
  // Points.html has no <title>: its first heading names it.
  EXPECT_EQ(Texts(help->ContentsList), QStringList({"帮助主页", "积分&兑换", "会员资料", "附录"}));
  EXPECT_EQ(help->ContentsList->currentRow(), 0);

  help->ContentsList->setCurrentRow(3);
  EXPECT_EQ(FileName(help->CurrentPage()), "Appendix.html");
  EXPECT_EQ(Open("MemberEdit"), help);
  EXPECT_EQ(help->ContentsList->currentRow(), 2);
}

TEST_F(HelpFolderTest, LinksOpenInsideAndBackAndForwardRetraceThem) {
  TMessageScript messages;
  TLaunches launches;
  THelpWindow* help = Open("main");
  ASSERT_TRUE(help);
  EXPECT_FALSE(help->BackBtn->isEnabled());
  emit help->Browser->anchorClicked(QUrl("MemberEdit.html"));
  EXPECT_EQ(FileName(help->CurrentPage()), "MemberEdit.html");
  EXPECT_TRUE(help->BackBtn->isEnabled());
  EXPECT_FALSE(help->ForwardBtn->isEnabled());

  QTest::mouseClick(help->BackBtn, Qt::LeftButton);
  EXPECT_EQ(FileName(help->CurrentPage()), "main.html");
  EXPECT_TRUE(help->ForwardBtn->isEnabled());
  QTest::keyClick(help->Browser, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(FileName(help->CurrentPage()), "MemberEdit.html");
  QTest::keyClick(help->ContentsList, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(FileName(help->CurrentPage()), "main.html");
  QTest::mouseClick(help->ForwardBtn, Qt::LeftButton);
  QTest::mouseClick(help->HomeBtn, Qt::LeftButton);
  EXPECT_EQ(FileName(help->CurrentPage()), "main.html");
  EXPECT_FALSE(help->ForwardBtn->isEnabled());
  EXPECT_TRUE(messages->Boxes.isEmpty());
  EXPECT_TRUE(launches->Urls.isEmpty());

  // Web addresses go to the desktop, which may have nothing to open them; a page that is not
  // there is named. The window stays on its page.
  emit help->Browser->anchorClicked(QUrl("https://www.example.org/"));
  EXPECT_EQ(launches->Urls, QList<QUrl>{QUrl("https://www.example.org/")});
  EXPECT_TRUE(messages->Boxes.isEmpty());
  launches->Works = false;
  emit help->Browser->anchorClicked(QUrl("mailto:shop@example.org"));
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->LastText(),
            "无法打开 mailto:shop@example.org\n这台电脑上没有能打开它的程序.");
  emit help->Browser->anchorClicked(QUrl("Gone.html"));
  ASSERT_EQ(messages->Boxes.size(), 2);
  EXPECT_TRUE(messages->LastText().startsWith("找不到帮助页面"))
      << messages->LastText().toStdString();
  EXPECT_EQ(FileName(help->CurrentPage()), "main.html");
}

TEST_F(HelpFolderTest, SearchListsThePagesHoldingEveryWordAndOpensTheOneChosen) {
  THelpWindow* help = Open("main");
  ASSERT_TRUE(help);
  const struct {
    const char* typed;
    QStringList titles;
  } cases[] = {
      {"储值卡", {"会员资料"}},                         // one page only, across markup
      {"积分", {"帮助主页", "积分&兑换", "会员资料"}},  // in reading order
      {"储值卡　积分", {"会员资料"}},                   // every word, ideographic blank between
      {"兑换 储值卡", {}},
      {"MemberEdit", {}},  // in a link's address, not in the text
      {"帮助", {"帮助主页"}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    help->SearchEdit->clear();
    TypeText(help->SearchEdit, c.typed);
    EXPECT_EQ(Texts(help->HitList), c.titles) << c.typed;
  }
  help->Tabs->setCurrentIndex(1);
  help->SearchEdit->clear();
  TypeText(help->SearchEdit, "储值卡");
  EXPECT_EQ(help->SearchResult->text(), "找到 1 页:");
  QTest::mouseClick(help->HitList->viewport(), Qt::LeftButton, {},
                    help->HitList->visualItemRect(help->HitList->item(0)).center());
  EXPECT_EQ(FileName(help->CurrentPage()), "MemberEdit.html");
  EXPECT_EQ(help->Browser->textCursor().selectedText(), "储值卡");

  help->SearchEdit->clear();
  TypeText(help->SearchEdit, "没有这个词");
  EXPECT_EQ(help->SearchResult->text(), "没有含有\"没有这个词\"的页面.");
}

TEST_F(HelpWindowTest, AMissingHelpFolderIsToldInsteadOfOpeningNothing) {
  QTemporaryDir empty;
  for (const QString& folder : {QString(), empty.path(), empty.filePath("help")}) {
    TMessageScript messages;
    EXPECT_EQ(THelpWindow::Open("MemberEdit", folder), nullptr);
    ASSERT_EQ(messages->Boxes.size(), 1) << folder.toStdString();
    EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(messages->LastText(), "找不到帮助文件,无法打开帮助.\n请重新安装本程序.");
  }
  EXPECT_EQ(THelpWindow::Instance(), nullptr);
}

// Every link between the shipped pages leads to a page that is there.
TEST(ShippedHelpTest, EveryLinkLeadsToAPage) {
  const QDir folder(THelpTopics::Folder());
  ASSERT_TRUE(folder.exists());
  const QRegularExpression link(R"(href="([^":#]+))");
  for (const QString& name : folder.entryList({"*.html"})) {
    QFile page(folder.filePath(name));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(folder.exists(target)) << name.toStdString() << " → " << target.toStdString();
    }
  }
}

}  // namespace
