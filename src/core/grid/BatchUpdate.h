#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;
class TField;

// The grids' batch update: one field set to one typed value in the chosen rows, each row posted
// and followed by the owner's reaction. The typed value is checked against the field before any
// row changes, so a value the field cannot take changes nothing.
class TBatchUpdate {
 public:
  // Whether the field is offered: visible, not calculated, not read-only.
  static bool Offers(const TField& field);
  // The typed text as a value of the field; an empty text clears a field that holds no text.
  // Raises an error naming the value and the field when the field cannot take it.
  static QVariant ValueFor(const TField& field, const QString& text);
  // Sets the field to the text in each of the rows (0-based positions among the visible rows),
  // in the order given: the row becomes current, is edited, posted, and then afterEachRow runs.
  // keepPosition: the views are held back during the walk and the row that was current becomes
  // current again afterwards, also after an error. A row that fails to post is cancelled.
  static void Run(TDataSet& dataSet, const QString& fieldName, const QString& text,
                  const QList<int>& rows, bool keepPosition,
                  const std::function<void()>& afterEachRow);
};
