/*
 * Fills in-memory data sets from queries and keeps them as a local cache. TRecordSet runs a
 * statement through OpenRows, maps result columns to fields (declared fields by name, otherwise
 * the result's own columns by position), converts each value through its field and hands the rows
 * to the data set at once. AppendSql adds later pages the same way, and both remember the last row
 * read. TQdClientDataSet and TCustomWhere hold data sets with no query behind them.
 */
#include "core/db/RecordSet.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "core/base/Errors.h"
#include "core/base/MessageBox.h"

namespace {

// Upper bound on the size that AddFieldDef gives a field: a definition of 300 characters shows
// 140, while the definition itself keeps 300.
constexpr int kMaxFieldDefSize = 140;
constexpr int kQuerySetDisplayWidth = 75;

// Any driver type not listed, text included, becomes a wide string.
TFieldType FieldTypeOf(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return TFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return TFieldType::Float;
    case QMetaType::Bool:
      return TFieldType::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return TFieldType::DateTime;
    case QMetaType::QByteArray:
      return TFieldType::Blob;
    default:
      return TFieldType::WideString;
  }
}

// The column that feeds a declared field; a declared field that the result lacks is an error.
int ResultColumn(const QStringList& columnNames, const QString& fieldName) {
  // Names compare case-insensitively and the first match wins, so when two columns share a name
  // the leftmost feeds the field.
  for (int column = 0; column < columnNames.size(); ++column)
    if (columnNames[column].compare(fieldName, Qt::CaseInsensitive) == 0) return column;
  throw EError(QStringLiteral("字段 '%1' 未找到.").arg(fieldName));
}

}  // namespace

TRecordSet::TRecordSet(TDatabase* database)
    : database_(database), dataSet_(std::make_unique<TDataSet>()) {}

TRecordSet::~TRecordSet() = default;

TDatabase& TRecordSet::Database() const {
  // gDatabase is read on each call, so a set built before the connection exists works once it
  // does.
  TDatabase* database = database_ ? database_ : gDatabase;
  if (!database) throw EError(QStringLiteral("数据库连接尚未建立."));
  return *database;
}

TField* TRecordSet::AddField(TFieldType type, const QString& name, const QString& label,
                             bool visible, int size) {
  return dataSet_->AddField(type, name, label, visible, size);
}

int TRecordSet::OpenSql(const QString& sql, const TDBParameters& params) {
  TDatabase& database = Database();
  database.EnsureOpen();
  // The set is closed and the text and parameters are stored before the query runs, so a failing
  // query leaves the set closed and Refresh would run that text again.
  dataSet_->Close();
  lastReadRow_.clear();
  sqlText_ = sql;
  params_ = params;
  // A failure reaches the command that asked, which shows it once; the statement and the
  // database's own text are in the fault log.
  std::unique_ptr<TQueryRows> rows = database.OpenRows(sql, params);
  Fill(*rows);
  return dataSet_->RecordCount();
}

void TRecordSet::Fill(TQueryRows& result) {
  if (!dataSet_->HasPersistentFields()) {
    // Without declared fields the set shows the result's own columns, by position (two columns
    // may carry one name, such as two unnamed sums).
    dataSet_->ClearFields();
    QList<int> columns;
    for (int column = 0; column < result.ColumnCount(); ++column) {
      dataSet_->AddResultField(FieldTypeOf(result.ColumnType(column)), result.ColumnName(column));
      columns << column;
    }
    dataSet_->OpenWithRows(ReadRows(result, columns));
    return;
  }
  dataSet_->OpenWithRows(ReadRows(result, DeclaredColumns(result)));
}

QList<int> TRecordSet::DeclaredColumns(TQueryRows& result) const {
  // Which result column feeds each field; -1 for calculated fields.
  QList<int> columns;
  QStringList names;
  for (int column = 0; column < result.ColumnCount(); ++column) names << result.ColumnName(column);
  for (int index = 0; index < dataSet_->FieldCount(); ++index) {
    const TField* field = dataSet_->Field(index);
    // A declared field missing from the result raises here, before any row is read.
    columns << (field->Calculated() ? -1 : ResultColumn(names, field->FieldName()));
  }
  return columns;
}

