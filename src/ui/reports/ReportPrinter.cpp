/*
 * Prints a report sheet through a QPainter. Render opens the painter on the printer, then one
 * TSheetPainter draws the heading, the grid table and the chart down the page, in that order.
 * TableOf copies the grid's visible columns, in header order, into plain strings along with the
 * footer sums and each column's alignment. ColumnWidths sizes those columns and shrinks them to
 * the page. TSheetPainter keeps a running vertical position that each step advances and a new page
 * resets, while Preview lets a QPrintPreviewDialog call Render whenever it needs the pages.
 */
#include "ui/reports/ReportPrinter.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <algorithm>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "ui/forms/FormFont.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/GridFooter.h"
#include "ui/grid/QdGridcx.h"
#include "ui/reports/ReportChart.h"

namespace {

// Body text size; the title is drawn at 1.6 times this.
constexpr double kPointSize = 10;
// In printer device pixels: added twice to each column's width and to each line's height, and kept
// clear on both sides of a cell's text.
constexpr double kCellPadding = 4;

// The grid as printed: the visible columns in the order the operator arranged them.
struct TTable {
  // One entry per printed column; each of Rows has one cell per heading. Sums is either empty or
  // one entry per heading.
  QStringList Headings;
  QList<QStringList> Rows;
  QStringList Sums;
  QList<bool> RightAligned;
};

// Walks the header by visual position, so columns the operator dragged print in their new order
// and hidden ones are left out. A column's footer sum is looked up by its field's index in
// SumFields, so SumFields must follow the footer's own item order. Rows covers every model row,
// not only those on screen. Grid must be set.
TTable TableOf(const TReportSheet& sheet) {
  TTable table;
  const QTableView* view = sheet.Grid->View();
  const TDataSetModel* model = sheet.Grid->DataSource();
  const QHeaderView* header = view->horizontalHeader();
  QList<int> columns;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (!view->isColumnHidden(column)) columns << column;
  }
  bool anySum = false;
  for (int column : columns) {
    table.Headings << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const TField* field = model->FieldOf(column);
    table.RightAligned << (field && field->IsNumeric());
    const int item = field ? sheet.SumFields.indexOf(field->FieldName()) : -1;
    table.Sums << (item >= 0 ? sheet.Grid->Footer()->SumText(item) : QString());
    anySum = anySum || item >= 0;
  }
  // A first column without a sum of its own carries the total label instead.
  if (!table.Sums.isEmpty() && table.Sums.first().isEmpty()) table.Sums.first() = "合计";
  // With no summed column the whole sum line goes, so the label is never printed alone.
  if (!anySum) table.Sums.clear();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column : columns) cells << model->data(model->index(row, column)).toString();
    table.Rows << cells;
  }
  return table;
}

// Widths in proportion to the longest text of each column, fitted into the page.
QList<double> ColumnWidths(const TTable& table, const QFontMetricsF& metrics, double pageWidth) {
  QList<double> widths;
  for (int column = 0; column < table.Headings.size(); ++column) {
    // The widest of the heading, every row cell and the sum cell. Each row is expected to have one
    // cell per heading.
    double width = metrics.horizontalAdvance(table.Headings.at(column));
    for (const QStringList& row : table.Rows)
      width = std::max(width, metrics.horizontalAdvance(row.at(column)));
    if (!table.Sums.isEmpty())
      width = std::max(width, metrics.horizontalAdvance(table.Sums.at(column)));
    widths << width + 2 * kCellPadding;
  }
  double total = 0;
  for (double width : widths) total += width;
  // Only shrinks: natural widths 300, 500 and 200 on a 500-pixel page total 1000, giving a scale
  // of 0.5 and widths 150, 250 and 100. A narrower table keeps its natural widths.
  const double scale = total > pageWidth ? pageWidth / total : 1;
  for (double& width : widths) width *= scale;
  return widths;
}

// Draws on a painter already begun on the printer, in device pixels from the printable area's
// top-left. y_ is the top of the next thing to draw, and widths_ and right_ are set by Table for
// Line.
class TSheetPainter {
 public:
  TSheetPainter(QPrinter& printer, QPainter& painter)
      : printer_(printer),
        painter_(painter),
        page_(printer.pageRect(QPrinter::DevicePixel)),
        font_(FormFont().family()) {
    font_.setPointSizeF(kPointSize);
    painter_.setFont(font_);
    // Every table line and the period line use this height.
    lineHeight_ = QFontMetricsF(font_, &printer_).lineSpacing() + 2 * kCellPadding;
  }

