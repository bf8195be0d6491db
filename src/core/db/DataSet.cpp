/*
 * Implements an in-memory table. Each TField holds one column's metadata and reads or writes its
 * value through the owning TDataSet. The set stores rows in rows_ in load order and shows them
 * through view_, a list of storage indices that remain after filtering and sorting. The cursor
 * (current_, bof_, eof_) indexes view_, not rows_, so StorageIndex translates every row access.
 * Edits change the cached row directly, and Edit keeps a backup that Cancel restores. OnCalcFields
 * fills calculated fields while state_ is CalcFields and calcRow_ names the row. While
 * DisableControls is in effect, view notifications collapse into pendingReset_, which the last
 * EnableControls releases.
 */
#include "core/db/DataSet.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/db/FilterExpression.h"

// TField ------------------------------------------------------------------------------------

TField::TField(TDataSet* dataSet, TFieldType type, const QString& name)
    : dataSet_(dataSet), type_(type), name_(name) {
  // AddFieldObject overwrites this default whenever it is given a size other than -1.
  if (type == TFieldType::String || type == TFieldType::WideString) size_ = kDefaultStringSize;
}

bool TField::IsNumeric() const {
  return type_ == TFieldType::Integer || type_ == TFieldType::Float ||
         type_ == TFieldType::Currency;
}

int TField::DisplayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case TFieldType::String:
    case TFieldType::WideString:
      // A string column is as wide as its size or its caption, whichever is longer: size 20 with
      // an 8-character label gives 20.
      return std::max(size_, static_cast<int>(DisplayLabel().size()));
    case TFieldType::Memo:
    case TFieldType::Blob:
      return 10;
    case TFieldType::DateTime:
      return 18;
    case TFieldType::Boolean:
      return 5;
    default:
      return 10;
  }
}

QVariant TField::Value() const {
  // Which row this reads depends on the set's state (the row being calculated, the row being
  // displayed, or the current row); see CurrentValue.
  return dataSet_->CurrentValue(index_);
}

void TField::SetValue(const QVariant& value) {
  // Converting first stores the value in the field's own kind, so text set on an Integer field is
  // kept as the qint64 that VarToInt64 gives for it.
  dataSet_->SetCurrentValue(index_, Convert(value));
}

bool TField::IsNull() const {
  return VarIsNull(Value());
}

QString TField::AsString() const {
  return VarToStr(Value());
}
int TField::AsInteger() const {
  return VarToInt(Value());
}
qint64 TField::AsLargeInt() const {
  return VarToInt64(Value());
}
double TField::AsFloat() const {
  return VarToFloat(Value());
}
bool TField::AsBoolean() const {
  return VarToBool(Value());
}
QDateTime TField::AsDateTime() const {
  return VarToDateTime(Value());
}
TMoney TField::AsMoney() const {
  return VarToMoney(Value());
}

QString TField::DisplayText() const {
  // OnGetText takes over entirely, NULL values included.
  if (OnGetText) return OnGetText(*this);
  const QVariant value = Value();
  if (VarIsNull(value)) return {};
  // Currency ignores displayFormat_ and always uses TMoney's own text.
  if (type_ == TFieldType::Currency) return VarToMoney(value).ToString();
  if (!displayFormat_.isEmpty()) {
    if (IsNumeric()) {
      // "0.00##"-style formats: each 0 after the point a decimal always shown, each # one shown
      // when the number has it.
      const qsizetype point = displayFormat_.indexOf(u'.');
      // For "0.00##" the point is at 1 and decimals is "00##", so FormatDecimals gets 2 fixed and
      // 4 at most; a format without a point gives 0 and 0.
      const QStringView decimals =
          point < 0 ? QStringView() : QStringView(displayFormat_).mid(point + 1);
      return FormatDecimals(VarToFloat(value), static_cast<int>(decimals.count(u'0')),
                            static_cast<int>(decimals.size()));
    }
    // Only numeric and DateTime fields use the format; other kinds fall through to plain text.
    if (type_ == TFieldType::DateTime) return VarToDateTime(value).toString(displayFormat_);
  }
  return VarToStr(value);
}

QString TField::DisplayTextAt(int row) const {
  return dataSet_->DisplayTextAt(*this, row);
}

