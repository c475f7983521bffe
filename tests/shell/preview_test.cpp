// The report preview: pages at every form feed, stepping and choosing pages,
// the font-size bounds, saving what is shown, Esc; and its print panel:
// spooling, the print command given the whole report, the current page or a
// range, and Qt's printer writing a PDF file, each range as one table.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/preview.h"
#include "shell/preview_window.h"
#include "shell/print_panel.h"
#include "shell/session.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Returns empty bytes when the file cannot be opened, so a file that was never written compares as
// empty instead of failing; runs() relies on this to count zero runs when runs.txt is absent.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on; the
// file is truncated on open and closed when f leaves scope.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Page objects of a PDF file ("/Type /Page", not the "/Type /Pages" tree).
int pdfPageCount(const QByteArray& pdf) {
  // The lookahead rejects any word character after "/Page", so "/Type /Pages" and longer names do
  // not count, while "/Type/Page/Parent" or "/Type /Page >>" do.
  static const QRegularExpression page(R"(/Type\s*/Page(?![s\w]))");
  int n = 0;
  // Latin-1 turns each byte into one character, so the binary streams of the file cannot break the
  // conversion; every match in the whole file is counted.
  for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) ++n;
  return n;
}

// Width and height of the first page's media box, in points.
QSizeF pdfMediaBox(const QByteArray& pdf) {
  // The box must start at 0 0; the two captures are width and height, and only the first match in
  // the file is used.
  static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  const auto m = box.match(QString::fromLatin1(pdf));
  // With no media box the result is an invalid size, so the later EXPECT_NEAR checks fail.
  if (!m.hasMatch()) return {};
  return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// The text of report page k as the writers lay it out: its lines, the last
// one ending in the form feed; every page after the first begins with the
// rest of that line (its line end).
QByteArray pageLines(int k) {
  return QStringLiteral("Page %1 line 1\r\nPage %1 line 2").arg(k).toLatin1();
}

}  // namespace

class PreviewTest : public ::testing::Test {
 protected:
  // Each test starts from an empty session whose program folder is the temporary directory, so
  // install settings and reports are read from there, and with no queued dialog answers or
  // recorded dialogs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    shell::session().reset();
    shell::session().setProgramFolder(dir_.path());
    Dialogs::reset();
  }
  void TearDown() override {
    // Closes a preview a test left open so the next test starts without one; processing events
    // lets the close finish before the folder is cleared.
    if (shell::PreviewWindow* w = shell::PreviewWindow::current()) w->done(0);
    QCoreApplication::processEvents();
    shell::session().setProgramFolder(QString());
    Dialogs::reset();
  }
  // Writes the report and opens the preview on it.
  shell::PreviewWindow* open(const QByteArray& report) {
    // The report is always REPORT.Prn in the temporary folder and is overwritten, so each open()
    // inside a loop previews the newest bytes.
    report_ = dir_.filePath("REPORT.Prn");
    writeAll(report_, report);
    shell::showPreview(report_);
    // The window is taken from current(), which is null when showPreview opened nothing; callers
    // assert on that.
    return shell::PreviewWindow::current();
  }
  // Controls are found by object name; button() triggers the found action without a null check, so
  // a wrong key crashes the test rather than failing it.
  static QComboBox* pageList(QWidget* w) { return w->findChild<QComboBox*>("CMB(2)"); }
  static QPlainTextEdit* display(QWidget* w) { return w->findChild<QPlainTextEdit*>("RTB"); }
  static void button(QWidget* w, const char* key) { w->findChild<QAction*>(key)->trigger(); }
  static QStringList entries(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  }
  // The report's text as the display holds it.
  static QString shown(const QByteArray& bytes) {
    // Each byte stays one character and every CRLF becomes LF, as the plain text display holds
    // lines; form feeds remain in the text.
    return QString::fromLatin1(bytes).replace("\r\n", "\n");
  }

  QTemporaryDir dir_;
  QString report_;
};

