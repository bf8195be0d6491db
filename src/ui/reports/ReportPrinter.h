#pragma once

#include <QString>
#include <QStringList>

class IReportChart;
class QPrinter;
class QWidget;
class TqdGridcx;

// What a printed report shows: its title and period, the grid's visible columns in their order
// with the footer sums, and the chart below.
struct TReportSheet {
  QString Title;
  QString Period;
  const TqdGridcx* Grid = nullptr;
  // The fields the grid's footer sums, in the order they were added to it.
  QStringList SumFields;
  // None when the window has no chart.
  IReportChart* Chart = nullptr;
};

// Prints a report on A4 sheets: the rows run over as many pages as they need, with the column
// headings on each; the chart follows the sums, on a new page when too little room is left.
class TReportPrinter {
 public:
  static void Render(QPrinter& printer, const TReportSheet& sheet);
  // The print preview, from which the operator prints or saves a PDF.
  static void Preview(const TReportSheet& sheet, QWidget* parent = nullptr);
};