QVariant TField::Convert(const QVariant& raw) const {
  if (VarIsNull(raw)) return QVariant();
  // Values that already have the field's kind pass as they are: a list converts every value.
  const int rawType = raw.typeId();
  switch (type_) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
      return rawType == QMetaType::QString ? raw : QVariant(VarToStr(raw));
    case TFieldType::Integer:
      return rawType == QMetaType::LongLong ? raw : QVariant(VarToInt64(raw));
    case TFieldType::Float:
      return rawType == QMetaType::Double ? raw : QVariant(VarToFloat(raw));
    case TFieldType::Currency:
      // Money is rebuilt through VarToMoney even when raw already holds a TMoney.
      return QVariant::fromValue(VarToMoney(raw));
    case TFieldType::Boolean:
      return VarToBool(raw);
    case TFieldType::DateTime: {
      // Text goes through ParseDateTime; any invalid result is stored as NULL rather than as an
      // invalid QDateTime.
      const QDateTime value = rawType == QMetaType::QString
                                  ? ParseDateTime(*static_cast<const QString*>(raw.constData()))
                                  : VarToDateTime(raw);
      return value.isValid() ? QVariant(value) : QVariant();
    }
    case TFieldType::Blob:
      return raw.toByteArray();
  }
  return raw;
}

// TDataSet ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void FailClosed() {
  throw EError(QStringLiteral("数据集已关闭,无法执行此操作."));
}

