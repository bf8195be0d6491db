/*
 * Presents a data set as a Qt table model, caching the field index and field name for each column
 * so a column can tell when its field has gone. The row count is cached in rows_ and changed only
 * inside Qt's begin/end insert, remove and reset calls, driven by the data set's reset, row and
 * current-row signals. Cell edits convert typed text according to the field's type and are written
 * through the data set's edit and post, which is cancelled on failure. Per-column settings (text
 * columns, header suffixes) are keyed by column position and are cleared whenever the columns are
 * rebuilt.
 */
#include "ui/grid/DataSetModel.h"

#include <QColor>
#include <QFont>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/grid/EditConversions.h"

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataSetModel::SetDataSet(TDataSet* dataSet) {
  // Dropping the old connections first keeps a previous data set's signals from reaching this
  // model.
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  dataSet_ = dataSet;
  if (dataSet) {
    connections_ << connect(dataSet, &TDataSet::Reset, this, &TDataSetModel::OnReset)
                 << connect(dataSet, &TDataSet::RowChanged, this, &TDataSetModel::OnRowChanged)
                 << connect(dataSet, &TDataSet::RowInserted, this, &TDataSetModel::OnRowInserted)
                 << connect(dataSet, &TDataSet::RowRemoved, this, &TDataSetModel::OnRowRemoved)
                 << connect(dataSet, &TDataSet::CurrentChanged, this,
                            &TDataSetModel::OnCurrentChanged)
                 << connect(dataSet, &QObject::destroyed, this, [this] { SetDataSet(nullptr); });
  }
  RebuildColumns();
  // Sends the current-row marker and CurrentRowChanged for the new data set.
  OnCurrentChanged(CurrentRow());
}

void TDataSetModel::RebuildColumns() {
  beginResetModel();
  fieldIndexes_.clear();
  fieldNames_.clear();
  // Text-column and suffix settings are keyed by column position, which may now mean another
  // field, so they are cleared with the columns.
  textColumns_.clear();
  headerSuffixes_.clear();
  if (dataSet_) {
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
      const TField* field = dataSet_->Field(i);
      if (!field->Visible()) continue;
      fieldIndexes_ << i;
      fieldNames_ << field->FieldName();
    }
  }
  rows_ = DataSetRows();
  // The reset takes the row count and current row as they are now, so the cached rows_ matches the
  // data set after the reset.
  currentRow_ = CurrentRow();
  endResetModel();
}

QStringList TDataSetModel::VisibleFieldNames() const {
  QStringList names;
  if (!dataSet_) return names;
  for (int i = 0; i < dataSet_->FieldCount(); ++i)
    if (dataSet_->Field(i)->Visible()) names << dataSet_->Field(i)->FieldName();
  return names;
}

int TDataSetModel::DataSetRows() const {
  return dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0;
}

TField* TDataSetModel::FieldOf(int column) const {
  if (!dataSet_ || column < 0 || column >= fieldIndexes_.size()) return nullptr;
  const int index = fieldIndexes_[column];
  if (index >= dataSet_->FieldCount()) return nullptr;
  TField* field = dataSet_->Field(index);
  // The stored name guards against a changed field list. If column 2 was recorded as field 5
  // "Amount" and field 5 is now "Qty", the result is null and the column shows nothing.
  return field->FieldName() == fieldNames_[column] ? field : nullptr;
}

int TDataSetModel::ColumnOf(const QString& fieldName) const {
  for (int column = 0; column < fieldNames_.size(); ++column)
    if (fieldNames_[column].compare(fieldName, Qt::CaseInsensitive) == 0) return column;
  return -1;
}

int TDataSetModel::CurrentRow() const {
  if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty()) return -1;
  // RecNo is 1-based, while model rows are 0-based.
  return dataSet_->RecNo() - 1;
}

