/*
 * Maps forms to help pages: a topic names an HTML file in the help folder, and the main page is
 * used when that file is missing.
 */
#include "core/forms/HelpTopics.h"

#include <QFileInfo>

#include "core/base/AppPaths.h"

QString THelpTopics::TopicOf(const QString& formName) {
  // Names of three characters or fewer give an empty topic, so PageOf goes straight to the main
  // page.
  return formName.size() <= 3 ? QString() : formName.left(formName.size() - 3);
}

QString THelpTopics::Folder() {
  return TAppPaths::FindShared(QStringLiteral("help"));
}

QString THelpTopics::PageOf(const QString& topic, const QString& folder) {
  if (folder.isEmpty()) return {};
  const auto page = [&folder](const QString& name) {
    const QFileInfo file(folder + QStringLiteral("/%1.html").arg(name));
    return file.isFile() ? file.absoluteFilePath() : QString();
  };
  const QString own = topic.isEmpty() ? QString() : page(topic);
  return own.isEmpty() ? page(QLatin1String(kMainTopic)) : own;
}
