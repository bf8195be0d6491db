#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/domain/Member.h"
#include "core/transfer/SheetReader.h"

// A field of the program that a sheet column can feed: its name and the label the operator
// reads (the name when the field has no label).
struct TImportField {
  QString Name;
  QString Label;
};

// Which sheet column feeds each target field, by the column's label; empty for none.
using TImportMapping = QList<QString>;

// Reports how far a long step has come; returns false when the operator cancels it.
using TImportProgress = std::function<bool(int done, int total)>;

// A preview row that cannot be stored: its row number in the sheet and why.
struct TImportProblem {
  int SheetRow = 0;
  QString Reason;
};

// What a storing did.
enum class TImportOutcome { Stored, Cancelled, NothingToStore };

// What becomes of a row whose record is stored already (the same card number, bar code or gift
// code): it is a problem of the row, it updates that record, or it is left out.
enum class TExistingRows { Refuse, Update, Skip };

// The rules of importing one kind of record from a sheet: the target fields, putting a sheet
// value into a field, checking the rows and storing them. The rows wait in the preview (the
// record set's data set, opened empty) until they are stored, all in one transaction.
class TImporter {
 public:
  virtual ~TImporter();
  TImporter(const TImporter&) = delete;
  TImporter& operator=(const TImporter&) = delete;

  // The target fields in the order the mapping lists them.
  const QList<TImportField>& Fields() const { return fields_; }
  // What is imported, for captions ("会员").
  virtual QString KindName() const = 0;
  // The template's file name ("members.xlsx") and its example row, one text per target field.
  virtual QString TemplateFileName() const = 0;
  virtual QStringList ExampleRow() const = 0;

  // Maps every target field whose label, or else whose own name (the captions of earlier
  // versions), is a column label of the sheet to that column.
  TImportMapping AutoMapping(const TSheet& sheet) const;

  // The rows waiting to be stored: the record's fields, the sheet row number ("行号") and the
  // problems found ("问题").
  TDataSet* Preview() const;
  void ClearPreview();
  // Appends a preview row for every sheet row that holds a value (wholly blank rows are left
  // out), each mapped column's value put into its field. A value that does not fit its field is
  // noted as the row's problem. When the operator cancels, the preview is left empty and false
  // is returned.
  bool Fill(const TSheet& sheet, const TImportMapping& mapping,
            const TImportProgress& progress = {});
  // Checks every preview row (missing required values, values too long, values already taken in
  // the database or earlier in the sheet, values that did not fit), shows the problems in the
  // rows' "问题" column and returns them in row order.
  QList<TImportProblem> Check();
  // Drops what the filling noted against the field in the current preview row: the operator has
  // typed its value in the preview. Check shows the row's problems again.
  void ForgetFillProblems(const QString& fieldName);
  // Stores the preview rows in one transaction: every row, or only the rows without problems.
  // A row the store refuses or a database error rolls everything back and raises the error with
  // the sheet row number. Cancelling rolls back too.
  TImportOutcome Store(bool skipRowsWithProblems, const TImportProgress& progress = {});
  // The number of rows the last Store wrote, and of those the records it updated.
  int StoredCount() const { return stored_; }
  int UpdatedCount() const { return updated_; }

  // The categories (member groups, commodity categories) the rows name that do not exist, in the
  // order the rows name them, as the last Check found them; what the operator calls them ("分组").
  const QStringList& MissingCategories() const { return missingCategories_; }
  virtual QString CategoryWord() const { return QStringLiteral("分组"); }
  // Makes Store create the missing categories (at the top of the tree, in the import's
  // transaction) instead of refusing their rows.
  void SetCreateMissingCategories(bool create) { createMissingCategories_ = create; }
  bool CreatesMissingCategories() const { return createMissingCategories_; }

  // The rows whose record is stored already, as the last Check found them, and what becomes of
  // them; what names the record ("卡号").
  int ExistingCount() const { return existingCount_; }
  virtual QString ExistingKeyWord() const { return {}; }
  void SetExistingRows(TExistingRows rows) { existingRows_ = rows; }
  TExistingRows ExistingRows() const { return existingRows_; }

  // One line on the rows waiting: how many, and sums worth checking before storing (the opening
  // balances of members, for instance).
  virtual QString PreviewSummary() const;

  TDatabase& Database() const { return database_; }

 protected:
  TImporter(std::unique_ptr<TRecordSet> rows, const QStringList& fieldNames, TDatabase& database);
  TRecordSet& Rows() const { return *rows_; }
  // The fields the sheet fed (their columns were mapped).
  const QSet<QString>& MappedFields() const { return mappedFields_; }
  // The category of the name for the current row: its key, made in the import's transaction when
  // it is missing and missing ones are to be created. Nothing for an empty name; a missing one
  // that is not to be created is noted for MissingCategories and its problem is added.
  std::optional<int> CheckedCategory(const QString& name, QStringList& problems);
  std::optional<int> StoredCategory(const QString& name);
  // Notes a row whose record is stored already: a problem of the row unless it is to be updated
  // or skipped.
  void NoteExisting(const QString& problem, QStringList& problems);
  // Whether the current row is to be left out.
  bool SkipsCurrentRow();
  // Updates the stored record of the current row with the mapped fields; false when nothing was
  // written.
  virtual bool UpdateRow() { return false; }
  // Whether the current row's record is stored already (its key is in use).
  virtual bool RowExists() { return false; }
  // Puts a sheet value into the field of the current preview row; a value that does not fit is
  // added to the problems.
  virtual void SetValue(const TImportField& field, const QVariant& value, QStringList& problems);
  // The rules of one kind of record for the current preview row.
  virtual void CheckRow(QStringList& problems) = 0;
  // Starts a check of all rows (loading what is already stored, for instance).
  virtual void BeginCheck() {}
  // Starts and ends the storing of the rows, inside the import's transaction.
  virtual void BeginStore() {}
  virtual void EndStore() {}
  // Writes the current preview row inside the import's transaction; false when nothing was
  // written.
  virtual bool StoreRow() = 0;
  // Fills a new preview row with the values a new record starts from.
  virtual void WriteBlankRow() = 0;
  // The category key of the name; empty when no category has exactly that name.
  std::optional<int> CategoryNamed(const QString& name);
  bool CategoryExists(int id);

