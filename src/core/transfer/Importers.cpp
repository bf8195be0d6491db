#include "core/transfer/Importers.h"

#include <algorithm>
#include <cmath>

#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/Money.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/Comcata.h"
#include "core/operators/Rights.h"
#include "core/transfer/XlsxBook.h"

namespace {

constexpr char kSheetRowField[] = "ImportSheetRow";
constexpr char kFillProblemsField[] = "ImportFillProblems";
constexpr char kProblemsField[] = "ImportProblems";
constexpr char kStoredCardNos[] =
    "select c.CardNo, m.Name from cards c left join members m on m.Id=c.MemberId where "
    "c.CardNo<>''";

TImportWizard& InstalledWizard() {
  static TImportWizard wizard;
  return wizard;
}

bool IsBlank(const QVariant& value) {
  return VarIsNull(value) ||
         (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// A number as the text it was typed as: 12 rather than 12.0, a mobile number without exponent.
QString NumberText(double number) {
  if (std::isfinite(number) && std::abs(number) < 1e15 && number == std::trunc(number))
    return QString::number(static_cast<qint64>(number));
  return QString::number(number, 'g', 15);
}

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

std::optional<double> NumberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Double) return value.toDouble();
  bool ok = false;
  const double number = TextOf(value).toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<qint64> IntegerOf(const QVariant& value) {
  const std::optional<double> number = NumberOf(value);
  if (!number || *number != std::trunc(*number) || std::abs(*number) > 2147483647.0)
    return std::nullopt;
  return static_cast<qint64>(*number);
}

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
  switch (field.DataType()) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
      return QVariant(TextOf(value));
    case TFieldType::Integer:
      if (const auto integer = IntegerOf(value)) return QVariant(*integer);
      return std::nullopt;
    case TFieldType::Float:
      if (const auto number = NumberOf(value)) return QVariant(*number);
      return std::nullopt;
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
    case TFieldType::DateTime: {
      const QDateTime dateTime =
          value.typeId() == QMetaType::QDateTime
              ? value.toDateTime()
              : (value.typeId() == QMetaType::QString ? ParseDateTime(value.toString())
                                                      : QDateTime());
      if (dateTime.isValid()) return QVariant(dateTime);
      return std::nullopt;
    }
    case TFieldType::Blob:
      break;
  }
  return std::nullopt;
}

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

}  // namespace

// TImporter ---------------------------------------------------------------------------------