// NULL sorts before every value, and two NULLs are equal. The branch is chosen by the left value's
// type, and the right value is converted to match: numbers and bools compare as doubles, anything
// unlisted compares as case-insensitive text.
int CompareForSort(const QVariant& left, const QVariant& right) {
  const bool leftNull = VarIsNull(left);
  const bool rightNull = VarIsNull(right);
  if (leftNull || rightNull) return leftNull == rightNull ? 0 : (leftNull ? -1 : 1);
  if (left.metaType() == QMetaType::fromType<TMoney>()) {
    const TMoney a = VarToMoney(left);
    const TMoney b = VarToMoney(right);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  switch (left.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool: {
      const double a = VarToFloat(left);
      const double b = VarToFloat(right);
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    case QMetaType::QDateTime: {
      const QDateTime a = left.toDateTime();
      const QDateTime b = right.toDateTime();
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    default:
      return QString::compare(VarToStr(left), VarToStr(right), Qt::CaseInsensitive);
  }
}

// A sort term resolved to a field index once, before the sort compares rows.
struct SortKey {
  int field;
  bool descending;
};

}  // namespace

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

TField* TDataSet::AddFieldObject(TFieldType type, const QString& name, const QString& label,
                                 bool visible, int size, bool calculated) {
  // Open rows are sized to FieldCount, so the field list may change only while the set is closed.
  if (Active()) throw EError(QStringLiteral("数据集打开时不能增加字段 %1.").arg(name));
  auto field = std::make_unique<TField>(this, type, name);
  field->label_ = label;
  field->visible_ = visible;
  if (size != -1) field->size_ = size;
  field->calculated_ = calculated;
  // A field's index is also the position of its value in every row.
  field->index_ = FieldCount();
  fields_.push_back(std::move(field));
  persistentFields_ = true;
  return fields_.back().get();
}

TField* TDataSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                           int size) {
  return AddFieldObject(type, name, label, visible, size, false);
}

TField* TDataSet::AddResultField(TFieldType type, const QString& name) {
  // Saving and restoring the flag keeps fields taken from a query result from counting as
  // declared.
  const bool persistent = persistentFields_;
  TField* field = AddFieldObject(type, name, QString(), true, -1, false);
  persistentFields_ = persistent;
  return field;
}

TField* TDataSet::AddCalculatedField(TFieldType type, const QString& name, const QString& label,
                                     bool visible, int size) {
  return AddFieldObject(type, name, label, visible, size, true);
}

// Only a hidden field can be shadowed; the comparison uses DisplayLabel, so a field without a
// label is compared by its name.
bool TDataSet::IsShadowed(const TField& field) const {
  if (field.Visible()) return false;
  for (const auto& other : fields_)
    if (other->Visible() && other->DisplayLabel() == field.DisplayLabel()) return true;
  return false;
}

TField* TDataSet::FindField(const QString& name) const {
  // Names of another length never match: the cheap test first, as records look fields up by
  // name for every row they copy.
  for (const auto& field : fields_)
    if (field->FieldName().size() == name.size() &&
        field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
      return field.get();
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* field = FindField(name);
  if (!field) throw EError(QStringLiteral("字段 '%1' 未找到.").arg(name));
  return field;
}

void TDataSet::ClearFields() {
  // Closing first drops rows that are sized to the fields about to be removed.
  Close();
  fields_.clear();
  persistentFields_ = false;
}

void TDataSet::OpenWithRows(QList<TRow> rows) {
  Close();
  rows_ = std::move(rows);
  // resize pads short rows with NULLs and cuts long ones, so each row holds exactly one value per
  // field.
  for (TRow& row : rows_) row.resize(FieldCount());
  state_ = TDataSetState::Browse;
  // Calculated values exist before RebuildView, so the filter and the sort can use calculated
  // fields.
  CalculateAll();
  RebuildView();
  NotifyReset();
  emit StateChanged();
}

void TDataSet::AppendRows(QList<TRow> rows) {
  CheckActive();
  // A pending edit is posted before rows are added.
  CheckBrowseMode();
  // RebuildView resets the cursor to the first row, so the current row is remembered by storage
  // index and found again. Example: view row 3 holding storage row 7 may become view row 5 after a
  // re-sort.
  const int current = current_ >= 0 ? StorageIndex(current_) : -1;
  const int first = static_cast<int>(rows_.size());
  for (TRow& row : rows) {
    row.resize(FieldCount());
    rows_ << std::move(row);
  }
  for (int i = first; i < rows_.size(); ++i) CalculateRow(i);
  RebuildView();
  if (current >= 0) {
    const int at = static_cast<int>(view_.indexOf(current));
    if (at >= 0) {
      current_ = at;
      bof_ = eof_ = false;
    }
  }
  NotifyReset();
}

void TDataSet::CreateDataSet() {
  // FieldDefs are used only when no fields exist; a Size of 0 keeps the field's default size.
  if (fields_.empty()) {
    for (const TFieldDef& def : fieldDefs_) {
      TField* field = AddField(def.DataType, def.Name);
      if (def.Size > 0) field->SetSize(def.Size);
    }
  }
  OpenWithRows({});
}

void TDataSet::Close() {
  // Closing a closed set does nothing and emits nothing.
  if (!Active()) return;
  rows_.clear();
  view_.clear();
  editBackup_.clear();
  current_ = -1;
  bof_ = eof_ = true;
  state_ = TDataSetState::Inactive;
  NotifyReset();
  emit StateChanged();
}

void TDataSet::CheckActive() const {
  if (!Active()) FailClosed();
}

int TDataSet::RecordCount() const {
  CheckActive();
  return static_cast<int>(view_.size());
}

bool TDataSet::IsEmpty() const {
  // Unlike RecordCount this never throws: a closed set counts as empty.
  return !Active() || view_.isEmpty();
}

QVariant TDataSet::ValueAt(int row, int fieldIndex) const {
  // A row outside the view, or a field index outside the row, gives an invalid QVariant.
  if (row < 0 || row >= view_.size()) return {};
  return rows_[StorageIndex(row)].value(fieldIndex);
}

QString TDataSet::DisplayTextAt(const TField& field, int row) {
  if (!Active() || row < 0 || row >= view_.size()) return {};
  // displayRow_ redirects every Value() call, including calls from an OnGetText that reads other
  // fields, to this row. It is restored on both paths so that a throwing OnGetText cannot leave
  // later reads on the wrong row.
  const int saved = displayRow_;
  displayRow_ = row;
  try {
    QString text = field.DisplayText();
    displayRow_ = saved;
    return text;
  } catch (...) {
    displayRow_ = saved;
    throw;
  }
}

QVariant TDataSet::CurrentValue(int fieldIndex) const {
  // Precedence: the row being calculated (a storage index), then the row being displayed (a view
  // index), then the current row.
  if (state_ == TDataSetState::CalcFields) return rows_[calcRow_].value(fieldIndex);
  if (displayRow_ >= 0) return rows_[StorageIndex(displayRow_)].value(fieldIndex);
  if (!Active() || current_ < 0) return {};
  return rows_[StorageIndex(current_)].value(fieldIndex);
}

void TDataSet::SetCurrentValue(int fieldIndex, const QVariant& value) {
  if (state_ == TDataSetState::CalcFields) {
    // During calculation only calculated fields accept writes; writes to other fields are dropped
    // silently.
    if (fields_[fieldIndex]->Calculated()) rows_[calcRow_][fieldIndex] = value;
    return;
  }
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
    throw EError(QStringLiteral("数据集不在编辑或插入状态,不能修改字段 %1.")
                     .arg(fields_[fieldIndex]->FieldName()));
  const int storage = StorageIndex(current_);
  rows_[storage][fieldIndex] = value;
  // Changing a stored value reruns OnCalcFields for the row; writing a calculated field does not.
  if (!fields_[fieldIndex]->Calculated()) CalculateRow(storage);
  NotifyRowChanged(current_);
}

void TDataSet::CalculateRow(int storageIndex) {
  if (!OnCalcFields) return;
  // The saved state is restored even when OnCalcFields throws, so the set never stays in
  // CalcFields.
  const TDataSetState saved = state_;
  state_ = TDataSetState::CalcFields;
  calcRow_ = storageIndex;
  try {
    OnCalcFields(*this);
  } catch (...) {
    state_ = saved;
    throw;
  }
  state_ = saved;
}

void TDataSet::CalculateAll() {
  for (int i = 0; i < rows_.size(); ++i) CalculateRow(i);
}

void TDataSet::RebuildView() {
  view_.clear();
  std::optional<TFilterExpression> expression;
  // The filter applies only when filtering is on and the text is not blank; it is parsed again on
  // each rebuild.
  if (filtered_ && !filter_.trimmed().isEmpty()) expression.emplace(filter_);
  // The expression's field names are looked up once, not once per row.
  QHash<QString, int> fieldIndex;
  if (expression)
    for (const QString& name : expression->FieldNames())
      fieldIndex.insert(name, FieldByName(name)->Index());
  for (int i = 0; i < rows_.size(); ++i) {
    if (expression) {
      const TRow& row = rows_[i];
      const bool keep = expression->Matches(
          [&](const QString& name) { return row.value(fieldIndex.value(name)); });
      if (!keep) continue;
    }
    view_ << i;
  }
  if (!sort_.trimmed().isEmpty()) {
    QList<SortKey> keys;
    for (const TSortTerm& term : SortTerms(sort_))
      keys << SortKey{FieldByName(term.FieldName)->Index(), term.Descending};
    // Keys are tried in priority order and the first difference decides. With "Name ASC,CardNo
    // DESC", rows of equal Name come out largest CardNo first. stable_sort keeps fully equal rows
    // in storage order.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
      for (const SortKey& key : keys) {
        const int order = CompareForSort(rows_[a].value(key.field), rows_[b].value(key.field));
        if (order != 0) return key.descending ? order > 0 : order < 0;
      }
      return false;
    });
  }
  // Every rebuild puts the cursor on the first visible row; callers that must keep their row
  // restore it afterwards.
  current_ = view_.isEmpty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.isEmpty();
}

