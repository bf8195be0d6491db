/*
 * Creates a grid's six actions and its context menu, and carries them out against the bound data
 * set, the view and a TGridColumns it owns. Every action runs its slot through RunCommand. The
 * slots check operator rights and, where needed, that the data set is bound and open, before
 * opening the sort, column, batch-update or export dialogs. Layouts move to and from TLayoutStore
 * as the columns' layout text. The manner settings choose each grid's messages and batch
 * behaviour.
 */
#include "ui/grid/GridCommands.h"

#include <QAction>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/db/DataSet.h"
#include "core/db/PagedList.h"
#include "core/grid/BatchUpdate.h"
#include "core/grid/LayoutStore.h"
#include "core/operators/Rights.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/grid/BatchUpdateFrm.h"
#include "ui/grid/DataExporterFrm.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/GridExport.h"
#include "ui/grid/SortFrm.h"
#include "ui/grid/XVisibleFrm.h"

// columns_ reads manner_, not the moved-from manner; this works because manner_ is declared before
// columns_ and so is built first.
TGridCommands::TGridCommands(QWidget* grid, QTableView* view, TDataSetModel* model,
                             TGridManner manner, std::function<int()> layoutKey)
    : QObject(grid),
      grid_(grid),
      view_(view),
      model_(model),
      manner_(std::move(manner)),
      layoutKey_(std::move(layoutKey)),
      columns_(view, model, manner_.ShowsUnlistedFields),
      popupMenu_(new TqdPopupMenu(grid)) {
  using T = TGridCommands;
  export_ = NewAction(QStringLiteral("导出"), "ActionExport", true, &T::ExportClick);
  export2Excel_ = NewAction(QStringLiteral("导出到Excel文档"), "ActionExport2Excel", true,
                            &T::SaveToExcelClick);
  export2Html_ = NewAction(QStringLiteral("导出到Html网页文件"), "ActionExport2Html", true,
                           &T::SaveToHtmlClick);
  colVisible_ = NewAction(QStringLiteral("列选择"), "ActionColVisible", true, &T::PickColumnsClick);
  tableStyleSave_ =
      NewAction(QStringLiteral("保存表格样式"), "ActionTableStyleSave", true, &T::SaveLayoutClick);
  sort_ = NewAction(QStringLiteral("排序"), "ActionSort", true, &T::SortClick);

  popupMenu_->AddActionItem(sort_);
  popupMenu_->AddSeparator();
  popupMenu_->AddActionItem(colVisible_);
  popupMenu_->AddActionItem(tableStyleSave_);
  popupMenu_->AddSeparator();
  popupMenu_->AddActionItem(export2Excel_);
  popupMenu_->AddActionItem(export2Html_);
  // The export wizard (columns, order, text, CSV, workbook or web page) from every grid.
  popupMenu_->AddActionItem(export_);

  // With CustomContextMenu the view emits customContextMenuRequested in viewport coordinates
  // instead of showing a menu itself; the lambda maps those coordinates to global ones.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& position) {
    popupMenu_->popup(view->viewport()->mapToGlobal(position));
  });
}

QAction* TGridCommands::NewAction(const QString& caption, const char* name, bool enabled,
                                  void (TGridCommands::*command)()) {
  auto* action = new QAction(caption, grid_);
  action->setObjectName(QLatin1String(name));
  action->setEnabled(enabled);
  // Each trigger goes through RunCommand, so every menu command shares the same handling.
  connect(action, &QAction::triggered, this,
          [this, command] { RunCommand([&] { (this->*command)(); }); });
  return action;
}

TDataSet* TGridCommands::DataSet() const {
  return model_->DataSet();
}

bool TGridCommands::LoadLayout(int key) {
  bool found = false;
  // SetLayout runs even when no row was found, and applies whatever text Load returns in that
  // case.
  SetLayout(TLayoutStore::Load(key, &found));
  return found;
}

bool TGridCommands::SaveLayout(int key) {
  return TLayoutStore::Save(key, Layout());
}

bool TGridCommands::CheckDataSet() {
  if (!DataSet()) {
    ShowInfo(manner_.NoDataSetText);
    return false;
  }
  if (!DataSet()->Active()) {
    ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
    return false;
  }
  return true;
}

void TGridCommands::SortClick() {
  if (!CheckDataSet()) return;
  TSortFrm form(grid_);
  form.LoadFields(*DataSet(), true);
  IPagedList* paged = DataSet()->PagedList();
  // A paged list that is paging keeps its order in the database, so the dialog shows that order
  // and changes it there; otherwise it uses the data set's own Sort string.
  form.SetSortString(paged && paged->Paging() ? paged->Order() : DataSet()->Sort());
  if (form.exec() != QDialog::Accepted) return;
  if (paged && paged->Paging())
    paged->OrderBy(form.SortString());  // the whole result, in the database
  else
    DataSet()->SetSort(form.SortString());
  // The rows now show the data set's order; no title claims another one.
  view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view_->viewport()->update();
  emit Sorted();
}

