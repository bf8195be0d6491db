/*
 * Helpers shared by the fuzz harnesses turn libFuzzer's buffer into bytes or UTF-8 text and keep
 * one private temporary folder per process. That folder is also the home folder for the process
 * and holds the fixed input file. ScratchDir sets HARMOZ_HOME on its first call, so a harness
 * calls it before anything reads that variable.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/base/Errors.h"
#include "core/transfer/SheetReader.h"

QByteArray BytesOf(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString TextOf(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString ScratchDir() {
  // The static lambda runs on the first call only, so the folder and the variable stay the same
  // for the whole process. The atexit hook deletes the folder object when the process ends.
  static QTemporaryDir* dir = [] {
    auto* made = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/harmoz-fuzz-XXXXXX"));
    if (!made->isValid()) FuzzFailure("scratch folder", __FILE__, __LINE__);
    qputenv("HARMOZ_HOME", QFile::encodeName(made->path()));
    std::atexit([] { delete dir; });
    return made;
  }();
  return dir->path();
}

QString WriteScratchFile(const QByteArray& bytes, const QString& suffix) {
  const QString path = ScratchDir() + QStringLiteral("/input.") + suffix;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    FuzzFailure("scratch file written", __FILE__, __LINE__);
  return path;
}

void FuzzFailure(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

// Only an EError counts as a refusal. Any other exception leaves the harness, and a row whose cell
// count differs from the label count stops the run.
void ReadEverySheet(const uint8_t* data, size_t size, const QString& suffix) {
  const QString path = WriteScratchFile(BytesOf(data, size), suffix);
  try {
    const std::unique_ptr<ISheetReader> reader = OpenSheetReader(path);
    for (const QString& name : reader->SheetNames()) {
      const TSheet sheet = reader->ReadSheet(name);
      for (const TSheetRow& row : sheet.Rows) FUZZ_CHECK(row.Cells.size() == sheet.Labels.size());
    }
  } catch (const EError&) {
  }
}
