/*
 * Builds the tip dialog on the info dialog's client panel: a picture, a heading, a read-only memo
 * with the tip, a check box and two paging buttons, laid out in one grid. The tip list is fixed
 * when the dialog is made, and current_ holds the index of the tip on show (-1 before any is
 * shown). The constructor opens on a random tip, and the paging buttons move current_ by one
 * through ShowTip, which wraps it around the list. The check box mirrors the stored start-up
 * setting and writes it back on every toggle.
 */
#include "ui/app/TipsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QStyle>

#include "core/app/Tips.h"
#include "core/base/Command.h"
#include "core/config/KeyValue.h"
#include "ui/forms/FormFont.h"

namespace {

const QSize kClientSize(460, 300);
constexpr int kHeadingPixels = 17;

}  // namespace

QStringList TTipsFrm::LoadShippedTips() {
  return LoadTips();
}

TTipsFrm::TTipsFrm(QWidget* parent, QStringList tips)
    : TAInfoDlgFrm(parent), tips_(std::move(tips)) {
  setObjectName(QStringLiteral("TipsFrm"));
  setWindowTitle(QStringLiteral("每日一贴"));
  resize(kClientSize);
  QWidget* panel = ClientPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(12, 12, 12, 6);

  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Image1->setAlignment(Qt::AlignTop);
  Label1 = new QLabel(QStringLiteral("您知道吗？"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont heading = FormFont();
  heading.setPixelSize(kHeadingPixels);
  heading.setBold(true);
  Label1->setFont(heading);
  Memo1 = new QPlainTextEdit(panel);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setTabChangesFocus(true);

  btnPrior1 = new QPushButton(QStringLiteral("前一贴"), panel);
  btnPrior1->setObjectName(QStringLiteral("btnPrior1"));
  btnNext1 = new QPushButton(QStringLiteral("后一贴"), panel);
  btnNext1->setObjectName(QStringLiteral("btnNext1"));
  chkShowTips1 = new QCheckBox(QStringLiteral("启动时显示每日一贴"), panel);
  chkShowTips1->setObjectName(QStringLiteral("chkShowTips1"));

  grid->addWidget(Image1, 0, 0, 2, 1);
  grid->addWidget(Label1, 0, 1, 1, 3);
  grid->addWidget(Memo1, 1, 1, 1, 3);
  grid->addWidget(chkShowTips1, 2, 1);
  grid->addWidget(btnPrior1, 2, 2);
  grid->addWidget(btnNext1, 2, 3);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  // The switch shows what is stored; a click stores the new state at once.
  chkShowTips1->setChecked(gKeyValue->DailyTipPrompt());
  connect(chkShowTips1, &QCheckBox::toggled, this, [this](bool on) {
    // RunCommand gives false when the setting could not be stored. The box is then flipped back
    // with its signals blocked, so that this handler does not run again and try to store the old
    // value.
    if (RunCommand([on] { gKeyValue->SetDailyTipPrompt(on); })) return;
    const QSignalBlocker unchanged(chkShowTips1);
    chkShowTips1->setChecked(!on);
  });
  connect(btnPrior1, &QPushButton::clicked, this, [this] { btnPrior1Click(); });
  connect(btnNext1, &QPushButton::clicked, this, [this] { btnNext1Click(); });
  // With no tips there is nothing to page through, so both buttons stay disabled.
  for (QPushButton* button : {btnPrior1, btnNext1}) button->setEnabled(!tips_.isEmpty());

  if (!tips_.isEmpty())
    ShowTip(static_cast<int>(QRandomGenerator::global()->bounded(tips_.size())));
  SetDefaultButton(btnNext1);
  btnNext1->setFocus();
}

void TTipsFrm::ShowTip(int index) {
  // Leaves current_ and the memo as they are, and keeps the modulo below from dividing by zero.
  if (tips_.isEmpty()) return;
  const int count = static_cast<int>(tips_.size());
  // The double modulo maps any int, negatives too, into 0 to count-1. With 5 tips, index -1 gives
  // ((-1 % 5) + 5) % 5 = 4 and index 5 gives 0, so paging wraps both ways.
  current_ = ((index % count) + count) % count;
  Memo1->setPlainText(tips_.at(current_));
}

void TTipsFrm::btnPrior1Click() {
  ShowTip(current_ - 1);
}

void TTipsFrm::btnNext1Click() {
  ShowTip(current_ + 1);
}
