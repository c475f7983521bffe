// The printing layer: page ranges as a printer dialog takes them, the layout
// of plain text on sheets, printing into a PDF file, and handing text to a
// print command without a shell.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printing/page_list.h"
#include "platform/printing/print_command.h"
#include "platform/printing/text_printer.h"

using namespace zemra::printing;

namespace {

// Gives back an empty array when the file cannot be opened, so a missing PDF reads as zero pages
// and an empty media box, and the checks fail instead of the test stopping.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Page objects of a PDF file ("/Type /Page", not the "/Type /Pages" tree).
int pdfPageCount(const QByteArray& pdf) {
  // The lookahead rejects a name that goes on with a word character, so the "/Type /Pages" tree
  // node is not counted, while "/Type/Page" without a blank still is.
  static const QRegularExpression page(R"(/Type\s*/Page(?![s\w]))");
  int n = 0;
  // Latin-1 maps each byte to one character, so binary stream bytes cannot break the conversion;
  // every match is one page object.
  for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) ++n;
  return n;
}

// Width and height of the first page's media box, in points.
QSizeF pdfMediaBox(const QByteArray& pdf) {
  // Only a box whose origin is 0 0 matches; the two captures are its width and height in points.
  static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  const auto m = box.match(QString::fromLatin1(pdf));
  // With no media box the size is 0 by 0, which fails the later EXPECT_NEAR checks.
  if (!m.hasMatch()) return {};
  return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// A set output file sends the print into a PDF file; the printer test below leaves it empty and
// names a printer instead.
PageSetup pdfSetup(const QString& file) {
  PageSetup s;
  s.outputFile = file;
  s.paper = QPageSize::A4;
  s.orientation = QPageLayout::Portrait;
  // At 72 points an inch these are half-inch margins on three sides and 0.3 inch at the bottom.
  s.marginsPt = QMarginsF(36, 36, 36, 21.6);
  // The TypeWriter hint lets font matching fall back to some fixed-width font where Courier New is
  // not installed.
  QFont f("Courier New");
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(9.75);
  s.font = f;
  return s;
}

QString lines(int n, const QString& stem) {
  QString t;
  for (int i = 1; i <= n; ++i) t += QStringLiteral("%1 line %2\r\n").arg(stem).arg(i);
  return t;
}

}  // namespace

TEST(PageListTest, RangesAsTypedAndMalformedOnes) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {"2-4", true, {{2, 4}}},
      {"1,3", true, {{1, 1}, {3, 3}}},
      {" 2 - 4 , 6 ", true, {{2, 4}, {6, 6}}},
      {"3", true, {{3, 3}}},
      {"4-4", true, {{4, 4}}},
      {"", false, {}},
      {"0-2", false, {}},
      {"5-3", false, {}},
      {"a", false, {}},
      {"2-", false, {}},
      {"-2", false, {}},
      {"1-2-3", false, {}},
      {"1,,2", false, {}},
      {"1.5", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parsePageList(c.text);
    // A malformed list must come back as a PrintError, never as a partial PageList.
    ASSERT_EQ(std::holds_alternative<PageList>(r), c.ok);
    if (!c.ok) {
      EXPECT_EQ(std::get<PrintError>(r).number, kInvalidArgument);
      continue;
    }
    // Ranges keep the order they were typed in, and a single page n is the range n to n.
    const PageList& list = std::get<PageList>(r);
    ASSERT_EQ(list.size(), c.ranges.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].first, c.ranges[i].first);
      EXPECT_EQ(list[i].last, c.ranges[i].second);
    }
  }
}

// Traced with width 3 and two lines a sheet: "ab" fits, and "cdefg" wraps to "cde" and "fg", which
// spills onto a second sheet. The empty page still takes an empty sheet, "\r\n" is one empty line,
// and "last" without a line end wraps to "las" and "t". A final CR LF adds no empty line, and each
// page starts a new sheet.
TEST(TextLayoutTest, PagesStartSheetsLongLinesAndPagesContinue) {
  // Three characters a line, two lines a sheet.
  const auto sheets = layoutSheets({"ab\r\ncdefg\r\n", "", "x\r\n", "\r\n", "last"}, 3, 2);
  const std::vector<QStringList> expected = {
      {"ab", "cde"}, {"fg"}, {}, {"x"}, {""}, {"las", "t"}};
  EXPECT_EQ(sheets, expected);
}

