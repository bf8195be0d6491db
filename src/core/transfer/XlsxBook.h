#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Writes a workbook of one sheet: the captions in row 1 and the rows from row 2, every cell
// formatted as text ("@"), so card numbers keep their leading zeros and every value shows as the
// grid showed it. nextRow fills the next row's values and returns false when there is none.
// Throws EError with the reason when the file cannot be written.
void WriteXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                    const std::function<bool(QStringList& row)>& nextRow);
