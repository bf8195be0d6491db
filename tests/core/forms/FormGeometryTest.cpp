#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/base/IniFile.h"
#include "core/forms/FormGeometry.h"
#include "core/forms/HelpTopics.h"
#include "core/forms/WindowPlaces.h"

namespace {

TEST(FormGeometryTest, FormOpensCentredOnItsOwnerInsideTheFreeArea) {
  const QRect area(0, 0, 1366, 728);  // a task bar below
  const struct {
    QRect owner;
    QSize form;
    QPoint expected;
  } cases[] = {
      {{100, 100, 905, 512}, {400, 300}, {352, 205}},  // centred on the owner
      {{}, {400, 300}, {482, 213}},                    // no owner shows: the area's centre
      {{-800, 0, 905, 512}, {400, 300}, {0, 105}},     // owner half off the screen: kept inside
      {{900, 500, 905, 512}, {400, 300}, {966, 428}},  // owner past the bottom right corner
      {{0, 0, 1366, 768}, {1500, 900}, {0, 0}},        // larger than the area: its top left
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaceCentred(c.owner, c.form, area), c.expected)
        << c.owner.x() << "," << c.owner.y() << " " << c.form.width() << "x" << c.form.height();
}

TEST(FormGeometryTest, RememberedFrameComesBackOntoASmallerScreen) {
  const QRect area(0, 0, 1024, 740);
  const struct {
    QRect remembered;
    QRect expected;
  } cases[] = {
      {{50, 60, 600, 400}, {50, 60, 600, 400}},       // fits: kept as it was
      {{1200, 700, 600, 400}, {424, 340, 600, 400}},  // was on a wider screen: moved back
      {{-300, -20, 600, 400}, {0, 0, 600, 400}},      // off the top left
      {{100, 100, 1366, 768}, {0, 0, 1024, 740}},     // larger than the new screen: shrunk
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitIntoArea(c.remembered, area), c.expected)
        << c.remembered.x() << "," << c.remembered.y();
}

TEST(FormGeometryTest, WindowPlacesAreKeptPerOperator) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("windows.ini"));
  TWindowPlaces places(file);
  places.Save(QStringLiteral("张小丽"), QStringLiteral("ConsumeEditFrm"),
              {{120, 80, 760, 540}, false});
  places.Save(QStringLiteral("sa"), QStringLiteral("ConsumeEditFrm"), {{0, 0, 905, 512}, true});

  const TWindowPlaces again(file);
  const auto cashier = again.Load(QStringLiteral("张小丽"), QStringLiteral("ConsumeEditFrm"));
  ASSERT_TRUE(cashier);
  EXPECT_EQ(cashier->Frame, QRect(120, 80, 760, 540));
  EXPECT_FALSE(cashier->Maximized);
  EXPECT_TRUE(again.Load(QStringLiteral("sa"), QStringLiteral("ConsumeEditFrm"))->Maximized);
  EXPECT_FALSE(again.Load(QStringLiteral("张小丽"), QStringLiteral("MemberEditFrm")));

  // A hand-edited or damaged entry is ignored: the window opens centred instead.
  TIniFile(file).WriteString(QStringLiteral("windows:sa"), QStringLiteral("GoodsFrm"),
                             QStringLiteral("10,10,abc,300,0"));
  TIniFile(file).WriteString(QStringLiteral("windows:sa"), QStringLiteral("GiftFrm"),
                             QStringLiteral("10,10,0,0,0"));
  EXPECT_FALSE(again.Load(QStringLiteral("sa"), QStringLiteral("GoodsFrm")));
  EXPECT_FALSE(again.Load(QStringLiteral("sa"), QStringLiteral("GiftFrm")));
}

TEST(FormGeometryTest, BorderlessFormResizesByCornersAndEdges) {
  const QSize form(200, 100);
  const struct {
    QPoint point;
    THitZone zone;
  } cases[] = {
      {{2, 2}, THitZone::TopLeft},     {{9, 9}, THitZone::TopLeft},
      {{195, 3}, THitZone::TopRight},  {{195, 95}, THitZone::BottomRight},
      {{3, 95}, THitZone::BottomLeft}, {{4, 50}, THitZone::Left},
      {{100, 4}, THitZone::Top},       {{196, 50}, THitZone::Right},
      {{100, 96}, THitZone::Bottom},   {{10, 50}, THitZone::Client},
      {{100, 50}, THitZone::Client},   {{190, 50}, THitZone::Client},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BorderlessHitTest(c.point, form), c.zone) << c.point.x() << "," << c.point.y();
}

TEST(FormGeometryTest, HelpTopicIsTheFormNameWithoutItsLastThreeCharacters) {
  EXPECT_EQ(THelpTopics::TopicOf("MemberEditFrm"), "MemberEdit");
  EXPECT_EQ(THelpTopics::TopicOf("mainFrm"), "main");
  EXPECT_EQ(THelpTopics::TopicOf("Frm"), "");
  EXPECT_TRUE(THelpTopics::PageOf("MemberEdit").endsWith("/help/MemberEdit.html"));
  // A topic without a page of its own, and an empty one, show the main page.
  EXPECT_TRUE(THelpTopics::PageOf("CompanyInfo").endsWith("/help/main.html"));
  EXPECT_TRUE(THelpTopics::PageOf("").endsWith("/help/main.html"));
}

}  // namespace
