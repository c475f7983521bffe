// Report workbooks: what is built in memory comes back from the written .xlsx
// (sheet order, values, merges, widths, page set-up), and the file takes the
// first free report name.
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

// Each sheet gets a bold header in A1 and two data rows copied from row 2, column 1.
TEST(Spreadsheet, SheetsAddedInFrontComeBackInTabOrderWithTheirCells) {
  QTemporaryDir dir;
  Workbook book;
  for (const char* name : {"BA1", "BA2", "BA3"}) {
    auto& s = book.addSheet(name);
    s.formatWholeSheet(10);
    s.setRowBold(1);
    s.setValue(1, 1, QString("Degree"));
    // The null QVariant leaves its cell empty, so row 3 reads back two values, and the string "-1"
    // is kept as text.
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
  // The default Sheet1, fourth in tab order, holds no cells.
  EXPECT_EQ(x.lastRow(3), 0);
  const QString xml = x.part("xl/worksheets/sheet1.xml");
  // formatWholeSheet's row height shows up as the sheet's defaultRowHeight attribute.
  EXPECT_TRUE(xml.contains("defaultRowHeight=\"24\"")) << xml.toStdString();
}

TEST(Spreadsheet, MergesWidthsAlignmentPageSetupAndBreaksAreWritten) {
  QTemporaryDir dir;
  Workbook book;
  auto& s = book.activeSheet();
  s.formatWholeSheet(11);
  s.setValue(1, 1, QString("BA1, A"));
  // Row 1, columns 1 to 6, written as A1:F1.
  s.merge(1, 1, 1, 6);
  s.setColumnWidth(3, 15);
  s.setColumnWidth(4, 40);
  s.setColumnAlign(4, HAlign::Left);
  // The break is stored with id 29, after row 29 and so above row 30.
  s.setPageBreakAbove(30);
  PageSetup p;
  p.printTitleRows = "$1:$1";
  p.landscape = true;
  p.topMargin = 0.9;
  p.zoom = 90;
  // reportHeader gives a centred header: the title in bold Arial 14, then a line break and the
  // address in regular Arial 10; every & is escaped as &amp; in the XML.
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

TEST(Spreadsheet, SavedUnderTheFirstFreeReportName) {
  QTemporaryDir dir;
  // A pre-existing CLASH001 makes CLASH002 the first free name; once that is saved, the next free
  // one is CLASH003.
  QFile(dir.filePath("CLASH001.xlsx")).open(QIODevice::WriteOnly);
  Workbook book;
  book.activeSheet().setValue(1, 1, QString("x"));
  const QString path = spreadsheet::reportPath(dir.path(), "CLASH");
  EXPECT_EQ(path, dir.filePath("CLASH002.xlsx"));
  book.save(path);
  EXPECT_TRUE(test::XlsxFile(path).ok());
  EXPECT_EQ(spreadsheet::reportPath(dir.path(), "CLASH"), dir.filePath("CLASH003.xlsx"));
}

TEST(Spreadsheet, FailuresAreReportedNotSwallowed) {
  QTemporaryDir dir;
  // A sheet name the format refuses.
  Workbook bad;
  // A slash is not allowed in a sheet name, so save throws and leaves no file behind.
  bad.addSheet("a/b");
  EXPECT_THROW(bad.save(dir.filePath("bad.xlsx")), WriteFailure);
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.xlsx")));
  // A page header longer than the format holds is an error, not a sheet
  // printed without its header.
  Workbook longHeader;
  PageSetup page;
  // A 300-character header is too long for the format.
  page.centerHeader = QString(300, 'x');
  longHeader.activeSheet().setPageSetup(page);
  EXPECT_THROW(longHeader.save(dir.filePath("long.xlsx")), WriteFailure);
  EXPECT_FALSE(QFile::exists(dir.filePath("long.xlsx")));
}

}  // namespace
