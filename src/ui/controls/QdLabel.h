#pragma once

#include <QLabel>
#include <QVariant>

// A label whose caption reads and writes as a typed value; unreadable text reads as Null.
class TqdLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TqdLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  QVariant AsDateTime() const;
  void SetAsDateTime(const QVariant& value);
  QVariant AsFloat() const;
  void SetAsFloat(const QVariant& value);
  QString AsString() const { return text(); }
  void SetAsString(const QString& value) { setText(value); }

  // A text longer than the label's room ends in "…" and shows whole in its tooltip; the label
  // never widens for it, so that a long name keeps the layout around it in place.
  void SetElides(bool elides);
  bool Elides() const { return elides_; }
  // Whether the text is shown cut short now.
  bool IsElided() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRoom() const;

  bool elides_ = false;
};

// A label of a figure a dialog shows (card number, name, balance), named, in the colour given
// (none: the window's own).
TqdLabel* NewFigureLabel(const char* name, const char* colour, QWidget* parent);
