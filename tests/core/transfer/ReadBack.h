#pragma once

// Reading exported files back with other programs: Python's csv module, HTML parser, and zipfile
// with its XML parser for the sheet of a workbook.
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
      "        if tag=='br' and self.cell is not None: self.cell+='\\n'\n"
      "    def handle_endtag(self, tag):\n"
      "        if tag=='td': self.rows[-1].append(self.cell); self.cell=None\n"
      "    def handle_data(self, data):\n"
      "        if self.cell is not None: self.cell+=data\n"
      "p=P(convert_charrefs=True)\n"
      "p.feed(open(sys.argv[1], encoding='utf-8', newline='').read())\n"
      "print(json.dumps(p.rows))\n");
  return JsonTable(RunProgram("python3", {"-c", script, path}));
}

// The first sheet's cells as Python reads them out of the workbook's zip and XML parts: for each
// cell its kind ("s" text, "n" number, empty for none), its value as a spreadsheet shows it
// (numbers in their format, dates as dates) and its number format.
struct TXlsxCellRead {
  QString Kind;
  QString Text;
  QString Format;
};
using TXlsxCells = QList<QList<TXlsxCellRead>>;

inline TXlsxCells ReadXlsxCellsWithPython(const QString& path) {
  const QString script = QStringLiteral(
      "import zipfile,json,sys,re,datetime\n"
      "import xml.etree.ElementTree as ET\n"
      "M='{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "shared=[]\n"
      "if 'xl/sharedStrings.xml' in z.namelist():\n"
      "    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall(M+'si'):\n"
      "        t=''.join(x.text or '' for x in si.iter(M+'t'))\n"
      "        shared.append(re.sub('_x([0-9A-Fa-f]{4})_',lambda m:chr(int(m.group(1),16)),t))\n"
      "styles=ET.fromstring(z.read('xl/styles.xml'))\n"
      "codes={0:'General',1:'0',2:'0.00',14:'yyyy-mm-dd',49:'@'}\n"
      "for f in styles.iter(M+'numFmt'): codes[int(f.get('numFmtId'))]=f.get('formatCode')\n"
      "xfs=[int(x.get('numFmtId','0')) for x in styles.find(M+'cellXfs')]\n"
      "rows=[]\n"
      "for r in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(M+'row'):\n"
      "    row={}\n"
      "    for c in r.findall(M+'c'):\n"
      "        col=0\n"
      "        for ch in re.match('[A-Z]+',c.get('r')).group(0): col=col*26+ord(ch)-64\n"
      "        v=c.find(M+'v')\n"
      "        if v is None: continue\n"
      "        code=codes.get(xfs[int(c.get('s','0'))],'General')\n"
      "        if c.get('t')=='s': row[col]=['s',shared[int(v.text)],code]; continue\n"
      "        n=float(v.text)\n"
      "        if 'yy' in code:\n"
      "            d=datetime.datetime(1899,12,30)+datetime.timedelta(seconds=round(n*86400))\n"
      "            text=d.strftime('%Y-%m-%d %H:%M:%S' if 'h' in code else '%Y-%m-%d')\n"
      "        elif code=='0.00': text='%.2f'%n\n"
      "        else: text=('%d'%n) if n==int(n) else repr(n)\n"
      "        row[col]=['n',text,code]\n"
      "    rows.append([row.get(i,['','','']) for i in range(1,(max(row) if row else 0)+1)])\n"
      "print(json.dumps(rows))\n");
  TXlsxCells cells;
  for (const QJsonValue& row :
       QJsonDocument::fromJson(RunProgram("python3", {"-c", script, path})).array()) {
    QList<TXlsxCellRead> read;
    for (const QJsonValue& cell : row.toArray()) {
      const QJsonArray parts = cell.toArray();
      read << TXlsxCellRead{parts[0].toString(), parts[1].toString(), parts[2].toString()};
    }
    cells << read;
  }
  return cells;
}

// The sheet's cells as a spreadsheet shows them, empty cells filled in.
inline TTable ReadXlsxWithPython(const QString& path) {
  TTable table;
  for (const QList<TXlsxCellRead>& row : ReadXlsxCellsWithPython(path)) {
    QStringList texts;
    for (const TXlsxCellRead& cell : row) texts << cell.Text;
    table << texts;
  }
  // Empty cells at the end of a row are not stored.
  for (QStringList& row : table)
    while (!table.isEmpty() && row.size() < table.first().size()) row << QString();
  return table;
}
