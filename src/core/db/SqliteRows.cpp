/*
 * Runs one SQLite statement for the rows interface. The constructor prepares the text, binds the
 * values, and steps once, so the first row is already loaded; Next hands that row out before
 * stepping further. A column's type comes from its declared type when it has one, and otherwise
 * from the first row's value. Every SQLite failure goes through Fail, which throws EDatabaseBusy
 * for busy or locked codes and EDatabaseError for any other, both carrying the SQL. The statement
 * is finalized by the destructor, or by the constructor itself when it throws after preparing.
 */
#include "core/db/SqliteRows.h"

#include <sqlite3.h>

#include <QDateTime>

#include "core/base/Errors.h"

namespace {

// The driver's reading of a declared column type.
QMetaType DeclaredType(const char* declared) {
  // The whole lowered name is compared, so "INTEGER" reads as int but "bigint" or "varchar(20)"
  // falls to QString. Only numeric is matched by prefix, so "numeric(10,2)" reads as double.
  const QString name = QString::fromUtf8(declared).toLower();
  if (name == u"integer" || name == u"int") return QMetaType::fromType<int>();
  if (name == u"double" || name == u"float" || name == u"real" || name.startsWith(u"numeric"))
    return QMetaType::fromType<double>();
  if (name == u"blob") return QMetaType::fromType<QByteArray>();
  if (name == u"boolean" || name == u"bool") return QMetaType::fromType<bool>();
  return QMetaType::fromType<QString>();
}

// NULL as the driver binds it: a null variant, or a null text, bytes or date.
bool BindsNull(const QVariant& value) {
  if (value.isNull()) return true;
  // Qt 6's QVariant::isNull does not look inside the held value, so a variant holding a null
  // QString is checked here. An empty but non-null string binds as the text ''.
  switch (value.typeId()) {
    case QMetaType::QString:
      return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
      return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
      // An invalid date or date-time binds NULL rather than text.
      return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
      return !static_cast<const QDate*>(value.constData())->isValid();
    default:
      return false;
  }
}

}  // namespace

TSqliteRows::TSqliteRows(sqlite3* connection, const QString& text, const QList<QVariant>& values,
                         QString sql)
    : connection_(connection), sql_(std::move(sql)) {
  const QByteArray utf8 = text.toUtf8();
  // sqlite3_prepare_v2 compiles only the first statement of the text, and the tail pointer is not
  // asked for, so anything after that statement is ignored.
  if (sqlite3_prepare_v2(connection_, utf8.constData(), static_cast<int>(utf8.size()), &statement_,
                         nullptr) != SQLITE_OK)
    Fail();
  try {
    // SQLite numbers parameters from 1, named ones included, so values[0] binds the first
    // parameter in the text.
    for (int i = 0; i < values.size(); ++i) Bind(i + 1, values[i]);
    // The first row is read at once: where a column declares no type, its value gives it.
    hasFirstRow_ = Step();
    firstRowPending_ = hasFirstRow_;
  } catch (...) {
    // No destructor runs for a constructor that fails; an unfinished statement would keep the
    // connection, and the data file, from ever closing.
    sqlite3_finalize(statement_);
    throw;
  }
}

TSqliteRows::~TSqliteRows() {
  sqlite3_finalize(statement_);
}

void TSqliteRows::Fail() const {
  const QString message = QString::fromUtf8(sqlite3_errmsg(connection_));
  // The low byte of an extended code is its primary code, so SQLITE_BUSY_SNAPSHOT or
  // SQLITE_LOCKED_SHAREDCACHE still count as busy.
  const int code = sqlite3_errcode(connection_) & 0xff;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw EDatabaseBusy(message, sql_);
  throw EDatabaseError(message, sql_);
}

void TSqliteRows::Bind(int index, const QVariant& value) {
  int result = SQLITE_OK;
  if (BindsNull(value)) {
    result = sqlite3_bind_null(statement_, index);
  } else {
    switch (value.typeId()) {
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes. The copy is needed because bytes is a
        // local that ends with this case.
        result = sqlite3_bind_blob(statement_, index, bytes.constData(),
                                   static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::Short:
      case QMetaType::UShort:
        // A bool binds as 0 or 1.
        result = sqlite3_bind_int(statement_, index, value.toInt());
        break;
      // A UInt can exceed the int range, so it binds as 64 bits.
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
        result = sqlite3_bind_int64(statement_, index, value.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        result = sqlite3_bind_double(statement_, index, value.toDouble());
        break;
      default: {
        // Every other type, dates included, binds as the text that QVariant::toString gives it.
        const QByteArray utf8 = value.toString().toUtf8();
        result = sqlite3_bind_text(statement_, index, utf8.constData(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
      }
    }
  }
  if (result != SQLITE_OK) Fail();
}

bool TSqliteRows::Step() {
  // Once the statement is done it is not stepped again, so later Next calls keep returning false
  // instead of running the statement anew.
  if (done_) return false;
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  // done_ is set before Fail throws, so an error is raised once and later calls just return false.
  done_ = true;
  if (result != SQLITE_DONE) Fail();
  return false;
}

int TSqliteRows::ColumnCount() const {
  return sqlite3_column_count(statement_);
}

QString TSqliteRows::ColumnName(int column) const {
  // Double quotes are removed from the name SQLite reports, so a quoted identifier is named
  // without its quotes.
  return QString::fromUtf8(sqlite3_column_name(statement_, column)).remove(u'"');
}

QMetaType TSqliteRows::ColumnType(int column) const {
  if (const char* declared = sqlite3_column_decltype(statement_, column))
    return DeclaredType(declared);
  // A column with no declared type has no type (an invalid QMetaType) when the query gave no row.
  if (!hasFirstRow_) return {};
  // For example, a count(*) column declares no type; its first value is an integer, so the column
  // reads as qlonglong.
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      return QMetaType::fromType<qlonglong>();
    case SQLITE_FLOAT:
      return QMetaType::fromType<double>();
    case SQLITE_BLOB:
      return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT:
      return QMetaType::fromType<QString>();
    default:
      return {};
  }
}

bool TSqliteRows::Next() {
  // The row read by the constructor is handed out first, without stepping.
  if (firstRowPending_) {
    firstRowPending_ = false;
    return true;
  }
  return Step();
}

QVariant TSqliteRows::Value(int column) const {
  // Values follow the storage class of this row's value, not the declared type, so a NULL in an
  // integer column gives an invalid QVariant.
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(statement_, column));
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(statement_, column);
      return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement_, column));
    }
    default: {
      // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of
      // the UTF-8 text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
      return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
    }
  }
}

sqlite3* SqliteHandleOf(const QVariant& driverHandle) {
  // Qt's SQLite driver registers its handle under the type name sqlite3*. Any other handle gives
  // null.
  if (!driverHandle.isValid() || qstrcmp(driverHandle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(driverHandle.constData());
}
