/*
 * Turns the feedback form into a plain-text report and writes that report to disk. FeedbackReport
 * lays out the labelled fields and rewrites the note's line ends. SaveFeedbackReport writes
 * through QSaveFile, so a failed write leaves any earlier file as it was, and the error it raises
 * names the path.
 */
#include "core/app/Feedback.h"

#include <QSaveFile>

#include "core/base/Errors.h"

QString FeedbackReport(const RFeedback& feedback) {
  const QString line = QStringLiteral("\r\n");
  // The note's own lines end the same way as the report's, whatever the memo gave.
  QString note = feedback.Note;
  // Order matters: a CR LF b CR c first becomes a LF b LF c, and then every LF becomes CR LF;
  // turning lone CRs first would split each CR LF into two breaks.
  note.replace(line, QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', line);
  const QString rule(45, u'-');
  return QStringLiteral("      Company: ") + feedback.Company + line +
         QStringLiteral("      Address: ") + feedback.Address + line +
         QStringLiteral("          Zip: ") + feedback.Zip + line +
         QStringLiteral("      Linkman: ") + feedback.Linkman + line +
         QStringLiteral("      LinkTel: ") + feedback.LinkTel + line +
         QStringLiteral("        Email: ") + feedback.Email + line +
         QStringLiteral("         Note: ") + line + rule + line + note + line + rule + line;
}

void SaveFeedbackReport(const QString& path, const QString& report) {
  QSaveFile file(path);
  // The error is raised when opening, writing or the final commit fails.
  if (!file.open(QIODevice::WriteOnly) || file.write(report.toUtf8()) < 0 || !file.commit())
    throw EError(QStringLiteral("不能写入文件\"%1\",请确认文件夹存在并且可以写入.").arg(path));
}
