// The theory marks-not-entered report from the Pending List window: the
// scripts it selects for each valuation, its 80-column layout with paging,
// the file name it takes, and the five-valuation form.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "freeze_fixture.h"
#include "marks_control/pending_window.h"
#include "shell/preview.h"
#include "shell/preview_window.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

QString blanks(int n) { return QString(n, ' '); }
const QString kRule(80, '=');

class TheoryReportTest : public test::MainWindowDbTest {
 protected:
  void SetUp() override {
    MainWindowDbTest::SetUp();
    if (IsSkipped()) return;
    shell::session().profile.instTitle = "Test Institute";
    win_ = dynamic_cast<marks_control::PendingListWindow*>(open("N33", "FRMPENDLIST"));
    ASSERT_NE(win_, nullptr);
    db_->exec("insert into college(fcollcode, fcollname, ftown) values ('V01','Alpha','Town'), ('V02','Beta',null);\n"
              "insert into masqp(fqpcode, fsubname) values ('Q1','Physics')");
  }
  void TearDown() override {
    if (auto* p = shell::PreviewWindow::current()) p->done(0);
    MainWindowDbTest::TearDown();
  }
  // faculty, from/to boxes at their defaults filled forward ("ZZZZZ").
  void setBoxes(const char* valNo, const char* totVal, bool qpWise, bool summary) {
    const std::pair<int, const char*> values[] = {{4, "SC"}, {0, "0"}, {1, "ZZZZZ"}, {2, "0"}, {3, "ZZZZZ"},
                                                  {5, "0"},  {6, "ZZZZZ"}, {7, valNo}, {8, totVal}};
    for (auto [i, v] : values) box(win_, i)->setText(v);
    get<QCheckBox>(win_, "chk(0)")->setChecked(qpWise);
    get<QCheckBox>(win_, "chk(1)")->setChecked(summary);
  }
  // Clicks Generate; returns the report's text ("" when none was written).
  QString generate() {
    QTest::mouseClick(get<QPushButton>(win_, "cmdupdate"), Qt::LeftButton);
    QFile f(win_->lastReportPath());
    const QString text = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    if (auto* p = shell::PreviewWindow::current()) p->done(0);
    return text;
  }
  QString rep(int n) const { return db_->programFolder() + QString("/REP%1.Prn").arg(n, 3, 10, QChar('0')); }
  // The detail lines of a report (those that start with a right-aligned serial).
  static QStringList details(const QString& report) {
    QStringList out;
    for (const QString& l : report.split("\r\n"))
      if (QRegularExpression("^ {0,3}\\d+  ").match(l).hasMatch()) out << l;
    return out;
  }
  static QString detail(int serial, const QString& code, const QString& name, const QString& packet,
                        const QString& slno = QString()) {
    QString l = QString("%1").arg(serial, 4) + "  " + QString("%1").arg(code, 4).right(4) + "  " +
                name.leftJustified(50, ' ', true) + "  " + QString("%1").arg(packet, 4).right(4);
    if (!slno.isNull()) l += "  " + QString("%1").arg(slno, 4);
    return l;
  }
  // Valuation 1 and 2 of three scripts of Q1 (faculty SC), one of faculty AR.
  void seedValuations() {
    db_->exec(
        "insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
        " ('SC','V01','Q1','P1','1','1',40), ('SC','V01','Q1','P1','2','1',41), ('SC','V01','Q1','P2','1','1',50),"
        " ('SC','V02','Q1','P1','1','2',30), ('SC','V02','Q1','P1','2','2',null),"
        " ('AR','V01','Q1','P1','1','1',40)");
  }

  marks_control::PendingListWindow* win_ = nullptr;
};

