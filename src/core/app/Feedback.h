#pragma once

#include <QString>

// What the operator writes on the feedback form.
struct RFeedback {
  QString Company;
  QString Address;
  QString Zip;
  QString Linkman;
  QString LinkTel;
  QString Email;
  QString Note;
};

// The report that is sent or saved: one labelled line per contact entry, the note between two
// lines of hyphens; every line, also each of the note's, ends with CR LF.
QString FeedbackReport(const RFeedback& feedback);
// Writes the report to the file in UTF-8, replacing the file only once all of it is written.
// Raises an error that says why when it cannot.
void SaveFeedbackReport(const QString& path, const QString& report);
