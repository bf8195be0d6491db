/*
 * Reads the rows of a spreadsheet into an in-memory preview, checks them, and stores them in the
 * database as members, commodities or gifts. TImporter owns a record set opened with no rows. Fill
 * turns each sheet cell into its mapped field through ValueForField and notes values that do not
 * fit in a hidden field. Check rebuilds each row's shown problems from those notes, the subclass's
 * CheckRow and text length limits. Store walks the preview in one transaction, inserting or
 * updating rows through the subclass hooks. Fill must come first, and Check must run before Store,
 * because BeginCheck loads the stored keys that RowExists and UpdateRow look up; the category
 * cache and the set of mapped fields are shared by all three steps.
 */
#include "core/transfer/Importers.h"

#include <algorithm>
#include <cmath>

#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/Money.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/Comcata.h"
#include "core/domain/PointAdjust.h"
#include "core/operators/Rights.h"
#include "core/transfer/XlsxBook.h"

namespace {

// Names of the three fields the preview has beyond the list's own: the sheet row number, the
// hidden "Field\tproblem" lines left by Fill, and the joined problem text shown to the user.
constexpr char kSheetRowField[] = "ImportSheetRow";
constexpr char kFillProblemsField[] = "ImportFillProblems";
constexpr char kProblemsField[] = "ImportProblems";
// Every non-empty card number with its member's name; with the left join, a card without a member
// comes with a null name. BeginCheck keys on column 0 and keeps column 1 as the holder.
constexpr char kStoredCardNos[] =
    "select c.CardNo, m.Name from cards c left join members m on m.Id=c.MemberId where "
    "c.CardNo<>''";

// The one wizard for the process. It stays empty until InstallImportWizard sets it, and while it
// is empty RunImportWizard returns false.
TImportWizard& InstalledWizard() {
  static TImportWizard wizard;
  return wizard;
}

// A cell is blank when it is null or a string of only whitespace; a number 0 or a false cell is
// not blank.
bool IsBlank(const QVariant& value) {
  return VarIsNull(value) ||
         (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// A number as the text it was typed as: 12 rather than 12.0, a mobile number without exponent.
QString NumberText(double number) {
  // Whole numbers below 1e15 in size print through qint64, so 12.0 gives "12" and 13800138000.0
  // gives "13800138000"; other values keep 15 significant digits, so 0.1 gives "0.1".
  if (std::isfinite(number) && std::abs(number) < 1e15 && number == std::trunc(number))
    return QString::number(static_cast<qint64>(number));
  return QString::number(number, 'g', 15);
}

// A sheet cell as text, both for storing and for problem messages. Booleans become the same words
// that BooleanOf accepts back, and a date-time at midnight becomes a date only.
QString TextOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
      return NumberText(value.toDouble());
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDateTime: {
      const QDateTime dateTime = value.toDateTime();
      return dateTime.time() == QTime(0, 0) ? FormatDate(dateTime.date())
                                            : FormatDateTime(dateTime);
    }
    default:
      return value.toString().trimmed();
  }
}

// Doubles are taken as they are; any other cell is parsed from its TextOf text, and text that does
// not parse or is not finite gives nothing.
std::optional<double> NumberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Double) return value.toDouble();
  bool ok = false;
  const double number = TextOf(value).toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Whole numbers within ±2147483647 only: 3.0 gives 3, while 3.5 and 3e10 give nothing.
std::optional<qint64> IntegerOf(const QVariant& value) {
  const std::optional<double> number = NumberOf(value);
  if (!number || *number != std::trunc(*number) || std::abs(*number) > 2147483647.0)
    return std::nullopt;
  return static_cast<qint64>(*number);
}

// Text is lower-cased and matched against the two lists, so "TRUE" and "Yes" count as true; any
// other text gives nothing and becomes a fill problem.
std::optional<bool> BooleanOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() == QMetaType::Double) return value.toDouble() != 0;
  const QString text = TextOf(value).toLower();
  static const QStringList yes = {"是", "有效", "可用", "√", "1", "true", "yes", "y", "t"};
  static const QStringList no = {"否", "无效", "不可用", "×", "0", "false", "no", "n", "f"};
  if (yes.contains(text)) return true;
  if (no.contains(text)) return false;
  return std::nullopt;
}