  void Heading(const QString& title, const QString& period) {
    QFont big = font_;
    big.setPointSizeF(kPointSize * 1.6);
    big.setBold(true);
    painter_.setFont(big);
    const double height = QFontMetricsF(big, &printer_).lineSpacing() * 1.5;
    painter_.drawText(QRectF(0, y_, page_.width(), height), Qt::AlignCenter, title);
    y_ += height;
    painter_.setFont(font_);
    painter_.drawText(QRectF(0, y_, page_.width(), lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                      period);
    y_ += lineHeight_;
  }

  // Tests for room before each row; a row that would cross the bottom starts a new page that
  // repeats the headings first. An empty table draws nothing.
  void Table(const TTable& table) {
    if (table.Headings.isEmpty()) return;
    widths_ = ColumnWidths(table, QFontMetricsF(font_, &printer_), page_.width());
    right_ = table.RightAligned;
    Line(table.Headings, kHeading);
    for (const QStringList& row : table.Rows) {
      if (y_ + lineHeight_ > page_.height()) {
        NewPage();
        Line(table.Headings, kHeading);
      }
      Line(row, kCells);
    }
    if (!table.Sums.isEmpty()) {
      // A sum line that does not fit goes alone to a new page, without headings.
      if (y_ + lineHeight_ > page_.height()) NewPage();
      Line(table.Sums, kSums);
    }
  }

  // The chart as the window shows it, across the page.
  void Chart(IReportChart* chart) {
    // Keeps the view's proportions at full page width, capped at half the page height. A view of
    // 800×400 on a 2000-wide, 3000-high page gets 1000, under the 1500 cap. A missing or
    // zero-width view is skipped, which also avoids dividing by zero.
    const QWidget* view = chart ? chart->View() : nullptr;
    if (!view || view->width() <= 0) return;
    const double height =
        std::min(page_.width() * view->height() / view->width(), page_.height() / 2);
    y_ += lineHeight_;
    // Because the height is at most half a page, the chart always fits on a fresh page.
    if (y_ + height > page_.height()) NewPage();
    chart->Render(painter_, QRectF(0, y_, page_.width(), height));
    y_ += height;
  }

 private:
  // A page the printer cannot start becomes an EError that leaves Render.
  void NewPage() {
    if (!printer_.newPage()) throw EError(QStringLiteral("打印机无法开始新的一页."));
    y_ = 0;
  }

  enum TLineKind { kHeading, kCells, kSums };

  // Bold for headings and sums. Numeric columns are right-aligned except in the heading line, and
  // text that is too long is cut with an ellipsis. A missing cell prints empty, and the plain font
  // is restored afterwards.
  void Line(const QStringList& cells, TLineKind kind) {
    QFont font = font_;
    font.setBold(kind != kCells);
    painter_.setFont(font);
    const QFontMetricsF metrics(font, &printer_);
    double x = 0;
    for (int column = 0; column < widths_.size(); ++column) {
      const QRectF cell(x, y_, widths_.at(column), lineHeight_);
      painter_.drawRect(cell);
      const QRectF text = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
      const bool right = right_.value(column) && kind != kHeading;
      const Qt::Alignment align = right ? Qt::AlignRight : Qt::AlignLeft;
      painter_.drawText(text, align | Qt::AlignVCenter,
                        metrics.elidedText(cells.value(column), Qt::ElideRight, text.width()));
      x += widths_.at(column);
    }
    y_ += lineHeight_;
    painter_.setFont(font_);
  }

  QPrinter& printer_;
  QPainter& painter_;
  QRectF page_;
  QFont font_;
  double lineHeight_ = 0;
  double y_ = 0;
  QList<double> widths_;
  QList<bool> right_;
};

// A4 portrait with 15 mm margins on every side; the sheet title becomes the document name.
void SetUpPage(QPrinter& printer, const TReportSheet& sheet) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  printer.setDocName(sheet.Title);
}

}  // namespace

void TReportPrinter::Render(QPrinter& printer, const TReportSheet& sheet) {
  QPainter painter;
  // A printer the painter cannot begin on stops the whole print with an error.
  if (!painter.begin(&printer)) throw EError(QStringLiteral("打印机无法开始打印."));
  TSheetPainter page(printer, painter);
  page.Heading(sheet.Title, sheet.Period);
  // The table only when there is a grid; Chart itself skips a missing chart.
  if (sheet.Grid) page.Table(TableOf(sheet));
  page.Chart(sheet.Chart);
  painter.end();
}

void TReportPrinter::Preview(const TReportSheet& sheet, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer, sheet);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("ReportPreview"));
  dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(sheet.Title));
  // The dialog may ask for pages more than once, for instance after a setup change, and each
  // request renders the whole sheet anew. Capturing sheet by reference holds only because exec()
  // blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* target) { RunCommand([&] { Render(*target, sheet); }); });
  dialog.exec();
}
