// The timetable clash check run from the main window's menu: the answer's
// checks, the first-fit date groups in tmpclash1, the status panel and the
// workbook handed to the viewer.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "freeze_fixture.h"
#include "platform/dialogs/message_detail.h"
#include "support/master_data_office.h"
#include "support/xlsx_reader.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class ClashCheckTest : public test::MainWindowDbTest {
 protected:
  void SetUp() override {
    MainWindowDbTest::SetUp();
    if (IsSkipped()) return;
    record_ = useRecordingViewer();
  }
  void run(std::optional<QString> answer) {
    Dialogs::queueInput(answer);
    main_->runCommand("N37");
  }
  std::vector<QStringList> groups() const {
    return db_->rows("select fdegree, fexamno, fdate, fsubcode, fqpcode, fsubshort from tmpclash1 order by fdate");
  }
  QString record_;
};

TEST_F(ClashCheckTest, PapersJoinTheFirstGroupWithoutACommonCandidate) {
  db_->exec(
      "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubshort, fqpcode, ftheory, fintass) values"
      " ('BA1','A','AX1','','Sax','Q1','T',null), ('BA1','A','B2','','Sb','Q2','T','F'),"
      " ('BA1','A','C3','','Sc','Q3','T',null), ('BA1','A','X1','',null,null,'T',null),"
      " ('BA1','A','D4','1','Sd','Q41','T',null), ('BA1','A','D4','2','Sd','Q42','T',null),"
      " ('BA1','A','E5','','Se','Q5','T','T'), ('BA1','A','F6','','Sf','Q6',null,null),"
      " ('BA1','A','G7','','Sg','Q7','T',null), ('BA1','B','AX1','','Sax','Q1','T',null);\n"
      "insert into canddet(fdegree, fexamno, fregno, fsubcode) values"
      " ('BA1','A','R1','AX1'), ('BA1','A','R2','B2'), ('BA1','A','R1','C3'), ('BA1','A','R3','X1'),"
      " ('BA1','A','R4','D4'), ('BA1','A','R5','E5'), ('BA1','A','R5','F6'), ('BA1','B','R9','AX1')");
  run(QString("ba1,a"));
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // C3 shares R1 with AX1; X1 occurs inside "AX1,B2" and so clashes with its
  // own candidate; the second QP code of D4 finds D4 already in DATE01.
  const std::vector<QStringList> expected = {{"BA1", "A", "DATE01", "AX1,B2,D4", "Q1,Q2,Q41", "Sax,Sb,Sd"},
                                             {"BA1", "A", "DATE02", "C3,D4,X1", "Q3,Q42,", "Sc,Sd,"}};
  // The two rows of D4 come in no fixed order: each group takes one of them.
  std::vector<QStringList> got = groups();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0][4].right(3), got[1][4].mid(3, 3));
  for (QStringList& row : got) row[4].replace(QRegularExpression("Q4[12]"), "Q41");
  got[1][4].replace("Q3,Q41,", "Q3,Q42,");
  EXPECT_EQ(got, expected);
  EXPECT_EQ(main_->panelText(1), "Checking for ...BA1, A, X1, , ");
  const QStringList files = viewed(record_);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0], db_->programFolder() + "/CLASH001.xlsx");
  test::XlsxFile x(files[0]);
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.sheetNames(), QStringList{"Sheet1"});
  EXPECT_EQ(x.row(0, 1), QStringList{"BA1, A"});
  EXPECT_EQ(x.row(0, 2), QStringList({"Degree", "Sem", "Date", "Sub Code", "QP Code", "Sub Short"}));
  EXPECT_EQ(x.row(0, 3).mid(0, 4), expected[0].mid(0, 4));
  EXPECT_EQ(x.row(0, 4).mid(0, 4), expected[1].mid(0, 4));
  EXPECT_EQ(x.row(0, 4)[5], "Sc,Sd,");
  EXPECT_EQ(x.lastRow(0), 4);
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml").contains("<mergeCell ref=\"A1:F1\"/>"));
}