// The value for a field of the kind, or nothing when the value does not fit the kind.
std::optional<QVariant> ValueForField(const TField& field, const QVariant& value) {
  // Chooses by the target field's type; a nullopt result makes SetValue leave the field unchanged
  // and report the cell.
  switch (field.DataType()) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
      // Text fields take any cell; their length is checked later, in Check, against the field's
      // size.
      return QVariant(TextOf(value));
    case TFieldType::Integer:
      if (const auto integer = IntegerOf(value)) return QVariant(*integer);
      return std::nullopt;
    case TFieldType::Float:
      if (const auto number = NumberOf(value)) return QVariant(*number);
      return std::nullopt;
    // A double is checked in cents against TMoney::kMaxCents before conversion (12.5 is 1250
    // cents); any other cell goes through TMoney::Parse, and a failed parse gives nothing.
    case TFieldType::Currency: {
      std::optional<TMoney> money;
      if (value.typeId() == QMetaType::Double) {
        if (std::abs(value.toDouble()) * 100 <= static_cast<double>(TMoney::kMaxCents))
          money = TMoney::FromDouble(value.toDouble());
      } else {
        money = TMoney::Parse(TextOf(value));
      }
      if (money) return QVariant::fromValue(*money);
      return std::nullopt;
    }
    case TFieldType::Boolean:
      if (const auto flag = BooleanOf(value)) return QVariant(*flag);
      return std::nullopt;
    // Only sheet date-times and strings that ParseDateTime understands are accepted; a number cell
    // yields an invalid QDateTime and so a problem.
    case TFieldType::DateTime: {
      const QDateTime dateTime =
          value.typeId() == QMetaType::QDateTime
              ? value.toDateTime()
              : (value.typeId() == QMetaType::QString ? ParseDateTime(value.toString())
                                                      : QDateTime());
      if (dateTime.isValid()) return QVariant(dateTime);
      return std::nullopt;
    }
    // Blob fields cannot be fed from a sheet and always give nothing.
    case TFieldType::Blob:
      break;
  }
  return std::nullopt;
}

// The expected kind named in a fill problem. Currency shares Float's word, and text and blob kinds
// fall to the default.
QString KindWords(TFieldType type) {
  switch (type) {
    case TFieldType::Integer:
      return QStringLiteral("整数");
    case TFieldType::Float:
    case TFieldType::Currency:
      return QStringLiteral("数字");
    case TFieldType::Boolean:
      return QStringLiteral("是或否");
    case TFieldType::DateTime:
      return QStringLiteral("日期");
    default:
      return QStringLiteral("文字");
  }
}

QString Joined(const QStringList& problems) {
  return problems.join(QStringLiteral("; "));
}

// The stored record with the fields that the sheet fed taken from the current preview row: an
// update changes only what the sheet holds.
template <typename R, typename TSet>
R WithMappedFields(TSet& rows, const R& stored, const QSet<QString>& mapped) {
  TDataSet& preview = *rows.DataSet();
  QHash<QString, QVariant> sheet;
  // The sheet's values are read before SetAsData overwrites the preview row with the stored
  // record.
  for (const QString& name : mapped) sheet.insert(name, preview.FieldByName(name)->Value());
  // The current preview row is edited in place and cancelled at the end, so the preview keeps the
  // sheet's values while the merged record is copied out.
  preview.Edit();
  rows.SetAsData(stored);
  for (auto value = sheet.cbegin(); value != sheet.cend(); ++value)
    preview.FieldByName(value.key())->SetValue(value.value());
  const R updated = rows.AsData();
  preview.Cancel();
  return updated;
}

// The stored record of a list by its key.
template <typename TSet, typename R = decltype(std::declval<TSet>().AsData())>
std::optional<R> StoredById(TDatabase& database, int id) {
  // Searches by Id and returns the record only when exactly one row matches.
  TSet set(&database);
  set.Where().FieldByName("Id")->SetValue(id);
  if (set.Search() != 1) return std::nullopt;
  return set.AsData();
}

// The keys of a table's records by a text column that names them, for the rows that name one.
QHash<QString, int> KeysByName(TDatabase& database, const char* sql) {
  // Maps column 1's text to column 0's id. A text held by several records keeps the last id read,
  // because QHash::insert replaces.
  QHash<QString, int> keys;
  const auto rows = database.OpenRows(sql);
  while (rows->Next()) keys.insert(VarToStr(rows->Value(1)), VarToInt(rows->Value(0)));
  return keys;
}

constexpr char kStoredBarcodes[] = "select Id, Barcode from commodity where Barcode<>''";
constexpr char kStoredGiftCodes[] = "select Id, Code from gifts where Code<>''";

}  // namespace

// TImporter ---------------------------------------------------------------------------------

TImporter::TImporter(std::unique_ptr<TRecordSet> rows, const QStringList& fieldNames,
                     TDatabase& database)
    : rows_(std::move(rows)), database_(database) {
  // fields_ keeps the order of fieldNames, and AutoMapping, Fill and the template all use it; each
  // label is the record set's display label.
  for (const QString& name : fieldNames)
    fields_ << TImportField{name, rows_->FieldByName(name)->DisplayLabel()};
  // The preview fields are added before the data set opens, so that they exist in it.
  AddPreviewFields();
  // Open with no rows and no query: the rows come from the sheet.
  rows_->DataSet()->OpenWithRows({});
}

TImporter::~TImporter() = default;