TEST_F(TheoryReportTest, FirstValuationDetailedByQuestionPaperInTheFullLayout) {
  db_->exec("insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
            " ('SC','V01','Q1','P1','1','1',null), ('SC','V01','Q1','P1','2','1',-3), ('SC','V01','Q1','P1','3','1',40),"
            " ('SC','V02','Q1','P2','1','1',-1), ('AR','V01','Q1','P9','1','1',null)");
  setBoxes("1", "", true, false);
  const QString report = generate();
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  EXPECT_EQ(win_->lastReportPath(), rep(1));
  const QString heading8 = QString("Sl.   Coll  College").leftJustified(64) + "Pkt  " + " Sl. No.";
  const QStringList expected = {
      blanks(33) + "Test Institute",
      blanks(34) + "Faculty : SC",
      blanks(14) + "Marks not entered report (Valuation - 1)  - Detailed ",
      blanks(28) + "Center Range : 0 - ZZZZZ",
      blanks(30) + "Q.P Range : 0 - ZZZZZ",
      blanks(28) + "Packet Range : 0 - ZZZZZ",
      kRule,
      heading8,
      QString("No.   Code").leftJustified(64) + "No.   ",
      kRule,
      "Q.P. code : Q1 - Physics",
      QString(24, '~'),
      detail(1, "V01", "Alpha, Town", "P1", "1"),
      detail(2, "V01", "Alpha, Town", "P1", "2"),
      detail(3, "V02", "", "P2", "1"),
      kRule,
      "End of Report",
      QString(13, '~') + "\f",
      ""};
  EXPECT_EQ(report.split("\r\n"), expected) << report.toStdString();
  EXPECT_EQ(heading8.size(), 77);
}

TEST_F(TheoryReportTest, LaterValuationsCompareWithTheOneBeforeByScriptOrByPacket) {
  seedValuations();
  // Detailed: script P1/1 has its valuation-2 marks; P1/2 is listed under its
  // valuation-2 centre, P2/1 (not given out) under its valuation-1 centre.
  setBoxes("2", "3", true, false);
  EXPECT_EQ(details(generate()), QStringList({detail(1, "V01", "Alpha, Town", "P2", "1"),
                                              detail(2, "V02", "", "P1", "2")}));
  // Summary: one script of P1 with marks takes the whole packet out.
  setBoxes("2", "3", true, true);
  EXPECT_EQ(details(generate()), QStringList({detail(1, "V01", "Alpha, Town", "P2")}));
  // Centre-wise: grouped by centre, the QP code and subject in the line.
  setBoxes("2", "3", false, false);
  const QString report = generate();
  EXPECT_TRUE(report.contains("\r\n Center : V01 - Alpha, Town\r\n" + QString(27, '~') + "\r\n"));
  EXPECT_TRUE(report.contains("\r\n\r\n Center : V02 - \r\n"));
  EXPECT_EQ(details(report), QStringList({detail(1, "Q1", "Physics", "P2", "1"), detail(2, "Q1", "Physics", "P1", "2")}));
  EXPECT_TRUE(report.contains(QString("Sl.   Q.P   Subject").leftJustified(64) + "Pkt   Sl. No.\r\n"));
  EXPECT_EQ(win_->lastReportPath(), rep(3));
}

TEST_F(TheoryReportTest, TheValuationAfterTheLastReportsDeviatedScriptsOnly) {
  seedValuations();
  db_->exec("insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
            " ('SC','V01','Q1','P2','1','2',20);\n"
            "insert into tabsummary(fqpcode, fpacket, fslno, fdeviation) values ('Q1','P2','1','T'), ('Q1','P1','1','F')");
  struct Case {
    const char *valNo, *totVal;
    QStringList lines;
  };
  const Case cases[] = {
      {"3", "2", {detail(1, "V01", "Alpha, Town", "P2", "1")}},
      {"3", "3", {detail(1, "V01", "Alpha, Town", "P2", "1"), detail(2, "V02", "", "P1", "1")}},
  };
  for (const Case& c : cases) {
    setBoxes(c.valNo, c.totVal, true, false);
    EXPECT_EQ(details(generate()), c.lines) << c.totVal;
  }
}

TEST_F(TheoryReportTest, TakesTheFirstFreeNameAndWritesNothingWithoutRows) {
  for (int n : {1, 3}) QFile(rep(n)).open(QIODevice::WriteOnly);
  setBoxes("1", "", true, false);
  EXPECT_EQ(generate(), "");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No records found for the given range"});
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_TRUE(box(win_, 4)->hasFocus());
  EXPECT_FALSE(QFile::exists(rep(2)));
  Dialogs::reset();
  db_->exec("insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
            " ('SC','V01','Q1','P1','1','1',null)");
  EXPECT_NE(generate(), "");
  EXPECT_EQ(win_->lastReportPath(), rep(2));
  // A missing table stops the run with the error layout.
  Dialogs::reset();
  db_->exec("drop table masqp");
  generate();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("Error Message  : Err No. 1146  ")) << Dialogs::shown()[0].text.toStdString();
  // With every name up to REP999.Prn taken the run stops with an error.
  Dialogs::reset();
  for (int n = 1; n <= 999; ++n) QFile(rep(n)).open(QIODevice::WriteOnly | QIODevice::Append);
  EXPECT_EQ(generate(), "");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text,
            "Error Message  : Err No. 67  Too many files (REP001.Prn to REP999.Prn all exist)");
}

