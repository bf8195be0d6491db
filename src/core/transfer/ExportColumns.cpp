#include "core/transfer/ExportColumns.h"

#include "core/base/Errors.h"
#include "core/db/DataSet.h"

TExportColumns VisibleExportColumns(const TDataSet& dataSet) {
  TExportColumns columns;
  for (int index = 0; index < dataSet.FieldCount(); ++index) {
    const TField* field = dataSet.Field(index);
    if (field->Visible()) columns.append({index, field->DisplayLabel()});
  }
  return columns;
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
      total_(dataSet.RecordCount()) {
  for (const TExportColumn& column : columns_) {
    if (column.FieldIndex < 0 || column.FieldIndex >= dataSet.FieldCount())
      throw EError(QStringLiteral("要导出的列 %1 不在数据中.").arg(column.Label));
    fields_ << dataSet.Field(column.FieldIndex);
  }
  dataSet_.DisableControls();
  try {
    dataSet_.First();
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

bool TExportRowWalk::Next(QStringList& values) {
  if (done_ > 0) dataSet_.Next();
  if (dataSet_.Eof() || done_ >= total_) return false;
  values.resize(fields_.size());
  for (qsizetype index = 0; index < fields_.size(); ++index)
    values[index] = fields_[index]->DisplayText();
  ++done_;
  if (progress_ && done_ % kProgressStep == 0 && !progress_(done_, total_)) Abort();
  return true;
}