void TDataSet::NotifyReset() {
  // While controls are disabled, any number of changes become one pending Reset.
  if (ControlsDisabled()) {
    pendingReset_ = true;
    return;
  }
  emit Reset();
  emit CurrentChanged(current_);
}

void TDataSet::NotifyRowChanged(int viewIndex) {
  if (ControlsDisabled()) {
    pendingReset_ = true;
    return;
  }
  emit RowChanged(viewIndex);
}

void TDataSet::MoveTo(int viewIndex) {
  if (view_.isEmpty()) {
    current_ = -1;
    bof_ = eof_ = true;
    return;
  }
  const int last = static_cast<int>(view_.size()) - 1;
  // bof_ and eof_ record whether the request went past an end. With 3 visible rows, Next from row
  // 2 asks for 3, stays on row 2 and sets eof_.
  bof_ = viewIndex < 0;
  eof_ = viewIndex > last;
  current_ = std::clamp(viewIndex, 0, last);
  if (!ControlsDisabled()) emit CurrentChanged(current_);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // Moving away posts pending changes; it does not cancel them.
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) Post();
}

void TDataSet::SetRecNo(int recNo) {
  CheckBrowseMode();
  MoveTo(recNo - 1);
  // A direct jump clears both flags unless the view is empty, even when recNo was out of range and
  // clamped.
  bof_ = eof_ = view_.isEmpty();
}

void TDataSet::First() {
  CheckBrowseMode();
  MoveTo(0);
  // First always reports Bof, and Last likewise always reports Eof.
  bof_ = true;
}

void TDataSet::Last() {
  CheckBrowseMode();
  MoveTo(static_cast<int>(view_.size()) - 1);
  eof_ = true;
}