void TImporter::AddPreviewFields() {
  rows_->AddField(TFieldType::Integer, kSheetRowField, QStringLiteral("行号"), true);
  rows_->AddField(TFieldType::Memo, kFillProblemsField, QString(), false);
  rows_->AddField(TFieldType::Memo, kProblemsField, QStringLiteral("问题"), true);
  // The preview shows the target fields, whether or not the lists show them.
  QStringList shown = {QString::fromLatin1(kSheetRowField), QString::fromLatin1(kProblemsField)};
  for (const TImportField& field : fields_) shown << field.Name;
  TDataSet& preview = *rows_->DataSet();
  for (int index = 0; index < preview.FieldCount(); ++index)
    preview.Field(index)->SetVisible(shown.contains(preview.Field(index)->FieldName()));
}

TDataSet* TImporter::Preview() const {
  return rows_->DataSet();
}

// Reopens with no rows, dropping everything Fill appended.
void TImporter::ClearPreview() {
  rows_->DataSet()->OpenWithRows({});
}

// Gives one entry per field, in fields_ order: the column whose label equals the field's label
// exactly, or else the first column whose label equals the field name ignoring case, or else
// empty, meaning unmapped.
TImportMapping TImporter::AutoMapping(const TSheet& sheet) const {
  TImportMapping mapping;
  for (const TImportField& field : fields_) {
    // Files of earlier versions title some columns with the field's own name (TypeId).
    QString column = sheet.Labels.contains(field.Label) ? field.Label : QString();
    for (const QString& label : sheet.Labels)
      if (column.isEmpty() && label.compare(field.Name, Qt::CaseInsensitive) == 0) column = label;
    mapping << column;
  }
  return mapping;
}

bool TImporter::Fill(const TSheet& sheet, const TImportMapping& mapping,
                     const TImportProgress& progress) {
  TDataSet& preview = *Preview();
  QList<int> columns;
  // mappedFields_ holds the fields the sheet feeds; UpdateRow copies only these onto stored
  // records.
  mappedFields_.clear();
  for (int index = 0; index < fields_.size(); ++index) {
    // The column is -1 when the mapping is short or empty at this index; otherwise sheet.ColumnOf
    // decides, and only a non-negative column counts as mapped.
    columns << (index < mapping.size() && !mapping[index].isEmpty() ? sheet.ColumnOf(mapping[index])
                                                                    : -1);
    if (columns.last() >= 0) mappedFields_.insert(fields_[index].Name);
  }
  // The grid is not refreshed during the loop; the cancel path, the exception path and the normal
  // end each re-enable it.
  preview.DisableControls();
  try {
    const int total = static_cast<int>(sheet.Rows.size());
    for (int done = 0; done < total; ++done) {
      // Progress is asked before each row with the rows done so far. A false answer clears the
      // partly filled preview and returns false.
      if (progress && !progress(done, total)) {
        ClearPreview();
        preview.EnableControls();
        return false;
      }
      const TSheetRow& row = sheet.Rows[done];
      // Rows whose cells are all blank are left out, so the row numbers in the preview can have
      // gaps.
      if (std::all_of(row.Cells.begin(), row.Cells.end(), IsBlank)) continue;
      preview.Append();
      // The subclass defaults go in first, and the sheet's values then overwrite them field by
      // field.
      WriteBlankRow();
      preview.FieldByName(kSheetRowField)->SetValue(row.Number);
      // Each value that did not fit is noted with its field ("Field\tproblem" lines), so that
      // correcting the cell in the preview can drop it.
      QStringList noted;
      QStringList problems;
      for (int index = 0; index < fields_.size(); ++index) {
        const int column = columns[index];
        // A column past the row's end or a blank cell keeps the default that WriteBlankRow set.
        if (column < 0 || column >= row.Cells.size() || IsBlank(row.Cells[column])) continue;
        QStringList fieldProblems;
        SetValue(fields_[index], row.Cells[column], fieldProblems);
        for (const QString& problem : fieldProblems)
          noted << fields_[index].Name + QLatin1Char('\t') + problem;
        problems += fieldProblems;
      }
      if (!noted.isEmpty()) {
        preview.FieldByName(kFillProblemsField)->SetValue(noted.join(QLatin1Char('\n')));
        preview.FieldByName(kProblemsField)->SetValue(Joined(problems));
      }
      preview.Post();
    }
    if (progress) progress(total, total);
  } catch (...) {
    // On an exception, a half-written appended row is cancelled before the exception is rethrown.
    if (preview.State() != TDataSetState::Browse) preview.Cancel();
    preview.EnableControls();
    throw;
  }
  preview.EnableControls();
  preview.First();
  return true;
}

// A value that does not fit the field leaves the field unchanged and adds a problem naming the
// label, the cell text and the expected kind.
void TImporter::SetValue(const TImportField& field, const QVariant& value, QStringList& problems) {
  TField& target = *rows_->FieldByName(field.Name);
  const std::optional<QVariant> converted = ValueForField(target, value);
  if (!converted) {
    problems << QStringLiteral("%1 \"%2\" 不是%3")
                    .arg(field.Label, TextOf(value), KindWords(target.DataType()));
    return;
  }
  target.SetValue(*converted);
}

