#pragma once

#include <QStringList>
#include <memory>

#include "ui/forms/WinForm.h"

class IViewList;
class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class TqdEdit;
class TqdGridcx;
class TRecordSet;

// What a catalogue window shows: its caption, the key its grid layout is saved under, the
// columns it puts first while no layout is stored, and what its search field searches.
struct TInfoListMode {
  QString Caption;
  int LayoutKey = 0;
  QStringList Columns;
  QString SearchCaption;
  // Fields whose figures below zero show in red (a gift redeemed beyond its stock).
  QStringList NegativeInRed;
};

// The catalogue window over a list (commodities or gifts): a toolbar of the list's commands, a
// search field above the grid and the rows. Not modal, on top, gone when closed; it owns its
// list.
class TInfoListFrm : public TWinFrm {
  Q_OBJECT
 public:
  // The window over a list that is both the rows and their commands; not shown yet.
  template <typename TList>
  static TInfoListFrm* Create(std::unique_ptr<TList> list, const TInfoListMode& mode,
                              QWidget* parent = nullptr) {
    IViewList* commands = list.get();
    return new TInfoListFrm(commands, std::move(list), mode, parent);
  }
  ~TInfoListFrm() override;

  // A new window in commodity mode ("商品资料") or gift mode ("礼品资料") listing every record,
  // shown without blocking.
  static TInfoListFrm* ShowCommodities(QWidget* parent = nullptr);
  static TInfoListFrm* ShowGifts(QWidget* parent = nullptr);

  // Reads the rows again when they are open (the operator is told when they are not).
  virtual void RefreshData();
  // Lists the records that hold the search text; a record whose bar code or code is the whole
  // text becomes the focused row. Nothing found is said.
  void btnSearch1Click();

  IViewList& List() const { return *list_; }
  TRecordSet& Rows() const { return *rows_; }
  // The toolbar's commands by name ("AddAction1", "EditAction1", ...).
  QAction* Action(const QString& name) const;

  QToolBar* ToolBar1;
  TqdEdit* edtKeyword1;
  QPushButton* btnSearch1;
  TqdGridcx* Grid;
  QLabel* lblCount1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TInfoListFrm(IViewList* list, std::unique_ptr<TRecordSet> rows, const TInfoListMode& mode,
               QWidget* parent);
  QToolBar* CreateToolBar();
  void AddShortcuts();
  QWidget* CreateSearchBar(const QString& caption);
  QAction* NewAction(const char* name, const QString& caption, int picture,
                     std::function<void()> command);
  void ShowCount();

  std::unique_ptr<TRecordSet> rows_;
  IViewList* list_;
  QList<QAction*> actions_;
};
