#pragma once

#include <functional>
#include <memory>

#include "core/domain/Comcata.h"
#include "ui/forms/BaseForm.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class TCategoryNode;
class TTreeView;
class TqdEdit;
class TqdMemo;

// The commodity category editor. One form gives four modal windows:
// - list ("商品分类设置"): the tree with adding, changing, deleting and moving categories;
// - adjust ("商品分类调整"): the operator drags categories to their new places; "确定" stores
//   the renumbered tree;
// - item ("添加分类", "修改分类"): the name and remark of one category;
// - pick ("选择"): the operator picks a category for a category field.
// Controls of the other modes are null.
class TComcataEditFrm : public TaFrm {
  Q_OBJECT
 public:
  enum class TMode { List, Adjust, Item, Pick };
  // Stores the category of the item window; true when it was stored.
  using TSaveHandler = std::function<bool(RComcata& category)>;
  // Takes a picked category; true when it accepted it.
  using TPickHandler = std::function<bool(const RComcata& category)>;

  static std::unique_ptr<TComcataEditFrm> NewList(QWidget* parent = nullptr);
  static std::unique_ptr<TComcataEditFrm> NewAdjust(QWidget* parent = nullptr);
  static std::unique_ptr<TComcataEditFrm> NewItem(const RComcata& category, TSaveHandler onSave,
                                                  QWidget* parent = nullptr);
  static std::unique_ptr<TComcataEditFrm> NewPick(TPickHandler onPick, QWidget* parent = nullptr);

  // The list window, modal; true when a category was added, changed, deleted or moved.
  static bool EditCategories(QWidget* parent = nullptr);
  // The pick window, modal; true when it closed with a category taken by the handler.
  static bool PickCategory(TPickHandler onPick, QWidget* parent = nullptr);

  TMode Mode() const { return mode_; }
  // List mode: whether a category was added, changed, deleted or moved.
  bool Changed() const { return changed_; }
  // Adjust mode: whether a node was moved.
  bool Dirty() const { return dirty_; }

  // List mode.
  void AddAction1Click();
  void EditAction1Click();
  void DeleteAction1Click();
  void MoveAction1Click();
  // The item window's save handler: stores the category and shows it in the tree.
  bool SaveCategory(RComcata& category);
  void ShowStatus(bool changed);
  // Adjust mode "确定".
  void Button2Click();
  // Item mode "确定".
  void Button4Click();
  // Pick mode "确定" and "设置".
  void Button1Click();
  void Button7Click();

  // List mode.
  QToolBar* ToolBar1 = nullptr;
  QAction* AddAction1 = nullptr;
  QAction* EditAction1 = nullptr;
  QAction* DeleteAction1 = nullptr;
  QAction* MoveAction1 = nullptr;
  QAction* ExitAction1 = nullptr;
  TTreeView* TreeView2 = nullptr;
  QLabel* lblListStatus1 = nullptr;
  // Adjust mode.
  QLabel* lblHint1 = nullptr;
  TTreeView* TreeView1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  // Item mode.
  TqdEdit* edtName1 = nullptr;
  TqdMemo* edtMemo1 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  // Pick mode.
  QLabel* lblPick1 = nullptr;
  TTreeView* TreeView3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;

 private:
  TComcataEditFrm(TMode mode, QWidget* parent);
  void BuildList();
  void BuildAdjust();
  void BuildItem(const RComcata& category);
  void BuildPick();
  QAction* NewToolAction(const char* name, const QString& caption, int picture,
                         std::function<void()> command);
  QPushButton* NewButton(const char* name, const QString& caption);

  TMode mode_;
  bool changed_ = false;
  bool dirty_ = false;
  RComcata category_;
  TSaveHandler onSave_;
  TPickHandler onPick_;
};