void TDataSetModel::SetRowNumbers(bool numbered) {
  rowNumbers_ = numbered;
  if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void TDataSetModel::SetEditing(bool editing) {
  editing_ = editing;
}

void TDataSetModel::SetColumnText(int column, bool editable) {
  if (column < 0 || column >= columnCount()) return;
  textColumns_[column] = editable;
  // Repaints the whole column, so its cells switch between check box and text at once.
  if (rows_ > 0) emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void TDataSetModel::SetCheckBoxes(bool on) {
  checkBoxes_ = on;
}

void TDataSetModel::SetHeaderSuffix(int column, const QString& suffix) {
  headerSuffixes_[column] = suffix;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

bool TDataSetModel::ShowsCheckBox(int column) const {
  const TField* field = FieldOf(column);
  // Any text-column entry, editable or not, turns the check box off for that column.
  return checkBoxes_ && field && field->DataType() == TFieldType::Boolean &&
         !textColumns_.contains(column);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fieldIndexes_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  const TField* field = FieldOf(index.column());
  // rows_ can lag the data set between its signals, so rows beyond RecordCount read as empty.
  if (!field || !dataSet_->Active() || index.row() >= dataSet_->RecordCount()) return {};
  try {
    switch (role) {
      case Qt::DisplayRole:
        // A check-box cell shows no text, only the box.
        return ShowsCheckBox(index.column()) ? QVariant() : field->DisplayTextAt(index.row());
      case Qt::EditRole:
        return VarToStr(dataSet_->ValueAt(index.row(), field->Index()));
      case Qt::CheckStateRole:
        if (!ShowsCheckBox(index.column())) return {};
        return VarToBool(dataSet_->ValueAt(index.row(), field->Index())) ? Qt::Checked
                                                                         : Qt::Unchecked;
      case Qt::ForegroundRole:
        // Red applies only to fields listed by SetNegativeInRed (name compared without case) whose
        // value is below zero.
        if (!negativeInRed_.contains(field->FieldName(), Qt::CaseInsensitive) ||
            !(VarToFloat(dataSet_->ValueAt(index.row(), field->Index())) < 0))
          return {};
        return QColor(Qt::red);
      case Qt::TextAlignmentRole:
        return field->IsNumeric() ? int(Qt::AlignRight | Qt::AlignVCenter)
                                  : int(Qt::AlignLeft | Qt::AlignVCenter);
      default:
        return {};
    }
  } catch (const std::exception&) {
    // A display handler that fails leaves the cell empty rather than failing every repaint.
    return {};
  }
}

void TDataSetModel::SetNegativeInRed(const QString& fieldName) {
  negativeInRed_ << fieldName;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    const TField* field = FieldOf(section);
    if (role == Qt::DisplayRole && field)
      return field->DisplayLabel() + headerSuffixes_.value(section);
    return {};
  }
  const bool current = section == currentRow_;
  switch (role) {
    case Qt::DisplayRole:
      // Row numbers are 1-based; without numbers, only the current row shows the marker.
      if (rowNumbers_) return section + 1;
      return current ? QStringLiteral("▶") : QString();
    case Qt::FontRole: {
      QFont font;
      // The current row's header is bold in both modes.
      font.setBold(current);
      return font;
    }
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return {};
  }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // When editing is off, or the column's field is gone, cells can only be selected.
  if (!editing_ || !FieldOf(index.column())) return flags;
  // A column never passed to SetColumnText is editable by default.
  const bool editable = textColumns_.value(index.column(), true);
  if (!editable) return flags;
  // Check-box cells are toggled, not edited as text.
  return flags | (ShowsCheckBox(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TField* field = FieldOf(index.column());
  // Edits are refused wherever flags does not allow them, so setData keeps the same rules as the
  // view.
  if (!field || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  QVariant stored = value;
  try {
    if (role == Qt::CheckStateRole) {
      // The check state becomes a plain Boolean for the field.
      stored = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole && value.typeId() == QMetaType::QString) {
      // Typed text converts by the field's kind; text that does not convert is refused.
      const QString text = value.toString();
      // Only Integer, other numeric and DateTime fields convert; text for any other kind is stored
      // as typed.
      if (field->DataType() == TFieldType::Integer) stored = TEditText::ToVariant(etInteger, text);
      if (field->IsNumeric() && field->DataType() != TFieldType::Integer)
        stored = TEditText::ToVariant(etNumber, text);
      if (field->DataType() == TFieldType::DateTime) stored = TEditText::ToDateTime(text);
    } else if (role != Qt::EditRole) {
      return false;
    }
  } catch (const EError& error) {
    ShowInfo(error.Message());
    return false;
  }
  // The edit is committed from the view's own event handling: a failing post is shown there.
  return RunCommand([&] { WriteCell(index.row(), field, stored); });
}

void TDataSetModel::WriteCell(int row, TField* field, const QVariant& value) {
  // The data set is moved to the edited row only when it is not already there, since RecNo is
  // 1-based.
  if (dataSet_->RecNo() - 1 != row) dataSet_->SetRecNo(row + 1);
  dataSet_->Edit();
  try {
    field->SetValue(value);
    dataSet_->Post();
  } catch (...) {
    // The row goes back to what it held; a row left half-edited would refuse the next move.
    dataSet_->Cancel();
    throw;
  }
}

void TDataSetModel::OnReset() {
  // A change in the visible fields rebuilds the columns, and the signals around the rebuild let
  // the grid prepare and restore its layout; otherwise the columns stay and only rows are
  // adjusted.
  if (VisibleFieldNames() != fieldNames_) {
    emit ColumnsAboutToBeRebuilt();
    RebuildColumns();
    emit ColumnsRebuilt();
    OnCurrentChanged(CurrentRow());
    return;
  }
  const int rows = DataSetRows();
  // Rows are added or removed at the end to match the new count: with rows_ 10 and 7 rows now,
  // rows 7–9 are removed.
  if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  } else if (rows > rows_) {
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
  if (rows_ > 0 && columnCount() > 0) {
    // Every remaining cell and row header repaints, since row contents may all have changed.
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  }
}

void TDataSetModel::OnRowChanged(int row) {
  // Rows outside the model, or a model with no columns, are ignored.
  if (row < 0 || row >= rows_ || columnCount() == 0) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TDataSetModel::OnRowInserted(int row) {
  beginInsertRows(QModelIndex(), row, row);
  ++rows_;
  endInsertRows();
  // Row headers from the inserted row on are refreshed, because their numbers shift down by one.
  if (rows_ > 0) emit headerDataChanged(Qt::Vertical, row, rows_ - 1);
}

void TDataSetModel::OnRowRemoved(int row) {
  if (row < 0 || row >= rows_) return;
  beginRemoveRows(QModelIndex(), row, row);
  --rows_;
  endRemoveRows();
  // Headers after the removed row renumber; when the last row was removed there is nothing after
  // it to refresh.
  if (row < rows_) emit headerDataChanged(Qt::Vertical, row, rows_ - 1);
}

void TDataSetModel::OnCurrentChanged(int) {
  const int previous = currentRow_;
  // The argument is ignored; the current row is read from the data set itself.
  currentRow_ = CurrentRow();
  // Both the old and the new header repaint, so the marker and bold move together; the signal is
  // sent even when the row did not change.
  if (previous >= 0 && previous < rows_) emit headerDataChanged(Qt::Vertical, previous, previous);
  if (currentRow_ >= 0 && currentRow_ < rows_)
    emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
  emit CurrentRowChanged(currentRow_);
}