TImporter::TImporter(std::unique_ptr<TRecordSet> rows, const QStringList& fieldNames,
                     TDatabase& database)
    : rows_(std::move(rows)), database_(database) {
  for (const QString& name : fieldNames)
    fields_ << TImportField{name, rows_->FieldByName(name)->DisplayLabel()};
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

void TImporter::ClearPreview() {
  rows_->DataSet()->OpenWithRows({});
}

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
  for (int index = 0; index < fields_.size(); ++index)
    columns << (index < mapping.size() && !mapping[index].isEmpty() ? sheet.ColumnOf(mapping[index])
                                                                    : -1);
  preview.DisableControls();
  try {
    const int total = static_cast<int>(sheet.Rows.size());
    for (int done = 0; done < total; ++done) {
      if (progress && !progress(done, total)) {
        ClearPreview();
        preview.EnableControls();
        return false;
      }
      const TSheetRow& row = sheet.Rows[done];
      if (std::all_of(row.Cells.begin(), row.Cells.end(), IsBlank)) continue;
      preview.Append();
      WriteBlankRow();
      preview.FieldByName(kSheetRowField)->SetValue(row.Number);
      // Each value that did not fit is noted with its field ("Field\tproblem" lines), so that
      // correcting the cell in the preview can drop it.
      QStringList noted;
      QStringList problems;
      for (int index = 0; index < fields_.size(); ++index) {
        const int column = columns[index];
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
    if (preview.State() != TDataSetState::Browse) preview.Cancel();
    preview.EnableControls();
    throw;
  }
  preview.EnableControls();
  preview.First();
  return true;
}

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
  if (categories_) return;
  categories_ = std::make_unique<QHash<QString, int>>();
  TComcataSet categories(&database_);
  categories.Open();
  TDataSet& rows = *categories.DataSet();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString name = rows.FieldByName("Name")->AsString();
    const int id = rows.FieldByName("Id")->AsInteger();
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

bool TImporter::CategoryExists(int id) {
  LoadCategories();
  return categoryIds_.contains(id);
}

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
  return !rows_->FieldByName(kProblemsField)->AsString().isEmpty();
}

QList<TImportProblem> TImporter::Check() {
  TDataSet& preview = *Preview();
  QList<TImportProblem> found;
  BeginCheck();
  // The text fields whose columns limit their length, with their labels.
  QList<std::pair<const TField*, QString>> limited;
  for (const TImportField& field : fields_) {
    const TField* target = preview.FieldByName(field.Name);
    const bool text =
        target->DataType() == TFieldType::String || target->DataType() == TFieldType::WideString;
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
  if (current > 0) preview.SetRecNo(current);
  preview.EnableControls();
  return found;
}

TImportOutcome TImporter::Store(bool skipRowsWithProblems, const TImportProgress& progress) {
  TDataSet& preview = *Preview();
  stored_ = 0;
  int written = 0;
  bool cancelled = false;
  preview.DisableControls();
  try {
    RunInTransaction(database_, [&] {
      written = 0;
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
        if (skipRowsWithProblems && RowHasProblems()) continue;
        const int sheetRow = preview.FieldByName(kSheetRowField)->AsInteger();
        try {
          if (!StoreRow()) throw EError(QStringLiteral("第 %1 行没有保存.").arg(sheetRow));
        } catch (const EDatabaseBusy&) {
          throw;
        } catch (const EError& error) {
          throw EError(QStringLiteral("第 %1 行不能保存: %2").arg(sheetRow).arg(error.Message()));
        }
        ++written;
      }
      if (progress) progress(total, total);
      return written > 0;
    });
  } catch (...) {
    preview.EnableControls();
    throw;
  }
  preview.EnableControls();
  if (cancelled) return TImportOutcome::Cancelled;
  if (written == 0) return TImportOutcome::NothingToStore;
  stored_ = written;
  return TImportOutcome::Stored;
}

// Members ----------------------------------------------------------------------------------

TMemberImporter::TMemberImporter(const RMember& blank, TDatabase& database)
    : TImporter(
          std::make_unique<TMemberSet>(&database),
          {"CardNo",  "ValidIf",    "TypeId",  "PassWd",    "InitFund", "InitPoint", "TimeFund",
           "Appdate", "Invalidate", "Remarks", "Handman",   "Name",     "Sex",       "Mobile",
           "CataId",  "CataName",   "Folk",    "Birthdate", "IdCode",   "Company",   "Duty",
           "Address", "Tel",        "Email",   "Notes"},
          database),
      blank_(blank) {}

QStringList TMemberImporter::ExampleRow() const {
  return {"0012",
          "是",
          "1",
          "",
          "100",
          "0",
          "0",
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
          "老会员"};
}

void TMemberImporter::WriteBlankRow() {
  Members().SetAsData(blank_);
}

void TMemberImporter::SetValue(const TImportField& field, const QVariant& value,
                               QStringList& problems) {
  if (field.Name == QLatin1String("TypeId")) {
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
  if (field.Name == QLatin1String("CataId")) {
    const std::optional<qint64> id = IntegerOf(value);
    if (!id || !CategoryExists(static_cast<int>(*id))) {
      problems << QStringLiteral("%1 \"%2\" 不是已有分组的编号").arg(field.Label, TextOf(value));
      return;
    }
    Rows().FieldByName("CataId")->SetValue(*id);
    return;
  }
  if (field.Name == QLatin1String("CataName")) {
    const QString name = TextOf(value);
    const std::optional<int> category = CategoryNamed(name);
    if (!category) {
      problems << QStringLiteral("分组 \"%1\" 不存在").arg(name);
      return;
    }
    Rows().FieldByName("CataId")->SetValue(*category);
    Rows().FieldByName("CataName")->SetValue(name);
    return;
  }
  TImporter::SetValue(field, value, problems);
}

void TMemberImporter::BeginCheck() {
  storedCardNos_.clear();
  sheetCardNos_.clear();
  const auto rows = Database().OpenRows(kStoredCardNos);
  while (rows->Next()) storedCardNos_.insert(VarToStr(rows->Value(0)), VarToStr(rows->Value(1)));
}

void TMemberImporter::CheckRow(QStringList& problems) {
  if (Members().NameFld()->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有会员姓名");
  const QString cardNo = Members().CardNoFld()->AsString();
  if (cardNo.isEmpty()) return;
  const auto holder = storedCardNos_.constFind(cardNo);
  if (holder != storedCardNos_.constEnd())
    problems << QStringLiteral("卡号 \"%1\" 已被会员 \"%2\" 使用").arg(cardNo, *holder);
  const auto earlier = sheetCardNos_.constFind(cardNo);
  if (earlier != sheetCardNos_.constEnd())
    problems << QStringLiteral("卡号 \"%1\" 与第 %2 行重复").arg(cardNo).arg(*earlier);
  else
    sheetCardNos_.insert(cardNo, Rows().FieldByName(kSheetRowField)->AsInteger());
}

void TMemberImporter::BeginStore() {
  inserts_ = std::make_unique<TMemberInserts>(Database());
}

void TMemberImporter::EndStore() {
  inserts_.reset();
}

bool TMemberImporter::StoreRow() {
  RMember member = Members().AsData();
  member.MemberId = 0;
  member.CardId = 0;
  return inserts_->Insert(member);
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
  Commodities().SetAsData(RCommodity());
}

void TCommodityImporter::SetValue(const TImportField& field, const QVariant& value,
                                  QStringList& problems) {
  if (field.Name != QLatin1String("CataName")) {
    TImporter::SetValue(field, value, problems);
    return;
  }
  // A name that is no category leaves the commodity without one.
  const QString name = TextOf(value);
  const std::optional<int> category = CategoryNamed(name);
  Rows().FieldByName("CataId")->SetValue(category ? QVariant(*category) : QVariant());
  Rows().FieldByName("CataName")->SetValue(category ? name : QString());
}

void TCommodityImporter::CheckRow(QStringList& problems) {
  if (Rows().FieldByName("Name")->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有商品名称");
}

bool TCommodityImporter::StoreRow() {
  RCommodity commodity = Commodities().AsData();
  commodity.Id = 0;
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
  Gifts().SetAsData(RGift());
}

void TGiftImporter::CheckRow(QStringList& problems) {
  if (Rows().FieldByName("Name")->AsString().trimmed().isEmpty())
    problems << QStringLiteral("没有礼品名称");
}

bool TGiftImporter::StoreRow() {
  RGift gift = Gifts().AsData();
  gift.Id = 0;
  return TGiftSet::Save(gift, Database());
}

// Templates and the wizard -----------------------------------------------------------------

void WriteImportTemplate(const TImporter& importer, const QString& path) {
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
  if (!CheckOperatorRight(kRightImportData)) return false;
  return InstalledWizard() && InstalledWizard()(importer);
}
