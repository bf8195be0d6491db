/*
 * Builds the frameless splash window in code: an optional shared picture, a progress line drawn
 * over it, and a cancel button. WatchProbe wires that button to a server probe's Cancel and shows
 * it only between the probe's Started and Finished signals. The window is two pixels wider and
 * taller than its client area for the 1-pixel border, so each child is placed one pixel in.
 * ShowHint repaints the line at once instead of waiting for the event loop.
 */
#include "ui/app/SplashFrm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "core/base/AppPaths.h"
#include "core/db/ServerProbe.h"
#include "ui/forms/FormFont.h"

namespace {
const QSize kClientSize(386, 271);
const QRect kHintRect(5, 207, 376, 18);
// The button sits 10 pixels in from the right and bottom client edges: x = 386 - 75 - 10 = 301, y
// = 271 - 25 - 10 = 236.
const QRect kCancelRect(386 - 75 - 10, 271 - 25 - 10, 75, 25);
// The progress line stands on the picture's dark band in silver; without the picture, on the
// plain window, in dark grey.
constexpr char kHintOnPicture[] = "silver";
constexpr char kHintOnPlain[] = "#404040";
}  // namespace

TSplashFrm::TSplashFrm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashFrm"));
  setFixedSize(kClientSize.width() + 2, kClientSize.height() + 2);
  setStyleSheet(QStringLiteral("TSplashFrm { border: 1px solid palette(dark); }"));
  setAttribute(Qt::WA_StyledBackground);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFont(FormFont());

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(1, 1);
  const QString picture = TAppPaths::FindShared(QStringLiteral("splash.jpg"));
  QPixmap pixmap;
  // A missing or unreadable picture hides the label. HasPicture then reports false, which picks
  // the dark text colour for the plain background.
  if (!picture.isEmpty() && pixmap.load(picture)) {
    Image1->setPixmap(pixmap);
    Image1->setFixedSize(kClientSize.width(), pixmap.height());
  } else {
    Image1->hide();
  }

  Label1 = new QLabel(QStringLiteral("正在创建数据连接..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  Label1->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                            .arg(QLatin1String(HasPicture() ? kHintOnPicture : kHintOnPlain)));
  // translated(1, 1) moves the client-area rectangle inside the border; raise keeps the line drawn
  // above the picture.
  Label1->setGeometry(kHintRect.translated(1, 1));
  Label1->raise();

  btnCancel1 = new QPushButton(QStringLiteral("取消"), this);
  btnCancel1->setObjectName(QStringLiteral("btnCancel1"));
  btnCancel1->setGeometry(kCancelRect.translated(1, 1));
  // Not auto-default, so focusing the button does not make it the dialog's default button.
  btnCancel1->setAutoDefault(false);
  btnCancel1->hide();

  // Centres the window on the primary screen; without a screen, the window keeps Qt's placement.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

bool TSplashFrm::HasPicture() const {
  return !Image1->isHidden();
}

void TSplashFrm::ShowHint(const QString& text) {
  // An empty text appends one dot to the current line as a sign of progress, e.g. 正在创建数据连接...
  // becomes 正在创建数据连接.... repaint draws it before returning.
  Label1->setText(text.isEmpty() ? Label1->text() + u'.' : text);
  Label1->repaint();
}

// Each call adds another set of connections, so watch a probe only once. The connections end when
// the probe or this window is destroyed.
void TSplashFrm::WatchProbe(TServerProbe* probe) {
  connect(btnCancel1, &QPushButton::clicked, probe, &TServerProbe::Cancel);
  connect(probe, &TServerProbe::Started, this, [this] { OfferCancel(true); });
  connect(probe, &TServerProbe::Finished, this, [this] { OfferCancel(false); });
}

void TSplashFrm::OfferCancel(bool offered) {
  btnCancel1->setVisible(offered);
  if (offered) btnCancel1->raise();
}
