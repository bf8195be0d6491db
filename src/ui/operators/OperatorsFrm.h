#pragma once

#include <memory>

#include "ui/forms/DialogForms.h"

class QLabel;
class QListWidget;
class QPushButton;
class TOperatorEditorFrm;
class TOperatorSet;

// "操作员及权限": every operator but the super user as an icon with the login id, and the
// commands to add one, change one ("属性", also a double click) and delete one. One editor
// serves every add and change; its rights are the ones added before the list is first shown,
// followed by the rights this dialog administers.
class TOperatorsFrm : public TAInfoDlgFrm {
  Q_OBJECT
 public:
  explicit TOperatorsFrm(QWidget* parent = nullptr);
  ~TOperatorsFrm() override;

  TOperatorEditorFrm* EditorFrm() const { return editor_; }
  TOperatorSet& Operators() const { return *operators_; }
  // The administered rights, after those added so far; done once, when the list is first shown.
  void AddAdministeredRights();

  // "添加": the editor on empty entries; each OK stores the new operator or says why not.
  void Button2Click();
  // "属性": the editor on the selected operator.
  void btnProp1Click();
  // "删除": asks, then deletes the selected operator.
  void btnDelete1Click();

  QLabel* Image1;
  QLabel* Label1;
  QListWidget* ListView1;
  QPushButton* Button2;
  QPushButton* btnProp1;
  QPushButton* btnDelete1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The login id of the selected item, when its operator is in the set (made current there).
  bool LocateSelected(QString& loginId);
  void UpdateButtons();

  std::unique_ptr<TOperatorSet> operators_;
  TOperatorEditorFrm* editor_;
  bool rightsAdded_ = false;
};