TEST_F(PreviewTest, PagesEndAtEveryFormFeed) {
  // A page is the text up to, not including, a form feed; whatever follows the last form feed is
  // one more page even if it is only "\r\n", so "p1\f\r\np2\f\r\n" gives three pages and two form
  // feeds in a row give an empty page.
  struct Case {
    const char* what;
    QByteArray report;
    std::vector<QByteArray> pages;
  } cases[] = {
      {"no form feed: one page", "a\r\nb\r\n", {"a\r\nb\r\n"}},
      {"form feed ending each page's last line", "p1\f\r\np2\f\r\n", {"p1", "\r\np2", "\r\n"}},
      {"two form feeds in a row", "a\f\fb", {"a", "", "b"}},
      {"form feed inside a line", "ab\fcd\r\n", {"ab", "cd\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::PreviewWindow* w = open(c.report);
    ASSERT_NE(w, nullptr);
    // The page list always begins with "All", followed by one numbered entry per page.
    QStringList expected{"All"};
    for (size_t i = 0; i < c.pages.size(); ++i) expected << QString::number(i + 1);
    EXPECT_EQ(entries(pageList(w)), expected);
    EXPECT_EQ(pageList(w)->currentText(), "All");
    // "All" shows the whole report, form feeds included.
    EXPECT_EQ(display(w)->toPlainText(), shown(c.report));
    for (size_t i = 0; i < c.pages.size(); ++i) {
      pageList(w)->setCurrentIndex(int(i) + 1);
      EXPECT_EQ(display(w)->toPlainText(), shown(c.pages[i])) << i + 1;
    }
    // Closing the window clears the report path the session holds, which the next line checks.
    w->done(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell::reportFilePath(), "");
  }
}

TEST_F(PreviewTest, StepsThroughPagesAndKeepsLongLinesWhole) {
  const QString wide = QString(300, 'x');
  shell::PreviewWindow* w = open("one\f\r\ntwo " + wide.toLatin1() + "\f\r\nthree");
  ASSERT_NE(w, nullptr);
  // The display uses no wrapping and a fixed-width family, so report columns stay aligned.
  EXPECT_EQ(w->windowTitle(), "Preview . . .");
  EXPECT_EQ(display(w)->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(display(w)->font().family(), "Courier New");

  // "prev" does nothing on "All", while "next" from "All" goes to page 1.
  button(w, "prev");  // on "All": nothing
  EXPECT_EQ(pageList(w)->currentText(), "All");
  button(w, "next");  // from "All": page 1
  EXPECT_EQ(display(w)->toPlainText(), "one");
  button(w, "next");
  EXPECT_EQ(display(w)->toPlainText(), "\ntwo " + wide);
  // Two lines: the empty one left by the line end after the form feed, then "two " plus 300 x's,
  // which NoWrap keeps on one line.
  EXPECT_EQ(display(w)->document()->lineCount(), 2);  // the long line stays one line
  button(w, "next");
  button(w, "next");  // on the last page: nothing
  EXPECT_EQ(pageList(w)->currentText(), "3");
  EXPECT_EQ(display(w)->toPlainText(), "\nthree");
  // Index 1 is page 1; "prev" from there returns to "All" instead of staying.
  pageList(w)->setCurrentIndex(1);
  button(w, "prev");  // from page 1: the whole report again
  EXPECT_EQ(pageList(w)->currentText(), "All");
  EXPECT_EQ(display(w)->toPlainText(), "one\f\ntwo " + wide + "\f\nthree");
}

TEST_F(PreviewTest, FontStepsOnePointWithinBounds) {
  shell::PreviewWindow* w = open("text\r\n");
  ASSERT_NE(w, nullptr);
  auto size = [&] { return display(w)->font().pointSizeF(); };
  // Each "fontsmaller" takes one point while the size is above 2: 9.75, 8.75, down to 2.75 and
  // then 1.75 after eight presses; the other four change nothing.
  EXPECT_DOUBLE_EQ(size(), 9.75);
  for (int i = 0; i < 12; ++i) button(w, "fontsmaller");
  EXPECT_DOUBLE_EQ(size(), 1.75);  // 2.75 still above 2, then it stays
  // Each "fontlarger" adds one point while the size is below 20: nineteen presses take 1.75 to
  // 20.75 and the last six change nothing, since the bound is checked before the step.
  for (int i = 0; i < 25; ++i) button(w, "fontlarger");
  EXPECT_DOUBLE_EQ(size(), 20.75);  // 19.75 still below 20, then it stays
  button(w, "fontsmaller");
  EXPECT_DOUBLE_EQ(size(), 19.75);
}

TEST_F(PreviewTest, SaveWritesWhatIsShown) {
  const QByteArray report = "p1 a\r\np1 b\f\r\np2\f\r\np3 x\r\np3 y\r\n";
  shell::PreviewWindow* w = open(report);
  ASSERT_NE(w, nullptr);
  auto* mnusave = w->findChild<QAction*>("mnusave");
  ASSERT_NE(mnusave, nullptr);
  EXPECT_EQ(mnusave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

  // The queued path answers the save dialog; saving "All" writes the report's own bytes, CRLF and
  // form feeds kept, not the display's LF text.
  const QString whole = dir_.filePath("whole.txt");
  Dialogs::queuePath(whole);
  button(w, "save");
  EXPECT_EQ(readAll(whole), report);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].kind, "saveFile");

  const QString third = dir_.filePath("third.txt");
  // Index 3 is page 3, so only its text is saved, starting with the line end left after the second
  // form feed.
  pageList(w)->setCurrentIndex(3);
  Dialogs::queuePath(third);
  mnusave->trigger();
  EXPECT_EQ(readAll(third), "\r\np3 x\r\np3 y\r\n");

  Dialogs::reset();
  // An empty path answers the dialog as cancelled: a message is shown after the save dialog, and
  // no third .txt file is written.
  Dialogs::queuePath("");
  button(w, "save");
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_EQ(Dialogs::shown()[1].text, "Select Save file name");
  EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Information);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*.txt"}), (QStringList{"third.txt", "whole.txt"}));
}

TEST_F(PreviewTest, MissingReportIsReportedAndTheWindowStays) {
  // A missing report gives a warning whose text starts with "53 ", and the window stays open with
  // only "All" listed.
  shell::showPreview(dir_.filePath("gone.Prn"));
  shell::PreviewWindow* w = shell::PreviewWindow::current();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("53 ")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(entries(pageList(w)), QStringList{"All"});
}

TEST_F(PreviewTest, EscClosesThePanelFirstThenThePreview) {
  shell::PreviewWindow* w = open("a\f\r\nb\r\n");
  ASSERT_NE(w, nullptr);
  // The QPointer becomes null if the window is deleted, so the checks below can tell a closed
  // window from a deleted one.
  QPointer<shell::PreviewWindow> alive(w);
  shell::PrintPanel* panel = w->printPanel();
  EXPECT_FALSE(panel->isVisible());
  // The print panel stays hidden and disabled until "print" is triggered.
  EXPECT_FALSE(panel->isEnabled());
  EXPECT_EQ(panel->paper->currentText(), "A4");
  EXPECT_EQ(panel->orientation->currentText(), "Portrait");

  button(w, "print");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->dos->isChecked());
  EXPECT_TRUE(panel->rangeAll->isChecked());
  // No printer is chosen at first, so the list index is -1.
  EXPECT_EQ(panel->printers->currentIndex(), -1);
  // Typing into the range box checks the page range button by itself.
  QTest::keyClicks(panel->pagesText, "2");  // typing a range chooses "&Pages : "
  EXPECT_TRUE(panel->rangePages->isChecked());

  // The first Esc only hides and disables the panel; the preview and the session's report path
  // remain.
  QTest::keyClick(display(w), Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->isEnabled());
  ASSERT_TRUE(alive);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shell::reportFilePath(), report_);

  // The second Esc closes the preview, which may delete it or only hide it, so either is accepted;
  // the report path is cleared.
  QTest::keyClick(display(w), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(!alive || !alive->isVisible());
  EXPECT_EQ(shell::reportFilePath(), "");
}

