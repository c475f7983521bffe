#pragma once
// Reads back an .xlsx file written by the program (via unzip): sheet names in
// tab order, cell values by reference ("A1") and each part's raw XML; and
// what LibreOffice shows of it.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zemra::test {

class XlsxFile {
 public:
  explicit XlsxFile(const QString& path);
  bool ok() const { return ok_; }
  QStringList sheetNames() const { return names_; }
  // Values of a sheet (by tab position from 0) keyed by cell reference.
  QMap<QString, QString> cells(int sheet) const;
  // The XML of a part of the package ("xl/worksheets/sheet1.xml").
  QString part(const QString& name) const;
  // Row r (from 1) of a sheet as texts from column A to the last filled one.
  QStringList row(int sheet, int r) const;
  int lastRow(int sheet) const;

  // What a spreadsheet program shows: a merged range shows the value of its
  // top-left cell over the whole range (its other cells are hidden), so every
  // cell of the range reads that value here.
  QString shown(int sheet, const QString& ref) const;
  // Row r as shown, from column A to the last column any cell or merged range
  // of the row reaches.
  QStringList shownRow(int sheet, int r) const;
  // The merged ranges of a sheet ("A1:A2").
  QStringList merges(int sheet) const;

 private:
  QString path_;
  bool ok_ = false;
  QStringList names_;
  QStringList shared_;
};

// Runs a program with a time limit; returns its standard output, or a null
// string when it did not finish or failed (the reason goes to `why`).
QString runTool(const QString& program, const QStringList& args, int seconds, QString& why);
// Converts a file with LibreOffice (headless, with a profile of its own, so
// that a LibreOffice the user runs is not touched) into `outDir`; `target` is
// LibreOffice's --convert-to argument. False when it failed (reason in `why`).
bool convertWithLibreOffice(const QString& file, const QString& target, const QString& outDir, QString& why);
// What LibreOffice shows of a sheet of a workbook: LibreOffice saves every
// sheet as CSV text with the cells' contents as shown; the sheet's rows, each
// as its cells' texts. Empty when LibreOffice failed (reason in `why`).
QList<QStringList> libreOfficeSheet(const QString& workbook, const QString& sheet, QString& why);

}  // namespace zemra::test
