#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class TDataSet;
class TField;
class TqdGridcx;
class TTitle1Fra;
class TWinFrm;

// The parts of a journal window (top-ups, points adjustments).
struct TJournalParts {
  TTitle1Fra* Title = nullptr;
  QPushButton* Find = nullptr;
  TqdGridcx* Grid = nullptr;
};

// Lays out a journal window: its banner, a bar with the 查找 button that runs find as a command,
// and the grid of the rows in the preferred column order (stored layout gridKey) with the sums of
// the given fields below.
TJournalParts BuildJournal(TWinFrm& window, const QString& banner, int gridKey, TDataSet* rows,
                           const QStringList& columns, const QList<TField*>& sums,
                           const std::function<void()>& find);