// Printing a six-page report in every way the panel offers.
class PreviewPrintTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    // A print command that keeps a copy of the file it was given.
    recorder_ = dir_.filePath("record.sh");
    // The script copies its last argument to received.prn beside itself and appends "run" to
    // runs.txt, so the test sees both the text it was given and how often it ran.
    writeAll(recorder_,
             "#!/bin/sh\n"
             "here=$(dirname \"$0\")\n"
             "for a in \"$@\"; do last=\"$a\"; done\n"
             "cp \"$last\" \"$here/received.prn\"\n"
             "echo run >> \"$here/runs.txt\"\n");
    // Owner read, write and execute are set so the script can be run as the print command.
    QFile::setPermissions(recorder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pdf_ = dir_.filePath("printed.pdf");
    // The install settings name the script as the DOS print command and the PDF output file; they
    // are read from the program folder SetUp set.
    writeAll(dir_.filePath("ZemraInstall.ini"),
             ("[Printing]\r\nDosPrintCommand=" + recorder_ + "\r\nPdfOutputFile=" + pdf_ + "\r\n")
                 .toUtf8());
    shell::session().loadInstallSettings();
    for (int k = 1; k <= 6; ++k) report_bytes_ += (k > 1 ? "\f\r\n" : "") + pageLines(k);
    report_bytes_ += "\r\n";
  }
  // The text page k holds in the preview (1 to 6).
  QByteArray page(int k) const {
    QByteArray p = (k > 1 ? "\r\n" : "") + pageLines(k);
    return k == 6 ? p + "\r\n" : p;
  }
  // Counts the script's runs; 0 when runs.txt does not exist.
  int runs() const { return readAll(dir_.filePath("runs.txt")).count("run"); }

  QString recorder_, pdf_;
  QByteArray report_bytes_;
};

