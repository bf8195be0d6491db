#pragma once

// Reading exported files back with other programs: Python's csv module and HTML parser, and
// unzip for the sheet of a workbook.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

using TTable = QList<QStringList>;

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a small program and gives its standard output; the test fails when it does not succeed.
inline QByteArray RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

inline TTable JsonTable(const QByteArray& json) {
  TTable table;
  for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
    QStringList values;
    for (const QJsonValue& value : row.toArray()) values << value.toString();
    table << values;
  }
  return table;
}

// The file as Python's csv module reads it.
inline TTable ReadWithPythonCsv(const QString& path, const QString& encoding,
                                const QString& delimiter) {
  const QString script = QStringLiteral(
      "import csv,json,sys\n"
      "with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:\n"
      "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[3]))))\n");
  return JsonTable(RunProgram("python3", {"-c", script, path, encoding, delimiter}));
}

// The cell texts of a page's table rows, as Python's HTML parser reads them.
inline TTable ReadWithPythonHtml(const QString& path) {
  const QString script = QStringLiteral(
      "import html.parser,json,sys\n"
      "class P(html.parser.HTMLParser):\n"
      "    rows=[]; cell=None\n"
      "    def handle_starttag(self, tag, attrs):\n"
      "        if tag=='tr': self.rows.append([])\n"
      "        if tag=='td': self.cell=''\n"
      "    def handle_endtag(self, tag):\n"
      "        if tag=='td': self.rows[-1].append(self.cell); self.cell=None\n"
      "    def handle_data(self, data):\n"
      "        if self.cell is not None: self.cell+=data\n"
      "p=P(convert_charrefs=True)\n"
      "p.feed(open(sys.argv[1], encoding='utf-8', newline='').read())\n"
      "print(json.dumps(p.rows))\n");
  return JsonTable(RunProgram("python3", {"-c", script, path}));
}

// The sheet's cells as unzip takes them out of the workbook, empty cells filled in.
inline TTable ReadXlsxWithUnzip(const QString& path) {
  QStringList shared;
  QXmlStreamReader strings(RunProgram("unzip", {"-p", path, "xl/sharedStrings.xml"}));
  while (!strings.atEnd()) {
    strings.readNext();
    if (strings.isStartElement() && strings.name() == u"t") shared << strings.readElementText();
  }
  // Characters XML cannot hold as they are (CR) travel as _xHHHH_, as a spreadsheet reads them.
  static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  for (QString& text : shared) {
    QRegularExpressionMatch match;
    while ((match = escaped.match(text)).hasMatch())
      text.replace(match.capturedStart(), match.capturedLength(),
                   QChar(match.captured(1).toUShort(nullptr, 16)));
  }
  TTable table;
  QXmlStreamReader sheet(RunProgram("unzip", {"-p", path, "xl/worksheets/sheet1.xml"}));
  QString reference;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (!sheet.isStartElement()) continue;
    if (sheet.name() == u"row") table << QStringList();
    if (sheet.name() == u"c") {
      reference = sheet.attributes().value("r").toString();
      EXPECT_EQ(sheet.attributes().value("t"), u"s") << reference.toStdString();
    }
    if (sheet.name() == u"v") {
      int column = 0;
      for (const QChar c : reference)
        if (c.isLetter()) column = column * 26 + (c.unicode() - u'A' + 1);
      QStringList& row = table.last();
      while (row.size() < column) row << QString();
      row[column - 1] = shared.value(sheet.readElementText().toInt());
    }
  }
  // Empty cells at the end of a row are not stored.
  for (QStringList& row : table)
    while (!table.isEmpty() && row.size() < table.first().size()) row << QString();
  return table;
}
