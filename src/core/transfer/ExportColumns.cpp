/*
 * Picks the columns to export and walks the rows for a writer. A data set showing a paging list is
 * read through the list's whole-result reader page by page. Otherwise the walk moves the data
 * set's own cursor from its first row, and the destructor puts it back.
 */
#include "core/transfer/ExportColumns.h"

#include "core/base/Errors.h"
#include "core/db/DataSet.h"
#include "core/db/PagedList.h"

namespace {

IPagedList* WholeResultOf(const TDataSet& dataSet) {
  IPagedList* list = dataSet.PagedList();
  // Only a list that is paging stands for more rows than the data set holds.
  return list && list->Paging() ? list : nullptr;
}

}  // namespace

TExportColumns VisibleExportColumns(const TDataSet& dataSet) {
  TExportColumns columns;
  for (int index = 0; index < dataSet.FieldCount(); ++index) {
    const TField* field = dataSet.Field(index);
    if (field->Visible() && !field->Secret()) columns.append({index, field->DisplayLabel()});
  }
  return columns;
}

qint64 ExportRowCount(TDataSet& dataSet) {
  if (IPagedList* list = WholeResultOf(dataSet)) return list->WholeCount();
  // A closed data set counts no rows.
  return dataSet.Active() ? dataSet.RecordCount() : 0;
}

QStringList ExportCaptions(const TExportColumns& columns) {
  QStringList captions;
  captions.reserve(columns.size());
  for (const TExportColumn& column : columns) captions << column.Label;
  return captions;
}

TExportRowWalk::TExportRowWalk(TDataSet& dataSet, TExportColumns columns, TExportProgress progress)
    : dataSet_(dataSet),
      columns_(std::move(columns)),
      progress_(std::move(progress)),
      savedRecNo_(dataSet.RecNo()),
      total_(static_cast<int>(ExportRowCount(dataSet))) {
  for (const TExportColumn& column : columns_) {
    // Columns are checked before DisableControls, so a bad column throws with nothing to undo.
    if (column.FieldIndex < 0 || column.FieldIndex >= dataSet.FieldCount())
      throw EError(QStringLiteral("要导出的列 %1 不在数据中.").arg(column.Label));
    fields_ << dataSet.Field(column.FieldIndex);
  }
  if (IPagedList* list = WholeResultOf(dataSet)) whole_ = list->ReadWhole();
  dataSet_.DisableControls();
  try {
    if (!whole_) dataSet_.First();
  } catch (...) {
    dataSet_.EnableControls();
    throw;
  }
}

TExportRowWalk::~TExportRowWalk() {
  try {
    dataSet_.SetRecNo(savedRecNo_);
  } catch (...) {
    // The data set was closed meanwhile: there is no row to go back to.
  }
  dataSet_.EnableControls();
}

bool TExportRowWalk::Next(QStringList& values, QVariantList* stored) {
  if (whole_) {
    if (!NextOfWhole(values, stored)) return false;
  } else {
    // The constructor already moved to the first row, so only later calls step forward.
    if (done_ > 0) dataSet_.Next();
    // Stopping at total_ as well keeps Done from passing Total.
    if (dataSet_.Eof() || done_ >= total_) return false;
    values.resize(fields_.size());
    if (stored) stored->resize(fields_.size());
    for (qsizetype index = 0; index < fields_.size(); ++index) {
      values[index] = fields_[index]->DisplayText();
      if (stored) (*stored)[index] = fields_[index]->Value();
    }
  }
  ++done_;
  // With 600 rows the callback hears at 256 and 512; answering false ends the export through
  // Abort.
  if (progress_ && done_ % kProgressStep == 0 && !progress_(done_, total_)) Abort();
  return true;
}

bool TExportRowWalk::NextOfWhole(QStringList& values, QVariantList* stored) {
  // Loops past empty pages; a null page means the whole result is used up.
  while (!page_ || pageRow_ >= page_->RecordCount()) {
    page_ = whole_->NextPage();
    pageRow_ = 0;
    if (!page_) return false;
  }
  // The page has the list's fields, in the list's order.
  values.resize(columns_.size());
  if (stored) stored->resize(columns_.size());
  for (qsizetype index = 0; index < columns_.size(); ++index) {
    // Column field indexes address the page directly, since it shares the list's field order.
    const int field = columns_[index].FieldIndex;
    values[index] = page_->Field(field)->DisplayTextAt(pageRow_);
    if (stored) (*stored)[index] = page_->ValueAt(pageRow_, field);
  }
  ++pageRow_;
  return true;
}
