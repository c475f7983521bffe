/*
 * Reads .xlsx workbooks for tests by extracting single XML parts with the external unzip tool and
 * parsing them with QXmlStreamReader. The constructor reads the sheet names and the shared-string
 * table once; cell lookups then resolve type "s" values through that table. cells, merges, shown
 * and shownRow re-extract the sheet part on every call. Separate functions run LibreOffice
 * headless to convert a workbook and parse the CSV of one sheet, reporting failures through the
 * `why` out-parameter.
 */
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace zemra::test {
namespace {

// The leading letters form a base-26 number with A=1: "AB12" gives 1*26+2 = 28. Reading stops at
// the first non-letter.
int columnNumber(const QString& ref) {
  int n = 0;
  for (QChar ch : ref) {
    if (!ch.isLetter()) break;
    n = n * 26 + (ch.toLatin1() - 'A' + 1);
  }
  return n;
}

// Removing the capital letters leaves the row digits: "AB12" gives 12.
int rowNumber(const QString& ref) { return QString(ref).remove(QRegularExpression("[A-Z]")).toInt(); }

QString reference(int row, int column) {
  QString letters;
  // This is the inverse of columnNumber: 28 gives 'B' from (27%26), then c becomes 27/26 = 1,
  // which gives 'A', so "AB".
  for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
  return letters + QString::number(row);
}

}  // namespace

XlsxFile::XlsxFile(const QString& path) : path_(path) {
  // For a missing file names_ stays empty, so ok_ stays false.
  if (!QFileInfo::exists(path)) return;
  QXmlStreamReader wb(part("xl/workbook.xml"));
  while (!wb.atEnd())
    if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
      names_ << wb.attributes().value("name").toString();
  QXmlStreamReader ss(part("xl/sharedStrings.xml"));
  QString current;
  bool inSi = false;
  while (!ss.atEnd()) {
    const auto t = ss.readNext();
    if (t == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) {
      inSi = true;
      current.clear();
    } else if (t == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t") && inSi) {
      // One shared string can hold several "t" runs (rich text); they are joined, so each "si"
      // adds exactly one entry and indexes line up.
      current += ss.readElementText();
    } else if (t == QXmlStreamReader::EndElement && ss.name() == QLatin1String("si")) {
      shared_ << current;
      inSi = false;
    }
  }
  // ok_ means that at least one sheet name was read.
  ok_ = !names_.isEmpty();
}

QString XlsxFile::part(const QString& name) const {
  QProcess p;
  // "-p" sends the member to standard output. The result holds only what unzip printed there, so a
  // missing part parses as having no elements.
  p.start("unzip", {"-p", path_, name});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QMap<QString, QString> XlsxFile::cells(int sheet) const {
  QMap<QString, QString> out;
  // Sheets are counted from zero here but parts from one: sheet 0 reads sheet1.xml.
  QXmlStreamReader x(part(QString("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
  QString ref, type;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
      ref = x.attributes().value("r").toString();
      type = x.attributes().value("t").toString();
    } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("v")) {
      const QString v = x.readElementText();
      // Values of type "s" are indexes into shared_; all others are kept as written. A "c" element
      // without a "v" adds nothing to the map.
      out[ref] = type == "s" ? shared_.value(v.toInt()) : v;
    }
  }
  return out;
}

QStringList XlsxFile::row(int sheet, int r) const {
  const QMap<QString, QString> all = cells(sheet);
  QStringList out;
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    if (rowNumber(it.key()) != r) continue;
    const int c = columnNumber(it.key());
    while (out.size() < c) out << QString();
    out[c - 1] = it.value();
  }
  return out;
}

int XlsxFile::lastRow(int sheet) const {
  int last = 0;
  // A sheet with no cells gives 0.
  for (const QString& ref : cells(sheet).keys()) last = std::max(last, rowNumber(ref));
  return last;
}

}  // namespace zemra::test