void TDataSet::Next() {
  CheckBrowseMode();
  MoveTo(current_ + 1);
}

void TDataSet::Prior() {
  CheckBrowseMode();
  MoveTo(current_ - 1);
}

void TDataSet::ForEachRow(const std::function<void()>& visit) {
  CheckBrowseMode();
  const int current = current_;
  DisableControls();
  try {
    // Next on the last row clamps and sets eof_, so each visible row is visited once.
    for (First(); !Eof(); Next()) visit();
  } catch (...) {
    // The cursor and the controls are restored before the error propagates.
    MoveTo(current);
    EnableControls();
    throw;
  }
  MoveTo(current);
  // MoveTo may flag an end for the restored position; after the walk both flags are cleared unless
  // the view is empty.
  bof_ = eof_ = view_.isEmpty();
  EnableControls();
}

bool TDataSet::Locate(const QString& fieldNames, const QVariantList& values,
                      TLocateOptions options) {
  CheckBrowseMode();
  QList<int> indices;
  // Names are trimmed and empty parts skipped, so "Name;;CardNo" names two fields; the count must
  // match values.
  for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts))
    indices << FieldByName(name.trimmed())->Index();
  if (indices.size() != values.size())
    throw EError(QStringLiteral("查找的字段与值的个数不一致: %1").arg(fieldNames));
  const Qt::CaseSensitivity sensitivity =
      options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (int row = 0; row < view_.size(); ++row) {
    const TRow& values_ = rows_[StorageIndex(row)];
    bool match = true;
    for (int k = 0; k < indices.size() && match; ++k) {
      const TField* field = fields_[indices[k]].get();
      const QVariant& have = values_.value(indices[k]);
      // Each wanted value is converted to the field's kind first. NULL matches only NULL, numbers
      // compare as doubles, and PartialKey makes a text prefix match ("张" finds "张三").
      const QVariant wanted = field->Convert(values[k]);
      if (VarIsNull(wanted) || VarIsNull(have)) {
        match = VarIsNull(wanted) && VarIsNull(have);
      } else if (field->IsNumeric()) {
        match = VarToFloat(have) == VarToFloat(wanted);
      } else {
        const QString a = VarToStr(have);
        const QString b = VarToStr(wanted);
        match = options.PartialKey ? a.startsWith(b, sensitivity) : a.compare(b, sensitivity) == 0;
      }
    }
    if (match) {
      MoveTo(row);
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

void TDataSet::SetState(TDataSetState state) {
  state_ = state;
  emit StateChanged();
}

void TDataSet::Edit() {
  CheckActive();
  // Calling Edit while editing or inserting does nothing; with no current row, Edit becomes
  // Append.
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return;
  if (current_ < 0) {
    Append();
    return;
  }
  editBackup_ = rows_[StorageIndex(current_)];
  SetState(TDataSetState::Edit);
}

void TDataSet::Append() {
  CheckBrowseMode();
  // The new row goes to the end of both lists, regardless of sort or filter, until the next
  // RebuildView.
  rows_ << TRow(FieldCount());
  view_ << static_cast<int>(rows_.size()) - 1;
  current_ = static_cast<int>(view_.size()) - 1;
  bof_ = eof_ = false;
  CalculateRow(StorageIndex(current_));
  if (ControlsDisabled())
    pendingReset_ = true;
  else
    emit RowInserted(current_);
  SetState(TDataSetState::Insert);
  if (!ControlsDisabled()) emit CurrentChanged(current_);
}

void TDataSet::Insert() {
  CheckBrowseMode();
  if (current_ < 0) {
    Append();
    return;
  }
  rows_ << TRow(FieldCount());
  // The new storage row sits at the end of rows_ but takes the current view position. Example:
  // with current_ 2, the old row moves to view 3 and current_ now shows the new row.
  view_.insert(current_, static_cast<int>(rows_.size()) - 1);
  bof_ = eof_ = false;
  CalculateRow(StorageIndex(current_));
  if (ControlsDisabled())
    pendingReset_ = true;
  else
    emit RowInserted(current_);
  SetState(TDataSetState::Insert);
  if (!ControlsDisabled()) emit CurrentChanged(current_);
}

void TDataSet::UpdateRecord() {
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) emit UpdatingRecord();
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  // This must run before the state changes, because controls write through SetCurrentValue, which
  // throws outside Edit and Insert.
  UpdateRecord();
  editBackup_.clear();
  SetState(TDataSetState::Browse);
  NotifyRowChanged(current_);
}

void TDataSet::Cancel() {
  CheckActive();
  if (state_ == TDataSetState::Edit) {
    // Cancelling an edit restores the backup; cancelling an insert returns to Browse and deletes
    // the new row.
    rows_[StorageIndex(current_)] = editBackup_;
    editBackup_.clear();
    SetState(TDataSetState::Browse);
    NotifyRowChanged(current_);
  } else if (state_ == TDataSetState::Insert) {
    SetState(TDataSetState::Browse);
    Delete();
  }
}

void TDataSet::Delete() {
  CheckActive();
  if (current_ < 0) return;
  // A pending edit is dropped, not posted.
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) {
    editBackup_.clear();
    SetState(TDataSetState::Browse);
  }
  const int removedRow = current_;
  const int storage = StorageIndex(removedRow);
  rows_.removeAt(storage);
  view_.removeAt(removedRow);
  // Removing a storage row shifts later rows down, so every view entry above it drops by one:
  // deleting storage 4 turns entries 5 and 7 into 4 and 6.
  for (int& index : view_)
    if (index > storage) --index;
  if (ControlsDisabled())
    pendingReset_ = true;
  else
    emit RowRemoved(removedRow);
  // The cursor keeps its position, or moves to the new last row when the last row went; an empty
  // view leaves it at -1.
  MoveTo(std::min(removedRow, static_cast<int>(view_.size()) - 1));
  bof_ = eof_ = view_.isEmpty();
}