void TGridCommands::PickColumnsClick() {
  if (!CheckOperatorRight(kRightChooseColumns)) return;
  RColItems items;
  const QHeaderView* header = view_->horizontalHeader();
  for (int position = 0; position < header->count(); ++position) {
    // Columns are gathered in screen order but carry logical indexes, so the dialog lists them as
    // laid out and its results map back to the right columns; a column without a field is
    // captioned with its field name.
    const int column = header->logicalIndex(position);
    const TField* field = model_->FieldOf(column);
    items.append({column, field ? field->DisplayLabel() : model_->FieldNameOf(column),
                  columns_.IsVisible(column)});
  }
  TxVisibleFrm form(grid_);
  form.LoadColumns(items);
  if (form.exec() != QDialog::Accepted) return;
  for (const RColItem& item : items) columns_.SetVisible(item.Index, item.Visible);
}

void TGridCommands::SaveLayoutClick() {
  if (!CheckOperatorRight(kRightSaveColumnLayout)) return;
  const bool written = SaveLayout(layoutKey_());
  // Without ReportsEverySave, a save that did not write exactly one row gives no message.
  if (written || manner_.ReportsEverySave) ShowInfo(QStringLiteral("列样式保存成功."));
}

namespace {

// The grid's visible columns in their order on screen, captioned as the grid shows them.
TExportColumns ShownColumns(const TGridColumns& columns, const TDataSet& dataSet) {
  TExportColumns shown;
  for (const TGridColumn& column : columns.Columns()) {
    const TField* field = dataSet.FindField(column.FieldName);
    // Hidden columns and names the data set lacks are left out; the exporters get the field's
    // index, not the view column.
    if (column.Visible && field) shown.append({field->Index(), field->DisplayLabel()});
  }
  return shown;
}

}  // namespace

void TGridCommands::SaveToExcelClick() {
  if (!CheckOperatorRight(kRightExport) || !CheckDataSet()) return;
  ExportToWorkbook(grid_, *DataSet(), ShownColumns(columns_, *DataSet()));
}

void TGridCommands::SaveToHtmlClick() {
  if (!CheckOperatorRight(kRightExport) || !CheckDataSet()) return;
  ExportToWebPage(grid_, *DataSet(), ShownColumns(columns_, *DataSet()));
}

void TGridCommands::ExportClick() {
  if (!CheckOperatorRight(kRightExport)) return;
  // Unlike the other exports, this one does nothing, without a message, when the data set is
  // missing or closed.
  if (DataSet() && DataSet()->Active()) TDataExporterFrm::Execute(grid_, *DataSet());
}

void TGridCommands::BatchUpdateClick() {
  // The first check depends on the manner: an empty BatchNoDataSetText means CheckDataSet and its
  // messages; otherwise only a missing data set is reported, with the manner's text.
  if (manner_.BatchNoDataSetText.isEmpty()) {
    if (!CheckDataSet()) return;
  } else if (!DataSet()) {
    ShowInfo(manner_.BatchNoDataSetText);
    return;
  }
  if (!BatchProc) {
    ShowInfo(manner_.BatchNoProcText);
    return;
  }
  // The preview grid has only seen that a data set is bound; it must be open as well.
  if (!CheckDataSet()) return;
  TBatchUpdateFrm form(grid_);
  for (const TGridColumn& column : columns_.Columns()) {
    const TField* field = DataSet()->FindField(column.FieldName);
    if (field && TBatchUpdate::Offers(*field))
      form.AddItem(field->DisplayLabel(), field->FieldName());
  }
  if (form.exec() != QDialog::Accepted) return;
  batchFieldName_ = form.FieldName();
  // The unique_ptr's deleter clears batchFieldName_ when the method leaves, whether normally or by
  // an exception, so BatchFieldName is set only while Run works.
  const std::unique_ptr<QString, void (*)(QString*)> ending(&batchFieldName_,
                                                            [](QString* name) { name->clear(); });
  TBatchUpdate::Run(*DataSet(), form.FieldName(), form.Value(), BatchRows(),
                    manner_.BatchKeepsPosition, BatchProc);
}

QList<int> TGridCommands::BatchRows() const {
  QList<int> rows;
  QSet<int> taken;
  // selectedIndexes has one entry per cell, so a row selected across five columns appears five
  // times; taken keeps only its first entry.
  for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
    if (taken.contains(index.row())) continue;
    taken.insert(index.row());
    rows << index.row();
  }
  if (manner_.BatchKeepsPosition) {
    // The rows are put in record order: a selection made as 7, 2, 5 becomes 2, 5, 7.
    std::sort(rows.begin(), rows.end());
  } else if (rows.isEmpty() && view_->currentIndex().isValid()) {
    // Only when the position is not kept does the focused row stand in for an empty selection.
    rows << view_->currentIndex().row();
  }
  return rows;
}

void TGridCommands::PopupBelow(QWidget* control) {
  // The menu opens at the control's bottom-left corner, mapped to global coordinates.
  if (control) popupMenu_->popup(control->mapToGlobal(QPoint(0, control->height())));
}