QList<TDataSet::TRow> TRecordSet::ReadRows(TQueryRows& result, const QList<int>& columns) {
  QList<const TField*> fields;
  for (int index = 0; index < columns.size(); ++index) fields << dataSet_->Field(index);
  QList<TDataSet::TRow> rows;
  while (result.Next()) {
    TDataSet::TRow row(columns.size());
    for (int index = 0; index < columns.size(); ++index)
      if (columns[index] >= 0) row[index] = fields[index]->Convert(result.Value(columns[index]));
    rows << std::move(row);
  }
  // An empty result clears the last row, so after an empty page LastReadRow is empty.
  lastReadRow_ = rows.isEmpty() ? TDataSet::TRow() : rows.last();
  return rows;
}

int TRecordSet::AppendSql(const QString& sql, const TDBParameters& params) {
  // Appended rows are matched to declared fields by name, which needs persistent fields on an open
  // set.
  if (!dataSet_->Active() || !dataSet_->HasPersistentFields())
    throw EError(QStringLiteral("数据集没有打开, 不能读入更多的行."));
  std::unique_ptr<TQueryRows> rows = Database().OpenRows(sql, params);
  // Every row is read before any is added, so a failure partway through leaves the set as it was.
  QList<TDataSet::TRow> read = ReadRows(*rows, DeclaredColumns(*rows));
  const auto added = static_cast<int>(read.size());
  dataSet_->AppendRows(std::move(read));
  return added;
}

QString TRecordSet::JoinValues(TField* field, const QString& separator) {
  if (!dataSet_->Active() || dataSet_->IsEmpty()) return {};
  QStringList values;
  // The lambda reads the field once at each row that ForEachRow visits; afterwards the cursor is
  // left on the last row. Values A, B, C joined with ", " give "A, B, C".
  dataSet_->ForEachRow([&] { values << field->AsString(); });
  dataSet_->Last();
  return values.join(separator);
}

QVariant TRecordSet::ValueOf(int column) const {
  if (dataSet_->IsEmpty() || column >= dataSet_->FieldCount()) return {};
  return dataSet_->Field(column)->Value();
}

void TRecordSet::Refresh() {
  if (!dataSet_->Active()) return;
  // Controls are enabled again on the failing path as well as the normal one, so they are never
  // left disabled.
  dataSet_->DisableControls();
  try {
    OpenSql(sqlText_, params_);
  } catch (...) {
    dataSet_->EnableControls();
    throw;
  }
  dataSet_->EnableControls();
}

void TRecordSet::DeleteRow() {
  if (!dataSet_->IsEmpty()) dataSet_->Delete();
}

void TRecordSet::ClearRows() {
  while (dataSet_->Active() && dataSet_->RecordCount() > 0) dataSet_->Delete();
}

TField* TQuerySet::AddField(TFieldType type, const QString& name, const QString& label,
                            bool visible, int size) {
  TField* field = TRecordSet::AddField(type, name, label, visible, size);
  field->SetDisplayWidth(kQuerySetDisplayWidth);
  return field;
}

TQdClientDataSet::TQdClientDataSet() : dataSet_(std::make_unique<TDataSet>()) {}

TQdClientDataSet::~TQdClientDataSet() {
  dataSet_->Close();
}

TField* TQdClientDataSet::AddField(TFieldType type, const QString& name, const QString& label,
                                   bool visible) {
  return dataSet_->AddField(type, name, label, visible);
}

TField* TQdClientDataSet::AddFieldDef(TFieldType type, const QString& name, const QString& label,
                                      bool visible, int size) {
  dataSet_->FieldDefs() << TFieldDef{name, type, size, false};
  TField* field = AddField(type, name, label, visible);
  // Only sizes above kDefaultStringSize change the field's size.
  if (size > kDefaultStringSize) field->SetSize(std::min(size, kMaxFieldDefSize));
  return field;
}

void TCustomWhere::Clear() {
  TDataSet* dataSet = DataSet();
  // Pending edits are cancelled before the old rows are deleted, so Append starts a set that holds
  // exactly one new row being edited.
  if (!dataSet->Active()) dataSet->CreateDataSet();
  dataSet->Cancel();
  dataSet->DisableControls();
  while (dataSet->RecordCount() > 0) dataSet->Delete();
  dataSet->EnableControls();
  dataSet->Append();
}

void TCustomWhere::UpdateRow() {
  DataSet()->UpdateRecord();
}
