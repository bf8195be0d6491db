/*
 * Finds the chart plugin's shared library, loads it once and makes charts from its factory. The
 * factory and any failure message are kept in function-local statics. Later windows therefore
 * neither search nor load again, and every caller gets the same failure text.
 */
#include "ui/reports/ReportChart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "core/base/FaultLog.h"

namespace {

constexpr char kPluginName[] = "harmoz_report_chart";

// Beside the program, in the installed program's lib/harmoz, or where the build put it (tests).
QString FindPlugin() {
  // The directories are searched in order and the first existing file wins. cleanPath folds the
  // "/.." of the second candidate into a plain path.
  const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(kPluginName));
  const QString exeDir = QCoreApplication::applicationDirPath();
  for (const QString& dir : {exeDir, exeDir + QStringLiteral("/../lib/harmoz"),
                             QStringLiteral(HARMOZ_PLUGIN_BUILD_DIR)}) {
    const QString path = QDir(dir).filePath(file);
    if (QFileInfo::exists(path)) return QDir::cleanPath(path);
  }
  return {};
}

// Loaded once; a plugin that failed is not tried again.
IReportChartFactory* Factory(QString& failure) {
  static QString failed;
  // This runs only on the first call. QPluginLoader going out of scope does not unload the plugin,
  // so the returned factory stays usable.
  static IReportChartFactory* const factory = []() -> IReportChartFactory* {
    const QString path = FindPlugin();
    if (path.isEmpty()) {
      failed = QStringLiteral("找不到图表组件 lib%1.so.").arg(QLatin1String(kPluginName));
      return nullptr;
    }
    QPluginLoader loader(path);
    auto* found = qobject_cast<IReportChartFactory*>(loader.instance());
    if (!found) {
      TFaultLog::Write(QStringLiteral("图表组件无法载入: %1").arg(path), loader.errorString());
      failed = QStringLiteral("图表组件 %1 无法载入, 详情见 %2.").arg(path, TFaultLog::FileName());
    }
    return found;
  }();
  // failure is overwritten on every call, with empty text when loading worked.
  failure = failed;
  return factory;
}

}  // namespace

IReportChart* CreateReportChart(QWidget* parent, QString& failure) {
  IReportChartFactory* factory = Factory(failure);
  return factory ? factory->Create(parent) : nullptr;
}
