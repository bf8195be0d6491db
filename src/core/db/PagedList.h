#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TDataSet;

// The whole result of a paged list, read a page at a time in the list's order.
class IPageReader {
 public:
  virtual ~IPageReader() = default;
  // The next page, opened in a data set with the list's fields; null after the last one.
  virtual TDataSet* NextPage() = 0;
};

// A list whose data set holds the first pages of its result only, the rest read on demand: what
// the commands on its grid need to act on the whole result rather than on the rows read so far.
class IPagedList {
 public:
  virtual ~IPagedList() = default;
  // Whether the data set shows a paged result now (otherwise it holds the whole of it).
  virtual bool Paging() const = 0;
  // How many rows the whole result holds.
  virtual qint64 WholeCount() = 0;
  // Reads the whole result from its first row, in the list's order, a page at a time.
  virtual std::unique_ptr<IPageReader> ReadWhole() = 0;
  // Whether the database can order the result by the field.
  virtual bool CanOrderBy(const QString& fieldName) const = 0;
  // Orders the whole result by a sort text ("Name ASC,CardNo DESC"; empty: the list's own order,
  // by key), keys breaking ties, and lists its first page again.
  virtual void OrderBy(const QString& sortText) = 0;
  virtual QString Order() const = 0;
  // Keeps the rows whose given text fields hold the text anywhere (empty: every row) and lists
  // the first page again.
  virtual void FilterText(const QString& text, const QStringList& fieldNames) = 0;
};
