// Report workbooks: what is built in memory comes back from the written .xlsx
// (sheet order, values, merges, widths, page set-up), the file takes the first
// free report name, and the viewer gets the file as its last argument.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/spreadsheet/workbook.h"
#include "support/xlsx_reader.h"

using namespace zemra;
using spreadsheet::HAlign;
using spreadsheet::PageSetup;
using spreadsheet::Workbook;
using spreadsheet::WriteFailure;

namespace {

// A viewer that writes its arguments into a file.
QString recordingViewer(const QTemporaryDir& dir, const QString& record, int status = 0) {
  const QString script = dir.filePath("viewer.sh");
  QFile f(script);
  f.open(QIODevice::WriteOnly);
  f.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\nexit %2\n").arg(record).arg(status).toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

TEST(Spreadsheet, SheetsAddedInFrontComeBackInTabOrderWithTheirCells) {
  QTemporaryDir dir;
  Workbook book;
  for (const char* name : {"BA1", "BA2", "BA3"}) {
    auto& s = book.addSheet(name);
    s.formatWholeSheet(10);
    s.setRowBold(1);
    s.setValue(1, 1, QString("Degree"));
    s.copyRows(2, 1, {{QString(name), 12, QString("-1")}, {QString(name), 3.5, QVariant()}});
  }
  const QString path = dir.filePath("book.xlsx");
  book.save(path);
  test::XlsxFile x(path);
  ASSERT_TRUE(x.ok());
  // Each new sheet goes in front of the active one: the last added comes first.
  EXPECT_EQ(x.sheetNames(), QStringList({"BA3", "BA2", "BA1", "Sheet1"}));
  EXPECT_EQ(x.row(0, 1), QStringList({"Degree"}));
  EXPECT_EQ(x.row(0, 2), QStringList({"BA3", "12", "-1"}));
  EXPECT_EQ(x.row(0, 3), QStringList({"BA3", "3.5"}));
  EXPECT_EQ(x.lastRow(3), 0);
  const QString xml = x.part("xl/worksheets/sheet1.xml");
  EXPECT_TRUE(xml.contains("defaultRowHeight=\"24\"")) << xml.toStdString();
}

TEST(Spreadsheet, MergesWidthsAlignmentPageSetupAndBreaksAreWritten) {
  QTemporaryDir dir;
  Workbook book;
  auto& s = book.activeSheet();
  s.formatWholeSheet(11);
  s.setValue(1, 1, QString("BA1, A"));
  s.merge(1, 1, 1, 6);
  s.setColumnWidth(3, 15);
  s.setColumnWidth(4, 40);
  s.setColumnAlign(4, HAlign::Left);
  s.setPageBreakAbove(30);
  PageSetup p;
  p.printTitleRows = "$1:$1";
  p.landscape = true;
  p.topMargin = 0.9;
  p.zoom = 90;
  p.centerHeader = spreadsheet::reportHeader("Inst Title", "Inst Address", "CIE List - I SEM, BA");
  p.centerFooter = "&P of &N";
  s.setPageSetup(p);
  const QString path = dir.filePath("book.xlsx");
  book.save(path);
  test::XlsxFile x(path);
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.row(0, 1), QStringList({"BA1, A"}));
  const QString xml = x.part("xl/worksheets/sheet1.xml");
  EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:F1\"/>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("min=\"3\" max=\"3\" width=\"15.")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("orientation=\"landscape\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("paperSize=\"9\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("scale=\"90\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("top=\"0.9\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("horizontalCentered=\"1\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("gridLines=\"1\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<brk id=\"29\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("&amp;C&amp;\"Arial,Bold\"&amp;14Inst Title&amp;\"Arial,Regular\"&amp;10\nInst Address"))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains("<oddFooter>&amp;C&amp;P of &amp;N</oddFooter>")) << xml.toStdString();
  // Row 1 repeats on every printed page.
  EXPECT_TRUE(x.part("xl/workbook.xml").contains("Sheet1!$1:$1"));
}

TEST(Spreadsheet, SavedUnderTheFirstFreeReportNameAndHandedToTheViewer) {
  QTemporaryDir dir;
  QFile(dir.filePath("CLASH001.xlsx")).open(QIODevice::WriteOnly);
  const QString record = dir.filePath("viewer.txt");
  Workbook book;
  book.activeSheet().setValue(1, 1, QString("x"));
  const QString path =
      spreadsheet::saveAndShow(book, dir.path(), "CLASH", recordingViewer(dir, record) + " --calc");
  EXPECT_EQ(path, dir.filePath("CLASH002.xlsx"));
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "--calc\n" + path + "\n");
  EXPECT_TRUE(test::XlsxFile(path).ok());
}

TEST(Spreadsheet, FailuresAreReportedNotSwallowed) {
  QTemporaryDir dir;
  Workbook book;
  // A viewer that fails, one that cannot start, and a sheet name the format refuses.
  EXPECT_THROW(spreadsheet::saveAndShow(book, dir.path(), "R", recordingViewer(dir, dir.filePath("r"), 3)),
               WriteFailure);
  EXPECT_THROW(spreadsheet::saveAndShow(book, dir.path(), "R", dir.filePath("no-such-viewer")), WriteFailure);
  Workbook bad;
  bad.addSheet("a/b");
  EXPECT_THROW(bad.save(dir.filePath("bad.xlsx")), WriteFailure);
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.xlsx")));
  // A page header longer than the format holds is an error, not a sheet
  // printed without its header.
  Workbook longHeader;
  PageSetup page;
  page.centerHeader = QString(300, 'x');
  longHeader.activeSheet().setPageSetup(page);
  EXPECT_THROW(longHeader.save(dir.filePath("long.xlsx")), WriteFailure);
  EXPECT_FALSE(QFile::exists(dir.filePath("long.xlsx")));
  // No viewer configured: the file is only saved.
  EXPECT_EQ(spreadsheet::saveAndShow(book, dir.path(), "Q", ""), dir.filePath("Q001.xlsx"));
}

}  // namespace
