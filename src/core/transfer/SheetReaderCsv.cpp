/*
 * Reads a delimited text file as a workbook of one sheet, named after the file without its last
 * extension (a.b.csv gives a.b). The whole file is decoded and split once in the constructor, so
 * every limit is raised when the file is opened; ReadRows hands back those rows only for that
 * name.
 */
#include <QFile>
#include <QFileInfo>

#include "core/base/Errors.h"
#include "core/transfer/SheetReader.h"

namespace {

// A delimited text file: one sheet named after the file.
class TCsvReader : public ISheetReader {
 public:
  explicit TCsvReader(const QString& path) : name_(QFileInfo(path).completeBaseName()) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw EError(QStringLiteral("不能打开文件%1: %2").arg(path, file.errorString()));
    // The size is checked before anything is read. Megabytes are rounded up, so one byte over 64
    // MB reads as 65 MB.
    if (file.size() > kMaxCsvBytes)
      throw EError(QStringLiteral("文件%1有 %2 MB, 超过 %3 MB, 不能导入. 请分成几个文件导入.")
                       .arg(QFileInfo(path).fileName())
                       .arg((file.size() + (1 << 20) - 1) >> 20)
                       .arg(kMaxCsvBytes >> 20));
    rows_ = SplitCsv(DecodeCsvBytes(file.readAll()), name_);
  }
  QStringList SheetNames() const override { return {name_}; }
  QList<TSheetRow> ReadRows(const QString& sheetName) override {
    return sheetName == name_ ? rows_ : QList<TSheetRow>();
  }

 private:
  QString name_;
  QList<TSheetRow> rows_;
};

}  // namespace

std::unique_ptr<ISheetReader> OpenCsvReader(const QString& path) {
  return std::make_unique<TCsvReader>(path);
}