TEST(TextPrinterTest, PrintsSheetsIntoPdf) {
  QTemporaryDir dir;
  const QString out = dir.filePath("report.pdf");
  // Page 2 is too long for one A4 sheet and continues on a second one.
  const QStringList pages = {lines(10, "first"), lines(100, "second"), lines(3, "third")};

  // No error means success; 10, 100 and 3 lines giving four sheets means only the second page runs
  // over onto a second sheet.
  ASSERT_FALSE(TextPrinter::print(pages, pdfSetup(out)).has_value());
  EXPECT_EQ(pdfPageCount(readAll(out)), 4);
  const QSizeF a4 = pdfMediaBox(readAll(out));
  // A4 is 595 by 842 points; the tolerance of 1 allows for rounding in the written box.
  EXPECT_NEAR(a4.width(), 595, 1);
  EXPECT_NEAR(a4.height(), 842, 1);

  // Removing the earlier file keeps its pages from passing the next check.
  QFile::remove(out);
  // The range counts printed sheets, not text pages: sheets 2 and 3 are both halves of the second
  // page, so the file has two pages.
  ASSERT_FALSE(TextPrinter::print(pages, pdfSetup(out), PageList{{2, 3}}).has_value());
  EXPECT_EQ(pdfPageCount(readAll(out)), 2);

  PageSetup wide = pdfSetup(out);
  wide.paper = QPageSize::A3;
  wide.orientation = QPageLayout::Landscape;
  QFile::remove(out);
  // Landscape swaps A3's sides, so the width is 1191 points and the height 842.
  ASSERT_FALSE(TextPrinter::print({lines(5, "x")}, wide).has_value());
  const QSizeF a3 = pdfMediaBox(readAll(out));
  EXPECT_NEAR(a3.width(), 1191, 1);
  EXPECT_NEAR(a3.height(), 842, 1);
}

TEST(TextPrinterTest, NothingPrintedWhenTheRangeMissesOrThePrinterIsUnknown) {
  QTemporaryDir dir;
  const QString out = dir.filePath("report.pdf");
  // The range lies past both sheets, so nothing is printed and no file is created.
  auto e = TextPrinter::print({"one\r\n", "two\r\n"}, pdfSetup(out), PageList{{5, 7}});
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->number, kInvalidArgument);
  EXPECT_FALSE(QFileInfo::exists(out));

  // An empty output file sends the print to the named printer; an unknown name must give
  // kPrinterError, with the name in the description.
  PageSetup onPrinter = pdfSetup({});
  onPrinter.printerName = "no-such-printer-here";
  e = TextPrinter::print({"one\r\n"}, onPrinter);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->number, kPrinterError);
  EXPECT_TRUE(e->description.contains("no-such-printer-here"));
}

class PrintCommandTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp stops the test before any script is written into a directory that does not
  // exist.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // A print command that keeps a copy of the file it was given and its arguments.
  QString recorder(const QString& name = "record.sh", int exitStatus = 0) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script appends each argument to args.txt, copies the last argument (the print file) to
    // received.prn, writes to standard error and exits with the given status.
    f.write(QStringLiteral("#!/bin/sh\n"
                           "here=$(dirname \"$0\")\n"
                           "for a in \"$@\"; do last=\"$a\"; printf '%s\\n' \"$a\" >> \"$here/args.txt\"; done\n"
                           "cp \"$last\" \"$here/received.prn\"\n"
                           "echo 'printer on fire' >&2\n"
                           "exit %1\n")
                .arg(exitStatus)
                .toUtf8());
    f.close();
    // Owner execute permission is needed so the script runs as a program of its own.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  QStringList args() const {
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds exactly one
    // entry for each argument.
    return QString::fromUtf8(readAll(dir_.filePath("args.txt"))).split('\n', Qt::SkipEmptyParts);
  }
  QTemporaryDir dir_;
};

TEST_F(PrintCommandTest, GivesTheTextToTheCommandAndRemovesItsFileAfterwards) {
  // The space in the file name makes the command line quote the program path.
  const QString script = recorder("my printer.sh");
  // Shell syntax inside the text: if a shell ran, touch would create "pwned" in the current
  // directory.
  const QByteArray text("page one\r\n\f\r\n$(touch pwned) `id` ; rm -rf x\r\n");
  int waits = 0;
  // The quoted path stays one element, and the rest splits on blanks into separate arguments.
  const PrintCommand command("\"" + script + "\" -d office");
  EXPECT_EQ(command.program(), (QStringList{script, "-d", "office"}));
  ASSERT_FALSE(command.print(text, [&] { ++waits; }).has_value());

  // The bytes arrive unchanged, CR LF and form feed included.
  EXPECT_EQ(readAll(dir_.filePath("received.prn")), text);
  const QStringList given = args();
  // The print file is given as the last argument, after the command line's own ones.
  ASSERT_EQ(given.size(), 3);
  EXPECT_EQ(given.mid(0, 2), (QStringList{"-d", "office"}));
  EXPECT_FALSE(QFileInfo::exists(given[2])) << "the print file is left behind";
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("pwned")));
}

// A non-zero exit status is a printer error; a program that cannot be started and an empty command
// line are both kFileNotFound.
TEST_F(PrintCommandTest, FailuresAreReported) {
  struct Case {
    QString commandLine;
    int number;
    const char* says;
  } cases[] = {
      {recorder("failing.sh", 3), kPrinterError, "exit status 3"},
      {dir_.filePath("missing-command"), kFileNotFound, "could not be started"},
      {"", kFileNotFound, "No print command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine.toStdString());
    const auto e = PrintCommand(c.commandLine).print("text\r\n");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, c.number);
    EXPECT_TRUE(e->description.contains(c.says)) << e->description.toStdString();
  }
  // The command's standard error is carried into the description.
  const auto e = PrintCommand(recorder("failing2.sh", 1)).print("text\r\n");
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->description.contains("printer on fire"));
}