TEST_F(TheoryReportTest, PagesBreakAfterFiftyCountedLinesWithoutRepeatingTheGroup) {
  QStringList values;
  for (int i = 1; i <= 60; ++i) values << QString("('SC','V01','Q1','P1','%1','1',null)").arg(i, 3, 10, QChar('0'));
  db_->exec("insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values " +
            values.join(","));
  // A long name is cut to 50 characters, a long QP code to its last four.
  db_->exec("insert into masqp(fqpcode, fsubname) values ('Q22222', '" + QString(60, 'N') + "');\n"
            "insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
            " ('SC','V09','Q22222','P1','1','1',null)");
  setBoxes("1", "", false, false);
  const QString report = generate();
  const QStringList pages = report.split("\f");
  ASSERT_EQ(pages.size(), 3);  // two pages and what follows the last form feed
  EXPECT_TRUE(pages[0].endsWith(kRule));
  const QStringList first = details(pages[0]);
  ASSERT_EQ(first.size(), 48);
  EXPECT_TRUE(first.last().startsWith("  48  "));
  EXPECT_EQ(pages[1].count(" Center : V01"), 0);
  EXPECT_TRUE(pages[1].startsWith("\r\n" + blanks(33) + "Test Institute\r\n"));
  const QStringList second = details(pages[1]);
  EXPECT_TRUE(second.first().startsWith("  49  "));
  EXPECT_EQ(second.last(), detail(61, "2222", QString(50, 'N'), "P1", "1"));
  EXPECT_TRUE(pages[1].contains(" Center : V09 - \r\n"));
  EXPECT_TRUE(pages[1].endsWith(kRule + "\r\nEnd of Report\r\n" + QString(13, '~')));
}

TEST_F(TheoryReportTest, FiveValuationFormGathersTheValuationsSideBySide) {
  db_->exec(
      "insert into tabdetl(ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno, ftotmarks) values"
      // script 1: valuations 1-3 entered, 4 missing; script 2: 1-2 entered; script 3: valuation 1 is -2
      " ('SC','V01','Q1','P1','1','1',40), ('SC','V01','Q1','P1','1','2',41), ('SC','V02','Q1','P1','1','3',42),"
      " ('SC','V01','Q1','P1','2','1',40), ('SC','V01','Q1','P1','2','2',44),"
      " ('SC','V01','Q1','P1','3','1',-2), ('SC','V01','Q1','P1','4','1',null);\n"
      "insert into tabsummary(fqpcode, fpacket, fslno, fdeviation) values ('Q1','P1','2','T')");
  struct Case {
    const char *valNo, *totVal;
    QStringList lines;
  };
  const Case cases[] = {
      // valuation 1: only null or exactly -1 counts as not entered
      {"1", "", {detail(1, "V01", "Alpha, Town", "P1", "4")}},
      // valuation 3 after two: deviated scripts with 1 and 2 entered and no 3
      {"3", "2", {detail(1, "V01", "Alpha, Town", "P1", "2")}},
      // valuation 4 with three in all: every script with 1 to 3 entered, under its last centre
      {"4", "3", {detail(1, "V02", "", "P1", "1")}},
  };
  for (const Case& c : cases) {
    const std::pair<int, const char*> values[] = {{0, "SC"}, {1, c.totVal}, {2, "0"}, {3, "ZZZZZ"}, {4, "0"},
                                                  {5, "ZZZZZ"}, {6, "0"}, {7, "ZZZZZ"}, {8, c.valNo}};
    for (auto [i, v] : values) box(win_, i)->setText(v);
    get<QCheckBox>(win_, "chk(0)")->setChecked(true);
    get<QCheckBox>(win_, "chk(1)")->setChecked(false);
    win_->Gen_Report_Data_keep();
    QFile f(win_->lastReportPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.valNo;
    const QString report = QString::fromLatin1(f.readAll());
    if (auto* p = shell::PreviewWindow::current()) p->done(0);
    EXPECT_EQ(details(report), c.lines) << c.valNo << "/" << c.totVal;
    EXPECT_TRUE(report.contains("Faculty : SC")) << c.valNo;
  }
}

}  // namespace