void TImporter::LoadCategories() {
  // Categories load once per cache. Store resets categories_ after a failure or a cancel, so the
  // next lookup reloads them.
  if (categories_) return;
  categories_ = std::make_unique<QHash<QString, int>>();
  categoryIds_.clear();
  TComcataSet categories(&database_);
  categories.Open();
  TDataSet& rows = *categories.DataSet();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString name = rows.FieldByName("Name")->AsString();
    const int id = rows.FieldByName("Id")->AsInteger();
    // When several categories share a name, the first id read wins; categoryIds_ still holds every
    // id.
    if (!categories_->contains(name)) categories_->insert(name, id);
    categoryIds_.insert(id);
  }
}

std::optional<int> TImporter::CategoryNamed(const QString& name) {
  LoadCategories();
  const auto found = categories_->constFind(name);
  if (found == categories_->constEnd()) return std::nullopt;
  return *found;
}

std::optional<int> TImporter::StoredCategory(const QString& name) {
  return CategoryNamed(name);
}

// An empty name gives nothing and no problem. An unknown name is recorded once for
// CreateMissingCategories, and it becomes a problem only when creating is off.
std::optional<int> TImporter::CheckedCategory(const QString& name, QStringList& problems) {
  if (name.isEmpty()) return std::nullopt;
  if (const std::optional<int> found = CategoryNamed(name)) return found;
  if (!missingCategories_.contains(name)) missingCategories_ << name;
  if (!createMissingCategories_)
    problems << QStringLiteral("%1 \"%2\" 不存在").arg(CategoryWord(), name);
  return std::nullopt;
}

void TImporter::CreateMissingCategories() {
  // Runs inside the store transaction. Each category made is added to both caches so that
  // StoredCategory finds it for the rows; a failed insert throws and ends the whole store.
  if (!createMissingCategories_) return;
  for (const QString& name : std::as_const(missingCategories_)) {
    if (CategoryNamed(name)) continue;
    RComcata category;
    category.Name = name;
    if (!TComcataSet::Insert(category, database_))
      throw EError(QStringLiteral("%1 \"%2\" 没有建立.").arg(CategoryWord(), name));
    categories_->insert(name, category.Id);
    categoryIds_.insert(category.Id);
  }
}

void TImporter::NoteExisting(const QString& problem, QStringList& problems) {
  // Every row that matches a stored key is counted, but only Refuse turns it into a problem; Skip
  // and Update act on it in Store.
  ++existingCount_;
  if (existingRows_ == TExistingRows::Refuse) problems << problem;
}

bool TImporter::SkipsCurrentRow() {
  // Only in Skip mode; RowExists relies on the keys loaded by the last BeginCheck.
  return existingRows_ == TExistingRows::Skip && RowExists();
}

QString TImporter::PreviewSummary() const {
  const TDataSet& preview = *rows_->DataSet();
  // An inactive preview counts as 0 rows.
  return QStringLiteral("共 %1 行").arg(preview.Active() ? preview.RecordCount() : 0);
}

bool TImporter::CategoryExists(int id) {
  LoadCategories();
  return categoryIds_.contains(id);
}