namespace zemra::test {

QStringList XlsxFile::merges(int sheet) const {
  QStringList out;
  QXmlStreamReader x(part(QString("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("mergeCell"))
      out << x.attributes().value("ref").toString();
  return out;
}

QString XlsxFile::shown(int sheet, const QString& ref) const {
  const int r = rowNumber(ref), c = columnNumber(ref);
  for (const QString& m : merges(sheet)) {
    const QStringList ends = m.split(':');
    if (ends.size() != 2) continue;
    // A cell inside a merged range shows the range's top-left value: with "B2:D3", "C3" shows the
    // value of "B2".
    if (r >= rowNumber(ends[0]) && r <= rowNumber(ends[1]) && c >= columnNumber(ends[0]) &&
        c <= columnNumber(ends[1]))
      return cells(sheet).value(ends[0]);
  }
  return cells(sheet).value(ref);
}

QStringList XlsxFile::shownRow(int sheet, int r) const {
  const QMap<QString, QString> all = cells(sheet);
  const QStringList ranges = merges(sheet);
  int last = 0;
  for (const QString& ref : all.keys())
    if (rowNumber(ref) == r && !all.value(ref).isEmpty()) last = std::max(last, columnNumber(ref));
  for (const QString& m : ranges) {
    const QStringList ends = m.split(':');
    // A merged range that covers row r and has a non-empty top-left value extends the row to the
    // range's right end, even past the last filled cell.
    if (ends.size() == 2 && r >= rowNumber(ends[0]) && r <= rowNumber(ends[1]) && !all.value(ends[0]).isEmpty())
      last = std::max(last, columnNumber(ends[1]));
  }
  QStringList out;
  for (int c = 1; c <= last; ++c) {
    // Building each reference makes empty cells between filled ones come out as empty strings.
    QString value = all.value(reference(r, c));
    for (const QString& m : ranges) {
      const QStringList ends = m.split(':');
      if (ends.size() == 2 && r >= rowNumber(ends[0]) && r <= rowNumber(ends[1]) && c >= columnNumber(ends[0]) &&
          c <= columnNumber(ends[1])) {
        value = all.value(ends[0]);
        break;
      }
    }
    out << value;
  }
  return out;
}

QString runTool(const QString& program, const QStringList& args, int seconds, QString& why) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(seconds * 1000)) {
    p.kill();
    // After a kill, wait a little longer so the process is collected before returning.
    p.waitForFinished(5000);
    why = program + " did not finish within " + QString::number(seconds) + " seconds";
    return {};
  }
  // A crash and a non-zero exit code both count as failure; `why` then carries the tool's error
  // output.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    why = program + " failed: " + QString::fromUtf8(p.readAllStandardError());
    return {};
  }
  // Success is never a null string, even without output.
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  return out.isNull() ? QStringLiteral("") : out;
}

bool convertWithLibreOffice(const QString& file, const QString& target, const QString& outDir, QString& why) {
  // Each conversion gets its own LibreOffice profile inside outDir, passed as a file URL.
  const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath("profile")).toString();
  // runTool returns a null string only on failure, so any non-null output means success.
  return !runTool(QStringLiteral("libreoffice"),
                  {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", target,
                   "--outdir", outDir, file},
                  240, why)
              .isNull();
}

QList<QStringList> libreOfficeSheet(const QString& workbook, const QString& sheet, QString& why) {
  // The temporary folder is removed when it goes out of scope, so the CSV is read before the
  // function returns.
  QTemporaryDir out;
  // Comma-separated, quoted by '"', UTF-8, cell contents as shown, every
  // sheet to a file "<name>-<sheet>.csv".
  if (!convertWithLibreOffice(workbook,
                              "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                              out.path(), why))
    return {};
  // The expected output name: workbook "marks.xlsx" with sheet "Sheet1" gives "marks-Sheet1.csv".
  QFile f(out.filePath(QFileInfo(workbook).completeBaseName() + "-" + sheet + ".csv"));
  if (!f.open(QIODevice::ReadOnly)) {
    why = "LibreOffice wrote no sheet " + sheet;
    return {};
  }
  const QString text = QString::fromUtf8(f.readAll());
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one literal quote and a single quote ends the
      // quoted part. Commas and newlines inside quotes stay in the cell.
      if (c != QLatin1Char('"')) cell += c;
      else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) cell += text[++i];
      else quoted = false;
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << cell;
      cell.clear();
    } else if (c == QLatin1Char('\n')) {
      rows << (row << cell);
      row.clear();
      cell.clear();
    } else if (c != QLatin1Char('\r')) {
      cell += c;
    }
  }
  // The last row is still added when the file does not end with a newline.
  if (!row.isEmpty() || !cell.isEmpty()) rows << (row << cell);
  return rows;
}

}  // namespace zemra::test
