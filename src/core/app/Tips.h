#pragma once

#include <QString>
#include <QStringList>

// The tips of the day as shipped inside the program.
inline constexpr char kTipsResource[] = ":/tips/tips.txt";

// The tips of a UTF-8 text file: one tip per line, blank lines and lines starting with "#"
// (notes for whoever edits the file) left out. A file that cannot be read gives no tips.
QStringList LoadTips(const QString& path = QLatin1String(kTipsResource));