void TDataSet::SetFilter(const QString& expression) {
  // Parsing first makes a bad expression throw before filter_ changes; the view is rebuilt only
  // while filtering is on.
  if (!expression.trimmed().isEmpty()) TFilterExpression check(expression);
  filter_ = expression;
  if (Active() && filtered_) {
    CheckBrowseMode();
    RebuildView();
    NotifyReset();
  }
}

void TDataSet::SetFiltered(bool filtered) {
  // Setting the same value again neither rebuilds nor notifies.
  if (filtered_ == filtered) return;
  filtered_ = filtered;
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    NotifyReset();
  }
}

QList<TSortTerm> SortTerms(const QString& sortText) {
  QList<TSortTerm> terms;
  for (const QString& part : sortText.split(u',', Qt::SkipEmptyParts)) {
    const QStringList words = part.simplified().split(u' ');
    if (words.isEmpty() || words[0].isEmpty()) continue;
    // Only a second word of "DESC" (any case) sorts descending: " Name  desc , CardNo" gives Name
    // descending, then CardNo ascending.
    terms << TSortTerm{words[0],
                       words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0};
  }
  return terms;
}

void TDataSet::SetSort(const QString& sortText) {
  // Every named field is checked first, so an unknown name throws and leaves sort_ unchanged.
  for (const TSortTerm& term : SortTerms(sortText)) FieldByName(term.FieldName);
  sort_ = sortText;
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    NotifyReset();
  }
}

void TDataSet::DisableControls() {
  ++disableCount_;
}

void TDataSet::EnableControls() {
  // An unbalanced call is ignored. When the count reaches zero, a pending Reset is emitted;
  // otherwise only CurrentChanged, because cursor moves made while disabled emitted nothing.
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0 && pendingReset_) {
    pendingReset_ = false;
    emit Reset();
    emit CurrentChanged(current_);
  } else if (disableCount_ == 0) {
    emit CurrentChanged(current_);
  }
}

// Filter helpers ------------------------------------------------------------------------------

QString QuoteFilterText(const QString& text) {
  QString quoted = text;
  // Quotes are doubled: O'Neil becomes 'O''Neil'.
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

QString FilterContains(const QString& fieldName, const QString& text) {
  QString pattern;
  for (const QChar c : text) {
    // %, * and [ are bracketed so they match literally: field Rate with text "5%" gives Rate like
    // '%5[%]%'.
    if (c == u'%' || c == u'*' || c == u'[')
      pattern += u'[' + QString(c) + u']';
    else
      pattern += c;
  }
  return QStringLiteral("%1 like %2").arg(fieldName, QuoteFilterText(u'%' + pattern + u'%'));
}

bool CheckDataSetOpen(const TDataSet* dataSet) {
  // A null data set counts as not open.
  if (dataSet && dataSet->Active()) return true;
  ShowInfo(QStringLiteral("\r\n系统提示：请先打开数据集再操作."));
  return false;
}
