#include "support/xlsx_reader.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace zemra::test {
namespace {

int columnNumber(const QString& ref) {
  int n = 0;
  for (QChar ch : ref) {
    if (!ch.isLetter()) break;
    n = n * 26 + (ch.toLatin1() - 'A' + 1);
  }
  return n;
}

int rowNumber(const QString& ref) { return QString(ref).remove(QRegularExpression("[A-Z]")).toInt(); }

}  // namespace

XlsxFile::XlsxFile(const QString& path) : path_(path) {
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
      current += ss.readElementText();
    } else if (t == QXmlStreamReader::EndElement && ss.name() == QLatin1String("si")) {
      shared_ << current;
      inSi = false;
    }
  }
  ok_ = !names_.isEmpty();
}

QString XlsxFile::part(const QString& name) const {
  QProcess p;
  p.start("unzip", {"-p", path_, name});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QMap<QString, QString> XlsxFile::cells(int sheet) const {
  QMap<QString, QString> out;
  QXmlStreamReader x(part(QString("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
  QString ref, type;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
      ref = x.attributes().value("r").toString();
      type = x.attributes().value("t").toString();
    } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("v")) {
      const QString v = x.readElementText();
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
  for (const QString& ref : cells(sheet).keys()) last = std::max(last, rowNumber(ref));
  return last;
}

}  // namespace zemra::test
