#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "ui/app/FirstPaint.h"

namespace {

// Works wait for the first paint of their window, then run once, in the order given; another
// window's paint does not start them.
TEST(FirstPaintTest, WorksRunOnceAfterTheirWindowsFirstPaintInTheirOrder) {
  QStringList ran;
  AfterFirstPaint("LoginFrm", [&] { ran << "login 1"; });
  AfterFirstPaint(QString(), [&] { ran << "any"; });
  AfterFirstPaint("LoginFrm", [&] { ran << "login 2"; });

  QWidget other;
  other.setObjectName("Other");
  other.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }));
  EXPECT_EQ(ran, QStringList{"any"});

  QWidget login;
  login.setObjectName("LoginFrm");
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, QStringList{"any"});  // made, not yet painted
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (QStringList{"any", "login 1", "login 2"}));

  login.repaint();
  other.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran.size(), 3);
}

}  // namespace