TEST_F(PreviewPrintTest, RangesInEveryMode) {
  const QByteArray ff = "\f\r\n";
  enum Mode { Dos, Windows };
  enum Range { All, Current, Pages };
  // DOS "All" sends the file unchanged even with page 2 shown; "current" with "All" shown prints
  // page 1; in DOS each printed page gets CRLF, and a range also a form feed; an end past page 6
  // stops at 6; a start after the end sends empty text yet runs; 0, a lone number or letters give
  // the errors listed.
  struct Case {
    const char* what;
    Mode mode;
    Range range;
    int shownPage;     // 0: "All" shown
    QString rangeText;
    QByteArray dosText;  // what the print command gets
    int pdfPages;        // sheets of the PDF
    QString error;       // "" when the print goes through
  } cases[] = {
      {"DOS all: the file unchanged", Dos, All, 2, "", report_bytes_, 0, ""},
      {"DOS current page while All is shown: page 1", Dos, Current, 0, "", page(1) + "\r\n", 0, ""},
      {"DOS current page 3", Dos, Current, 3, "", page(3) + "\r\n", 0, ""},
      {"DOS 2-4", Dos, Pages, 0, "2-4",
       page(2) + "\r\n" + ff + page(3) + "\r\n" + ff + page(4) + "\r\n" + ff, 0, ""},
      {"DOS 4-9 stops at the last page", Dos, Pages, 0, "4-9",
       page(4) + "\r\n" + ff + page(5) + "\r\n" + ff + page(6) + "\r\n" + ff, 0, ""},
      {"DOS 5-3: empty text, still printed", Dos, Pages, 0, "5-3", "", 0, ""},
      {"DOS 0-2", Dos, Pages, 0, "0-2", {}, 0, "Error Message  : Err No. 9  Subscript out of range"},
      {"DOS without a dash", Dos, Pages, 0, "3", {}, 0, "Error Message  : Err No. 9  Subscript out of range"},
      {"DOS letters", Dos, Pages, 0, "a-b", {}, 0, "Error Message  : Err No. 13  Type mismatch"},
      {"Windows all", Windows, All, 0, "", {}, 6, ""},
      {"Windows current page", Windows, Current, 3, "", {}, 1, ""},
      {"Windows 2-4", Windows, Pages, 0, "2-4", {}, 3, ""},
      {"Windows 1,3", Windows, Pages, 0, "1,3", {}, 2, ""},
      {"Windows 7-9 is beyond the report", Windows, Pages, 0, "7-9", {}, 0,
       "Error Message  : Err No. 9  The report has 6 page(s); none of them is in the range 7-9"},
  };
  // Removing the script's output and the PDF first keeps each case's checks to its own print.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs::reset();
    QFile::remove(dir_.filePath("received.prn"));
    QFile::remove(dir_.filePath("runs.txt"));
    QFile::remove(pdf_);
    shell::PreviewWindow* w = open(report_bytes_);
    ASSERT_NE(w, nullptr);
    shell::PrintPanel* panel = w->printPanel();
    // The page shown before the panel opens decides what "current" prints.
    pageList(w)->setCurrentIndex(c.shownPage);
    button(w, "print");
    (c.mode == Dos ? panel->dos : panel->windows)->setChecked(true);
    // Paper and orientation play no part in DOS printing.
    panel->paper->setCurrentText("A3");
    // A3 landscape is checked in the PDF as about 1191 by 842 points; the DOS text is the same
    // either way.
    panel->orientation->setCurrentText("Landscape");
    if (c.range == Current) panel->rangeCurrent->setChecked(true);
    if (c.range == Pages) {
      panel->pagesText->clear();
      QTest::keyClicks(panel->pagesText, c.rangeText);
    }
    QTest::mouseClick(panel->print, Qt::LeftButton);

    // A rejected range shows one message with no icon, keeps the panel open, and neither runs the
    // command nor writes a PDF.
    if (!c.error.isEmpty()) {
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.error});
      EXPECT_EQ(Dialogs::shown()[0].icon, Icon::None);
      EXPECT_TRUE(panel->isVisible()) << "the panel stays open for another try";
      EXPECT_EQ(runs(), 0);
      EXPECT_FALSE(QFile::exists(pdf_));
    } else {
      // A print that goes through shows no dialog and hides the panel; DOS runs the command once
      // and writes no PDF, Windows writes only the PDF.
      EXPECT_TRUE(Dialogs::shown().empty()) << Dialogs::shownTexts().join("|").toStdString();
      EXPECT_FALSE(panel->isVisible());
      if (c.mode == Dos) {
        EXPECT_EQ(runs(), 1);
        EXPECT_EQ(readAll(dir_.filePath("received.prn")), c.dosText);
        EXPECT_FALSE(QFile::exists(pdf_));
      } else {
        EXPECT_EQ(runs(), 0);
        EXPECT_EQ(pdfPageCount(readAll(pdf_)), c.pdfPages);
        const QSizeF a3Landscape = pdfMediaBox(readAll(pdf_));
        EXPECT_NEAR(a3Landscape.width(), 1191, 1);
        EXPECT_NEAR(a3Landscape.height(), 842, 1);
      }
    }
    // Each case closes its window so open() builds a new one on the rewritten report.
    w->done(0);
    QCoreApplication::processEvents();
  }
}

// Spooling writes the shown page exactly to the chosen file, without the CRLF a DOS print adds,
// and runs neither the command nor the printer.
TEST_F(PreviewPrintTest, SpoolWritesTheDisplayedTextOnly) {
  shell::PreviewWindow* w = open(report_bytes_);
  ASSERT_NE(w, nullptr);
  shell::PrintPanel* panel = w->printPanel();
  pageList(w)->setCurrentIndex(2);
  button(w, "print");
  panel->spool->setChecked(true);

  Dialogs::queuePath("");
  QTest::mouseClick(panel->print, Qt::LeftButton);
  // Cancelling the save dialog shows this message and leaves the panel open for another try.
  EXPECT_EQ(Dialogs::shownTexts().last(), "Select Save file name");
  EXPECT_TRUE(panel->isVisible());

  const QString spool = dir_.filePath("spool.prn");
  Dialogs::reset();
  Dialogs::queuePath(spool);
  QTest::mouseClick(panel->print, Qt::LeftButton);
  EXPECT_EQ(readAll(spool), page(2));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(runs(), 0);
  EXPECT_FALSE(QFile::exists(pdf_));
}