// Removes one field's fill notes from the current row, for example after its cell is corrected, so
// that the next Check no longer reports them. It posts only when a line was removed and stores
// null when none are left; the shown problems change only at the next Check.
void TImporter::ForgetFillProblems(const QString& fieldName) {
  TDataSet& preview = *Preview();
  if (!preview.Active() || preview.IsEmpty()) return;
  TField* field = preview.FieldByName(kFillProblemsField);
  QStringList lines = field->AsString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const qsizetype before = lines.size();
  lines.removeIf(
      [&](const QString& line) { return line.section(QLatin1Char('\t'), 0, 0) == fieldName; });
  if (lines.size() == before) return;
  preview.Edit();
  field->SetValue(lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n'))));
  preview.Post();
}

bool TImporter::RowHasProblems() const {
  // Reads the current row's shown problems, as Fill or the last Check left them.
  return !rows_->FieldByName(kProblemsField)->AsString().isEmpty();
}

QList<TImportProblem> TImporter::Check() {
  TDataSet& preview = *Preview();
  QList<TImportProblem> found;
  // Reset for each pass, so the missing categories and the count of existing rows describe only
  // this check.
  missingCategories_.clear();
  existingCount_ = 0;
  // BeginCheck loads the stored keys before any CheckRow runs; the later RowExists and UpdateRow
  // calls use them too.
  BeginCheck();
  // The text fields whose columns limit their length, with their labels.
  QList<std::pair<const TField*, QString>> limited;
  for (const TImportField& field : fields_) {
    const TField* target = preview.FieldByName(field.Name);
    const bool text =
        target->DataType() == TFieldType::String || target->DataType() == TFieldType::WideString;
    // Only text fields with a positive size are limited.
    if (text && target->Size() > 0) limited << std::pair{target, field.Label};
  }
  const TField* fillProblemsField = preview.FieldByName(kFillProblemsField);
  TField* problemsField = preview.FieldByName(kProblemsField);
  const TField* sheetRowField = preview.FieldByName(kSheetRowField);
  preview.DisableControls();
  const int current = preview.RecNo();
  try {
    for (preview.First(); !preview.Eof(); preview.Next()) {
      QStringList problems;
      for (const QString& line :
           fillProblemsField->AsString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        problems << line.section(QLatin1Char('\t'), 1);
      CheckRow(problems);
      for (const auto& [target, label] : limited)
        if (target->AsString().size() > target->Size())
          problems << QStringLiteral("%1 超过 %2 个字").arg(label).arg(target->Size());
      const QString reason = Joined(problems);
      // The row is edited only when its problem text changed.
      if (reason != problemsField->AsString()) {
        preview.Edit();
        problemsField->SetValue(reason.isEmpty() ? QVariant() : reason);
        preview.Post();
      }
      if (!reason.isEmpty()) found << TImportProblem{sheetRowField->AsInteger(), reason};
    }
  } catch (...) {
    preview.EnableControls();
    throw;
  }
  // Restores the row that was current before the check; an empty preview gives no positive RecNo
  // and is left where it is.
  if (current > 0) preview.SetRecNo(current);
  preview.EnableControls();
  return found;
}

TImportOutcome TImporter::Store(bool skipRowsWithProblems, const TImportProgress& progress) {
  TDataSet& preview = *Preview();
  stored_ = 0;
  updated_ = 0;
  int written = 0;
  int updated = 0;
  bool cancelled = false;
  preview.DisableControls();
  try {
    RunInTransaction(database_, [&] {
      written = 0;
      updated = 0;
      // Missing categories are made first, so that StoreRow and UpdateRow find their ids through
      // StoredCategory.
      CreateMissingCategories();
      BeginStore();
      // Whatever way the work ends, the store's helpers end with it.
      const std::unique_ptr<TImporter, void (*)(TImporter*)> ending(
          this, [](TImporter* importer) { importer->EndStore(); });
      const int total = preview.RecordCount();
      int done = 0;
      for (preview.First(); !preview.Eof(); preview.Next(), ++done) {
        if (progress && !progress(done, total)) {
          cancelled = true;
          return false;
        }
        // When skipRowsWithProblems is false, a row with problems is stored as it stands.
        if (skipRowsWithProblems && RowHasProblems()) continue;
        if (SkipsCurrentRow()) continue;
        const int sheetRow = preview.FieldByName(kSheetRowField)->AsInteger();
        try {
          // In Update mode a row whose key is stored updates the stored record; in any other case
          // the row goes through StoreRow as a new record.
          const bool update = existingRows_ == TExistingRows::Update && RowExists();
          if (!(update ? UpdateRow() : StoreRow()))
            throw EError(QStringLiteral("第 %1 行没有保存.").arg(sheetRow));
          if (update) ++updated;
        } catch (const EDatabaseBusy&) {
          throw;
        } catch (const EError& error) {
          throw EError(QStringLiteral("第 %1 行不能保存: %2").arg(sheetRow).arg(error.Message()));
        }
        ++written;
      }
      if (progress) progress(total, total);
      // With nothing written, the body returns false.
      return written > 0;
    });
  } catch (...) {
    // Categories made in the rolled-back transaction are gone again.
    categories_.reset();
    preview.EnableControls();
    throw;
  }
  preview.EnableControls();
  // A cancelled store also drops the category cache, as a failure does.
  if (cancelled) categories_.reset();
  if (cancelled) return TImportOutcome::Cancelled;
  if (written == 0) return TImportOutcome::NothingToStore;
  // stored_ and updated_ are set only on success, and updated rows are counted within stored_.
  stored_ = written;
  updated_ = updated;
  return TImportOutcome::Stored;
}

// Members ----------------------------------------------------------------------------------

TMemberImporter::TMemberImporter(const RMember& blank, TDatabase& database, const QString& handman)
    : TImporter(std::make_unique<TMemberSet>(&database),
                {"CardNo", "ValidIf", "TypeId",     "PassWd",  "InitFund",  "InitPoint", "TimeFund",
                 "Grade",  "Appdate", "Invalidate", "Remarks", "Handman",   "Name",      "Sex",
                 "Mobile", "CataId",  "CataName",   "Folk",    "Birthdate", "IdCode",    "Company",
                 "Duty",   "Address", "Tel",        "Email",   "Notes",     "Balance",   "Score"},
                database),
      blank_(blank),
      handman_(handman) {}

// Totals the balance and points of rows whose card number is not stored yet. storedCardNos_ comes
// from BeginCheck, so before the first check every row counts: rows with 100 and 50 where the
// second card is stored give 100 and one kept card.
QString TMemberImporter::PreviewSummary() const {
  TMoney balances;
  qint64 points = 0;
  const TDataSet& preview = *Preview();
  const int balance = preview.FieldByName("Balance")->Index();
  const int score = preview.FieldByName("Score")->Index();
  const int cardNo = preview.FieldByName("CardNo")->Index();
  const int rows = preview.Active() ? preview.RecordCount() : 0;
  int kept = 0;
  for (int row = 0; row < rows; ++row) {
    // A card stored already keeps its balance and points: its row brings in no money.
    if (storedCardNos_.contains(VarToStr(preview.ValueAt(row, cardNo)))) {
      ++kept;
      continue;
    }
    balances += VarToMoney(preview.ValueAt(row, balance));
    points += VarToInt64(preview.ValueAt(row, score));
  }
  QString summary = QStringLiteral("%1, 期初余额合计 %2 元, 期初积分合计 %3 分")
                        .arg(TImporter::PreviewSummary(), balances.ToString())
                        .arg(points);
  if (kept > 0) summary += QStringLiteral(" (已有的 %1 张卡保留原有余额和积分)").arg(kept);
  return summary;
}

// One example value per field, in the constructor's field order, which is the order of the
// template's columns.
QStringList TMemberImporter::ExampleRow() const {
  return {"0012",
          "是",
          "1",
          "",
          "100",
          "0",
          "0",
          "金卡",
          "2026-01-05",
          "2027-01-04",
          "",
          "李经理",
          "王小明",
          "男",
          "13800138000",
          "",
          "",
          "汉族",
          "1990-05-20",
          "",
          "明德科技",
          "经理",
          "北京市海淀区",
          "010-62345678",
          "wang@example.com",
          "老会员",
          "500",
          "120"};
}

void TMemberImporter::WriteBlankRow() {
  // Each preview row starts as a copy of blank_.
  Members().SetAsData(blank_);
}

void TMemberImporter::SetValue(const TImportField& field, const QVariant& value,
                               QStringList& problems) {
  if (field.Name == QLatin1String("TypeId")) {
    // A card type is taken by its name's position in CardTypeNames or by its number, so the second
    // name gives 1; TypeName is set to match.
    const qsizetype named = CardTypeNames().indexOf(TextOf(value));
    const std::optional<qint64> number =
        named >= 0 ? std::optional<qint64>(named) : IntegerOf(value);
    if (!number || *number < 0 || *number >= CardTypeNames().size()) {
      problems << QStringLiteral("卡类型 \"%1\" 不是 0, 1, 2 或 %2")
                      .arg(TextOf(value), CardTypeNames().join(QStringLiteral(", ")));
      return;
    }
    Rows().FieldByName("TypeId")->SetValue(*number);
    Rows().FieldByName("TypeName")->SetValue(CardTypeNames().at(*number));
    return;
  }
  // A group's name decides over its number, which is that of the database that wrote the file;
  // the number is checked with the row.
  if (field.Name == QLatin1String("CataId")) {
    const std::optional<qint64> id = IntegerOf(value);
    if (!id) {
      problems << QStringLiteral("%1 \"%2\" 不是已有分组的编号").arg(field.Label, TextOf(value));
      return;
    }
    // The id is kept only when no group name is on the row; a CataName cell resets CataId from the
    // name in any case.
    if (Rows().FieldByName("CataName")->AsString().isEmpty())
      Rows().FieldByName("CataId")->SetValue(*id);
    return;
  }
  if (field.Name == QLatin1String("CataName")) {
    // A group that does not exist yet is checked, and may be created, when the rows are stored.
    const QString name = TextOf(value);
    Rows().FieldByName("CataName")->SetValue(name);
    // An empty name leaves CataId as it is.
    if (name.isEmpty()) return;
    const std::optional<int> category = StoredCategory(name);
    // An unknown name clears CataId, so that CheckRow checks the name instead.
    Rows().FieldByName("CataId")->SetValue(category ? QVariant(*category) : QVariant());
    return;
  }
  TImporter::SetValue(field, value, problems);
}

void TMemberImporter::BeginCheck() {
  // Check calls this before its rows; both maps are rebuilt for each pass.
  storedCardNos_.clear();
  sheetCardNos_.clear();
  const auto rows = Database().OpenRows(kStoredCardNos);
  while (rows->Next()) storedCardNos_.insert(VarToStr(rows->Value(0)), VarToStr(rows->Value(1)));
}

void TMemberImporter::CheckRow(QStringList& problems) {
  if (Members().NameFld()->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有会员姓名");
  TField* group = Members().FieldByName("CataId");
  // A null group id is checked by name; a set id must be one of the loaded category ids.
  if (group->IsNull())
    CheckedCategory(Members().FieldByName("CataName")->AsString(), problems);
  else if (!CategoryExists(group->AsInteger()))
    problems << QStringLiteral("%1 \"%2\" 不是已有分组的编号")
                    .arg(group->DisplayLabel(), group->AsString());
  if (Members().FieldByName("Balance")->AsMoney() < TMoney())
    problems << QStringLiteral("卡内余额不能小于零");
  const qint64 points = Members().FieldByName("Score")->AsLargeInt();
  if (points < 0) problems << QStringLiteral("会员积分不能小于零");
  if (points > kMaxAdjustPoints)
    problems << QStringLiteral("会员积分超过 %1").arg(kMaxAdjustPoints);
  const QString cardNo = Members().CardNoFld()->AsString();
  if (cardNo.isEmpty()) return;
  const auto holder = storedCardNos_.constFind(cardNo);
  // The first sheet row with a card number is recorded, and each later row with the same number is
  // reported against it.
  if (holder != storedCardNos_.constEnd())
    NoteExisting(QStringLiteral("卡号 \"%1\" 已被会员 \"%2\" 使用").arg(cardNo, *holder), problems);
  const auto earlier = sheetCardNos_.constFind(cardNo);
  if (earlier != sheetCardNos_.constEnd())
    problems << QStringLiteral("卡号 \"%1\" 与第 %2 行重复").arg(cardNo).arg(*earlier);
  else
    sheetCardNos_.insert(cardNo, Rows().FieldByName(kSheetRowField)->AsInteger());
}

void TMemberImporter::BeginStore() {
  // inserts_ lives only between BeginStore and EndStore, which is for one store.
  inserts_ = std::make_unique<TMemberInserts>(Database(), handman_);
}

void TMemberImporter::EndStore() {
  inserts_.reset();
}

bool TMemberImporter::StoreRow() {
  RMember member = Members().AsData();
  // Both ids are cleared so that the insert makes a new member and card.
  member.MemberId = 0;
  member.CardId = 0;
  // A group made by CreateMissingCategories during this store is looked up here, since the preview
  // row still has no id for it.
  if (!member.CataId && !member.CataName.isEmpty()) member.CataId = StoredCategory(member.CataName);
  return inserts_->Insert(member);
}

bool TMemberImporter::RowExists() {
  const QString cardNo = Members().CardNoFld()->AsString();
  // An empty card number never counts as stored.
  return !cardNo.isEmpty() && storedCardNos_.contains(cardNo);
}

bool TMemberImporter::UpdateRow() {
  // The stored member is found by card number; a card that is not found or fails to load gives
  // false, which Store reports with the row number.
  const int cardId = TMemberSet::CardIdOfNumber(Members().CardNoFld()->AsString(), Database());
  RMember stored;
  if (cardId <= 0 || !TMemberSet::LoadById(cardId, stored, Database())) return false;
  RMember member = WithMappedFields(Members(), stored, MappedFields());
  // When the group name is mapped, the id is looked up again from the merged name, so a name still
  // unknown leaves no group.
  if (MappedFields().contains(QStringLiteral("CataName")))
    member.CataId = StoredCategory(member.CataName);
  // At the import's cost, as for new members: the sheet's password, or the card's older plain one.
  member.PassWd = CardPasswordToStore(member.PassWd, TPasswordCost::Bulk);
  return TMemberSet::Save(member, Database());
}

// Commodities ------------------------------------------------------------------------------

TCommodityImporter::TCommodityImporter(TDatabase& database)
    : TImporter(std::make_unique<TCommoditySet>(&database),
                {"CataName", "Name", "Unitx", "Barcode", "InPrice", "OutPrice", "Mindis", "Notex"},
                database) {}

QStringList TCommodityImporter::ExampleRow() const {
  return {"饮料", "可口可乐 330ml", "听", "6901234567892", "1.8", "3", "0.9", "冷藏"};
}

void TCommodityImporter::WriteBlankRow() {
  // Each row starts from a default RCommodity.
  Commodities().SetAsData(RCommodity());
}

void TCommodityImporter::SetValue(const TImportField& field, const QVariant& value,
                                  QStringList& problems) {
  if (field.Name != QLatin1String("CataName")) {
    TImporter::SetValue(field, value, problems);
    return;
  }
  // A category that does not exist yet is checked, and may be created, when the rows are stored.
  const QString name = TextOf(value);
  const std::optional<int> category = StoredCategory(name);
  Rows().FieldByName("CataId")->SetValue(category ? QVariant(*category) : QVariant());
  Rows().FieldByName("CataName")->SetValue(name);
}

void TCommodityImporter::BeginCheck() {
  // Barcodes are mapped to commodity ids; UpdateRow uses these ids.
  storedBarcodes_ = KeysByName(Database(), kStoredBarcodes);
  sheetBarcodes_.clear();
}

void TCommodityImporter::CheckRow(QStringList& problems) {
  if (Rows().FieldByName("Name")->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有商品名称");
  if (Rows().FieldByName("CataId")->IsNull())
    CheckedCategory(Rows().FieldByName("CataName")->AsString(), problems);
  const QString barcode = Rows().FieldByName("Barcode")->AsString();
  if (barcode.isEmpty()) return;
  // Duplicates follow the members' rule: the first row is recorded, and each later one is reported
  // against it.
  if (storedBarcodes_.contains(barcode))
    NoteExisting(QStringLiteral("条形码 \"%1\" 已有商品使用").arg(barcode), problems);
  const auto earlier = sheetBarcodes_.constFind(barcode);
  if (earlier != sheetBarcodes_.constEnd())
    problems << QStringLiteral("条形码 \"%1\" 与第 %2 行重复").arg(barcode).arg(*earlier);
  else
    sheetBarcodes_.insert(barcode, Rows().FieldByName(kSheetRowField)->AsInteger());
}

RCommodity TCommodityImporter::RowRecord() {
  // Fills the category id from the name for a category made during this store.
  RCommodity commodity = Commodities().AsData();
  if (!commodity.CataId && !commodity.CataName.isEmpty())
    commodity.CataId = StoredCategory(commodity.CataName);
  return commodity;
}

bool TCommodityImporter::StoreRow() {
  RCommodity commodity = RowRecord();
  commodity.Id = 0;
  return TCommoditySet::Save(commodity, Database());
}

bool TCommodityImporter::RowExists() {
  // The query leaves out empty barcodes, so an empty barcode never counts as stored.
  return storedBarcodes_.contains(Rows().FieldByName("Barcode")->AsString());
}

bool TCommodityImporter::UpdateRow() {
  // The id comes from the barcode loaded by BeginCheck; nothing is updated unless StoredById finds
  // exactly one commodity.
  const std::optional<RCommodity> stored = StoredById<TCommoditySet>(
      Database(), storedBarcodes_.value(Rows().FieldByName("Barcode")->AsString()));
  if (!stored) return false;
  RCommodity commodity = WithMappedFields(Commodities(), *stored, MappedFields());
  if (MappedFields().contains(QStringLiteral("CataName")))
    commodity.CataId = StoredCategory(commodity.CataName);
  return TCommoditySet::Save(commodity, Database());
}

// Gifts ------------------------------------------------------------------------------------

TGiftImporter::TGiftImporter(TDatabase& database)
    : TImporter(std::make_unique<TGiftSet>(&database), {"Code", "Name", "Point", "Stock", "Notex"},
                database) {}

QStringList TGiftImporter::ExampleRow() const {
  return {"LP001", "保温杯", "500", "20", "不锈钢 500ml"};
}

void TGiftImporter::WriteBlankRow() {
  // Each row starts from a default RGift.
  Gifts().SetAsData(RGift());
}

void TGiftImporter::SetValue(const TImportField& field, const QVariant& value,
                             QStringList& problems) {
  // Gifts are counted in pieces.
  if (field.Name == QLatin1String("Stock") && !IntegerOf(value)) {
    problems << QStringLiteral("%1 \"%2\" 不是整数").arg(field.Label, TextOf(value));
    return;
  }
  TImporter::SetValue(field, value, problems);
}

void TGiftImporter::BeginCheck() {
  // Gift codes are mapped to gift ids for RowExists and UpdateRow.
  storedCodes_ = KeysByName(Database(), kStoredGiftCodes);
  sheetCodes_.clear();
}

void TGiftImporter::CheckRow(QStringList& problems) {
  if (Rows().FieldByName("Name")->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有礼品名称");
  const QString code = Rows().FieldByName("Code")->AsString();
  if (code.isEmpty()) return;
  if (storedCodes_.contains(code))
    NoteExisting(QStringLiteral("礼品编码 \"%1\" 已有礼品使用").arg(code), problems);
  const auto earlier = sheetCodes_.constFind(code);
  if (earlier != sheetCodes_.constEnd())
    problems << QStringLiteral("礼品编码 \"%1\" 与第 %2 行重复").arg(code).arg(*earlier);
  else
    sheetCodes_.insert(code, Rows().FieldByName(kSheetRowField)->AsInteger());
}

bool TGiftImporter::StoreRow() {
  RGift gift = Gifts().AsData();
  // Id is cleared so that Save stores a new gift.
  gift.Id = 0;
  return TGiftSet::Save(gift, Database());
}

bool TGiftImporter::RowExists() {
  return storedCodes_.contains(Rows().FieldByName("Code")->AsString());
}

bool TGiftImporter::UpdateRow() {
  const std::optional<RGift> stored =
      StoredById<TGiftSet>(Database(), storedCodes_.value(Rows().FieldByName("Code")->AsString()));
  if (!stored) return false;
  RGift gift = WithMappedFields(Gifts(), *stored, MappedFields());
  return TGiftSet::Save(gift, Database());
}

// Templates and the wizard -----------------------------------------------------------------

void WriteImportTemplate(const TImporter& importer, const QString& path) {
  // The template is one sheet named by KindName, with the field labels as headers, which
  // AutoMapping matches exactly, and one example row. The callback yields that row once and then
  // ends the sheet.
  QStringList labels;
  for (const TImportField& field : importer.Fields()) labels << field.Label;
  bool written = false;
  WriteXlsxSheet(path, importer.KindName(), labels, [&](QStringList& row) {
    if (written) return false;
    row = importer.ExampleRow();
    written = true;
    return true;
  });
}

void InstallImportWizard(TImportWizard wizard) {
  InstalledWizard() = std::move(wizard);
}

bool RunImportWizard(TImporter& importer) {
  // Gives false without the import right, without an installed wizard, or when the wizard itself
  // returns false.
  if (!CheckOperatorRight(kRightImportData)) return false;
  return InstalledWizard() && InstalledWizard()(importer);
}
