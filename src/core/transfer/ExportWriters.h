#pragma once

#include <QChar>
#include <QString>

#include "core/transfer/ExportColumns.h"

class TDataSet;

// The character encoding of text and CSV files: UTF-8 with a byte-order mark, which spreadsheet
// programs recognise, or GBK for older readers that know only the Chinese code page.
enum class TTextEncoding { Utf8, Gbk };

struct TExportOptions {
  TTextEncoding Encoding = TTextEncoding::Utf8;
  TExportProgress Progress = {};
  // The title of a web page: the window the rows come from.
  QString Title = {};
};

// The writers of an export. Each writes the captions and then every row of the data set, from
// its first to its last, as the grid shows them, and returns the number of rows written. The file
// is written under a temporary name and takes its own name only when complete, so a failure or a
// cancel leaves no partial file (and an existing file as it was). A file that cannot be written
// raises EError saying which and why; a cancel ends the command silently (EAbort).

// Delimited text: one line per row, each ended by CR LF. A value holding the delimiter, a double
// quote, CR or LF is enclosed in double quotes with its quotes doubled, so that rows never break.
// A TAB file ends every line with the delimiter; a CSV file does not.
enum class TDelimitedKind { TabText, Csv };
int WriteDelimited(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                   TDelimitedKind kind, const TExportOptions& options = {});

// An HTML page in UTF-8 holding one table: the captions in the first row, one row per record,
// every text escaped and written as it is, its line breaks kept.
int WriteHtmlPage(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                  const TExportOptions& options = {});

// A workbook of one sheet: captions in row 1, the rows from row 2, every cell text.
int WriteXlsxBook(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                  const TExportOptions& options = {});

// One value as a delimited file holds it.
QString DelimitedValue(const QString& value, QChar delimiter);
// Text made safe inside an HTML element or attribute.
QString HtmlEscaped(const QString& text);