 private:
  void AddPreviewFields();
  bool RowHasProblems() const;
  void CreateMissingCategories();

  std::unique_ptr<TRecordSet> rows_;
  QList<TImportField> fields_;
  TDatabase& database_;
  void LoadCategories();
  // The categories by name and their keys, read when first needed.
  std::unique_ptr<QHash<QString, int>> categories_;
  QSet<int> categoryIds_;
  QSet<QString> mappedFields_;
  QStringList missingCategories_;
  bool createMissingCategories_ = false;
  int existingCount_ = 0;
  TExistingRows existingRows_ = TExistingRows::Refuse;
  int stored_ = 0;
  int updated_ = 0;
};

// Members with their cards. New members start from the record given (the list's new member). A
// balance in the sheet ("卡内余额") becomes the new card's opening top-up and its points
// ("会员积分") an opening points adjustment, both by the given operator; a member stored already
// keeps its balance and points when its row updates it. Card passwords ("密码") are stored as
// bulk digests, replaced by full ones at their first check (TMemberSet::CheckPassword).
class TMemberImporter : public TImporter {
 public:
  explicit TMemberImporter(const RMember& blank, TDatabase& database = DefaultDatabase(),
                           const QString& handman = QString());
  QString PreviewSummary() const override;
  QString KindName() const override { return QStringLiteral("会员"); }
  QString TemplateFileName() const override { return QStringLiteral("members.xlsx"); }
  QStringList ExampleRow() const override;
  QString ExistingKeyWord() const override { return QStringLiteral("卡号"); }

 protected:
  void SetValue(const TImportField& field, const QVariant& value, QStringList& problems) override;
  void BeginCheck() override;
  void CheckRow(QStringList& problems) override;
  void BeginStore() override;
  void EndStore() override;
  bool StoreRow() override;
  bool UpdateRow() override;
  bool RowExists() override;
  void WriteBlankRow() override;

 private:
  TMemberSet& Members() const { return static_cast<TMemberSet&>(Rows()); }
  RMember blank_;
  QString handman_;
  std::unique_ptr<TMemberInserts> inserts_;
  QHash<QString, QString> storedCardNos_;  // card number → member name
  QHash<QString, int> sheetCardNos_;       // card number → sheet row
};

// Commodities; the category is found by its exact name.
class TCommodityImporter : public TImporter {
 public:
  explicit TCommodityImporter(TDatabase& database = DefaultDatabase());
  QString KindName() const override { return QStringLiteral("商品"); }
  QString TemplateFileName() const override { return QStringLiteral("commodity.xlsx"); }
  QStringList ExampleRow() const override;
  QString CategoryWord() const override { return QStringLiteral("商品类别"); }
  QString ExistingKeyWord() const override { return QStringLiteral("条形码"); }

 protected:
  void SetValue(const TImportField& field, const QVariant& value, QStringList& problems) override;
  void BeginCheck() override;
  void CheckRow(QStringList& problems) override;
  bool StoreRow() override;
  bool UpdateRow() override;
  bool RowExists() override;
  void WriteBlankRow() override;

 private:
  TCommoditySet& Commodities() const { return static_cast<TCommoditySet&>(Rows()); }
  // The commodity of the current row as it is to be stored, its category found by its name.
  RCommodity RowRecord();
  QHash<QString, int> storedBarcodes_;  // bar code → commodity key
  QHash<QString, int> sheetBarcodes_;   // bar code → sheet row
};

class TGiftImporter : public TImporter {
 public:
  explicit TGiftImporter(TDatabase& database = DefaultDatabase());
  QString KindName() const override { return QStringLiteral("礼品"); }
  QString TemplateFileName() const override { return QStringLiteral("gifts.xlsx"); }
  QStringList ExampleRow() const override;
  QString ExistingKeyWord() const override { return QStringLiteral("礼品编码"); }

 protected:
  void SetValue(const TImportField& field, const QVariant& value, QStringList& problems) override;
  void BeginCheck() override;
  void CheckRow(QStringList& problems) override;
  bool StoreRow() override;
  bool UpdateRow() override;
  bool RowExists() override;
  void WriteBlankRow() override;

 private:
  TGiftSet& Gifts() const { return static_cast<TGiftSet&>(Rows()); }
  QHash<QString, int> storedCodes_;  // gift code → gift key
  QHash<QString, int> sheetCodes_;   // gift code → sheet row
};

// Writes the importer's template workbook: the target labels in row 1 and the example row.
void WriteImportTemplate(const TImporter& importer, const QString& path);

// The import wizard that the lists run; the windows install it. Returns true when rows were
// stored. Without a wizard, or without the right to import (10017), nothing is imported.
using TImportWizard = std::function<bool(TImporter& importer)>;
void InstallImportWizard(TImportWizard wizard);
bool RunImportWizard(TImporter& importer);