TEST_F(ClashCheckTest, AnswersWithoutADegreeAndExamEndEarly) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubshort, fqpcode, ftheory) values"
            " ('BA1','A','S1','','S','Q','T');\n"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode) values ('BA1','A','R1','S1')");
  struct Case {
    std::optional<QString> answer;
    const char* message;
    bool tableMade;
  };
  const Case cases[] = {
      {std::nullopt, "Invalid Degree, Exam", false},
      {QString(""), "Invalid Degree, Exam", false},
      {QString("BA1A"), "Invalid Degree, Exam", false},
      {QString("BA1, A"), "Completed!!", true},   // the blank stays before the exam letter
      {QString("BA1,A,B"), "Completed!!", true},  // only the first comma splits
      {QString("BA'1,A"), "Completed!!", true},   // a quote is a value like any other
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    db_->exec("drop table if exists tmpclash1");
    run(c.answer);
    EXPECT_EQ(messages(), QStringList{c.message}) << c.answer.value_or("<cancel>").toStdString();
    EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database()"
                          " and table_name = 'tmpclash1'").toInt(),
              c.tableMade ? 1 : 0);
    if (c.tableMade) EXPECT_TRUE(groups().empty());
  }
  EXPECT_TRUE(viewed(record_).isEmpty());
}

TEST_F(ClashCheckTest, MoreThanNinetyNineGroupsTakeThreeDigitLabelsInTextOrder) {
  QStringList subjects, regs;
  for (int i = 1; i <= 101; ++i) {
    subjects << QString("('BA1','A','S%1','','N','Q','T')").arg(i, 3, 10, QChar('0'));
    regs << QString("('BA1','A','R1','S%1')").arg(i, 3, 10, QChar('0'));
  }
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubshort, fqpcode, ftheory) values " +
            subjects.join(",") + ";\ninsert into canddet(fdegree, fexamno, fregno, fsubcode) values " + regs.join(","));
  run(QString("BA1,A"));
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  const QStringList files = viewed(record_);
  ASSERT_EQ(files.size(), 1);
  test::XlsxFile x(files[0]);
  EXPECT_EQ(x.lastRow(0), 103);
  const QStringList labels = {x.row(0, 3).value(2), x.row(0, 12).value(2), x.row(0, 13).value(2),
                              x.row(0, 14).value(2), x.row(0, 15).value(2)};
  EXPECT_EQ(labels, QStringList({"DATE01", "DATE10", "DATE100", "DATE101", "DATE11"}));
}

TEST_F(ClashCheckTest, AClosedConnectionIsOpenedAgainAndAFailingStatementShowsTheError) {
  // An operation before it closed the shared connection at its end.
  shell::closeConnection();
  run(QString("BA1,A"));
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  EXPECT_TRUE(shell::mainConnection().isOpen());
  Dialogs::reset();
  db_->exec("drop table canddet");
  run(QString("BA1,A"));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].endsWith(" 1146")) << messages()[0].toStdString();
  EXPECT_TRUE(viewed(record_).isEmpty());
}

// On a machine without a spreadsheet program the viewer (xdg-open) takes
// many seconds and then fails: the written report is still the run's
// success, told first with its file, and the viewer's failure is a note
// after it; the run does not wait for the viewer.
TEST_F(ClashCheckTest, AViewerThatCannotOpenTheReportIsANoteAfterTheSuccess) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubshort, fqpcode, ftheory) values"
            " ('BA1','A','S1','','S','Q','T');\n"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode) values ('BA1','A','R1','S1')");
  const QString report = db_->programFolder() + "/CLASH001.xlsx";
  test::useFailingViewer(db_->programFolder(), 3);
  QElapsedTimer clock;
  clock.start();
  run(QString("BA1,A"));
  EXPECT_LT(clock.elapsed(), 2500);
  ASSERT_EQ(messages(), QStringList{"Completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(dialogs::shownDetail(Dialogs::shown().size() - 1), "Saved as " + report);
  EXPECT_TRUE(test::XlsxFile(report).ok());
  EXPECT_TRUE(QTest::qWaitFor([this] { return messages().size() == 2; }, 15000));
  EXPECT_EQ(messages().value(1), "The viewer could not open " + report + " (exit status 3)");
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);

  // A viewer program that is not there at all: told at once, after the success.
  Dialogs::reset();
  test::setInstallValue("Viewer", "Command", db_->programFolder() + "/no-such-viewer");
  run(QString("BA1,A"));
  const QString second = db_->programFolder() + "/CLASH002.xlsx";
  ASSERT_EQ(messages().size(), 2) << messages().join("|").toStdString();
  EXPECT_EQ(messages()[0], "Completed!!");
  EXPECT_EQ(dialogs::shownDetail(1), "Saved as " + second);  // after the input box
  EXPECT_TRUE(messages()[1].startsWith("The viewer could not be started for " + second + ": "))
      << messages()[1].toStdString();
}

}  // namespace
