#pragma once

#include <QDate>
#include <array>
#include <memory>

#include "core/reminders/Reminders.h"
#include "ui/forms/WinForm.h"

class QPushButton;
class QTabWidget;
class TqdGridcx;

// The reminders ("提醒服务"): four tabs, each a grid with its own saved layout, whose titles carry
// their row counts ("生日提醒 (3)"): birthdays ahead, cards expiring or expired, stored-value
// cards low on balance, members not seen for a while. Double click or Enter on a row opens the
// member; "设置" edits what the lists look for, "刷新" reads them again. Not modal, gone when
// closed.
class THintListFrm : public TWinFrm {
  Q_OBJECT
 public:
  explicit THintListFrm(QWidget* parent = nullptr);
  ~THintListFrm() override;

  // A new window with the lists read for today, shown without blocking.
  static THintListFrm* ShowNew(QWidget* parent = nullptr);

  // Reads the settings and the four lists again for today and shows the counts.
  void btnRefresh1Click();
  // The settings dialog; the lists are read again when the settings were stored.
  void btnSettings1Click();
  // The member of the grid's current row in the member editor; the lists are read again after a
  // save.
  void OpenMember(TReminderKind kind);

  TReminderLists& Lists() const { return *lists_; }
  TqdGridcx* Grid(TReminderKind kind) const { return grids_[static_cast<size_t>(kind)]; }

  QPushButton* btnRefresh1;
  QPushButton* btnSettings1;
  QTabWidget* pgcHints1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateButtons();
  void CreateTab(TReminderKind kind);
  void ShowCounts();

  std::unique_ptr<TReminderLists> lists_;
  std::array<TqdGridcx*, 4> grids_{};
};

// Makes the reminders open after login (when switched on and a list has rows) in a window owned
// by the main window.
void InstallScreenReminderWindow(QWidget* owner);
