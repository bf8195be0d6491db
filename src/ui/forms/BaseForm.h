#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

// The base of every window of the program: the form font, F1 help from any control, opening
// centred on the window it belongs to (list windows and editors where the operator left them),
// and resizing by the edges when the form has no border.
// Keys follow one rule in every form: Enter in a single-line field (an edit, a combo box, a spin
// box, a check box) moves to the next field in tab order and, in the last field, presses the
// default button; Enter on a focused button clicks it. Esc first closes a floating pick panel
// that is open; otherwise it presses the cancel button, or cancels a modal form without one, or
// closes a list window. An editor that asks before discarding asks whenever it closes without
// saving (Esc, its cancel button, the close box) while the operator's input differs from what
// it showed when it opened.
// The topic of a form's help page is its object name without the last three characters, so
// every form sets its object name ("MemberEditFrm").
class TaFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TaFrm(QWidget* parent = nullptr);

  // Opens the help window at the topic's page; an empty topic means the form's own.
  virtual void ShowHelp(const QString& topic = QString());
  // Where the form opens when it is shown.
  enum class TPlacement {
    CentredOnOwner,  // centred on the window it belongs to, or on the screen
    Remembered,      // where the operator left it last time (per operator), else centred
    Own,             // where the form put itself
  };
  void SetPlacement(TPlacement placement) { placement_ = placement; }
  // The name a remembered place is kept under: the object name unless one form class serves
  // several windows.
  void SetPlaceKey(const QString& key) { placeKey_ = key; }
  // The button that Esc clicks.
  void SetCancelButton(QAbstractButton* button);
  QAbstractButton* CancelButton() const { return cancelButton_; }
  // The button that Enter in the last field presses.
  void SetDefaultButton(QAbstractButton* button);
  QAbstractButton* DefaultButton() const { return defaultButton_; }
  // A panel that floats over the form to pick from; Esc closes it with the given command (hiding
  // it when none is given).
  void AddPickPanel(QWidget* panel, std::function<void()> close = {});
  // Esc closes the window when it has no cancel button and is not modal (list windows).
  void SetCloseOnEsc(bool close) { closeOnEsc_ = close; }
  // Makes closing without saving ask while the input has changed ("所做的修改还没有保存...").
  void SetAskBeforeDiscarding(bool ask) { askBeforeDiscarding_ = ask; }
  // Takes the input as it stands as unchanged; done by itself when the form is first shown.
  void MarkUnchanged();
  bool HasUnsavedChanges() const;
  // Closes with Cancel; asks first when unsaved input would be lost.
  void reject() override;

 protected:
  // The operator's input as comparable texts: the value of every field of the form. A form with
  // more to lose than its fields (the lines of a bill) gives its own.
  virtual QStringList InputState() const;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct TPickPanel {
    QPointer<QWidget> Panel;
    std::function<void()> Close;
  };

  bool Borderless() const;
  void Place();
  void CentreOnOwner();
  bool RestoreRememberedPlace();
  void RememberPlace() const;
  QString PlaceKey() const { return placeKey_.isEmpty() ? objectName() : placeKey_; }
  bool CloseOpenPickPanel();
  void Cancel();
  // Enter in a field: the next field gets the focus, or the last one presses the default button.
  void EnterInField(QWidget* field);

  QPointer<QAbstractButton> cancelButton_;
  QPointer<QAbstractButton> defaultButton_;
  QList<TPickPanel> pickPanels_;
  TPlacement placement_ = TPlacement::CentredOnOwner;
  QString placeKey_;
  bool placed_ = false;
  bool closeOnEsc_ = false;
  bool askBeforeDiscarding_ = false;
  std::optional<QStringList> unchangedInput_;
};

// Whether Enter in the widget follows the form's rule for single-line fields.
bool IsSingleLineField(const QWidget* widget);
