// Colleges, degrees, subjects and students of a marks set-up: the staging
// files byte for byte, the web rows after a first and a second export, the
// Alt Degree and the rows that are passed over.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "support/setup_office.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::SetupExportEnd;

namespace {

class SetupTablesTest : public test::SetupExportTest {
 protected:
  // A small IA set-up with one row of every kind worth looking at.
  void writeIaFolder() {
    test::writeSetupColleges(officeDir(), "IA",
                             {{"C001", "St. Mary's", "Town", "A1", "A2", "A3", "A4", "E01"},
                              {"  ", "Nobody", "", "", "", "", "", ""},
                              {"C002", "Second", "Other", QVariant(), "", "", "", "E02"}});
    test::writeSetupDegrees(officeDir(), "IA",
                            {{"BA1", "B.A. (Hon's)", "A", "First year", 6, "ARTS", 2024, "R", QDate(2024, 5, 2)},
                             {"", "Blank", "A", "", 1, "", 2024, "R", QVariant()}});
    test::writeSetupSubjects(officeDir(), "IA",
                             {{"BA1", "A", "ENG1", "Poet's English", "01", "Writer's", 50, "ENG", true, false,
                               true, false, "CENG", QDate(2024, 6, 1), "  ", "QP1", false},
                              {"BA1", "A", "HIS1", "History", "", "", 100, "HIS", false, true, false, true, "",
                               QVariant(), "FN", "QP2", true},
                              {" ", "A", "XXX", "Skipped", "", "", 1, "", false, false, false, false, "",
                               QVariant(), "", "", false}});
    test::writeSetupStudents(officeDir(), "IA",
                             {{"R001", "BA1", "A", "C001", "D'Souza"}, {"   ", "BA1", "A", "C001", "Blank"},
                              {"R002", "BA1", "A", "C002", "Rao"}});
    test::writeSetupIaMarks(officeDir(), {{"BA1", "A", "C001", "R001", "ENG1", 2024, "R"}});
  }
};

TEST_F(SetupTablesTest, StagingFilesHoldTheRowsAsTheLoadsReadThem) {
  writeIaFolder();
  ASSERT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << Dialogs::shownTexts().join("\n").toStdString();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(test::stagingText("COLLEGEEXP.csv"),
            QString("C001|St. Mary`s|Town|A1|A2|A3|A4|E01|F\r\n"
                    "C002|Second|Other|||||E02|F\r\n"));
  // Only the examination date has its apostrophes replaced in a degree line.
  EXPECT_EQ(test::stagingText("DEGREEEXP.csv"),
            QString("BA1|B.A. (Hon's)|A|First year|6|ARTS|2024|R|2024|R|2024-05-02\r\n"));
  EXPECT_EQ(test::stagingText("SUBJECTEXP.csv"),
            QString("BA1|A|ENG1|Poet`s English|01|Writer's|50|50|ENG|T|F|T|F|CENG|2024-06-01||QP1|F\r\n"
                    "BA1|A|HIS1|History|||100|100|HIS|F|T|F|T|||FN|QP2|T\r\n"));
  EXPECT_EQ(test::stagingText("STUDENTEXP.csv"),
            QString("R001|BA1|A|C001|D`Souza|F\r\n"
                    "R002|BA1|A|C002|Rao|F\r\n"));
  EXPECT_EQ(test::stagingText("MARKSEXP.csv"), QString("BA1|A|C001|R001|ENG1|2024|R|-1\r\n"));
}

TEST_F(SetupTablesTest, FirstAndSecondExportMergeTheMasterData) {
  writeIaFolder();
  db_->exec("insert into college (fcollcode, fcollname, ftown, fdeleted) values ('C002', 'Kept', 'Kept town', 'F')");
  db_->exec("insert into s_sysdb (college_code, sysusr, sysusrkey, user_type) values ('C002', 'clerk', 'k', 3)");
  ASSERT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << Dialogs::shownTexts().join("\n").toStdString();

  // New colleges are added; an existing one keeps its row.
  EXPECT_EQ(db_->rows("select fcollcode, fcollname, ftown, fcolladd1, fexamcntr, fdeleted from college order by 1"),
            (std::vector<QStringList>{{"C001", "St. Mary`s", "Town", "A1", "E01", "F"},
                                      {"C002", "Kept", "Kept town", "<null>", "<null>", "F"}}));
  // Logins go to the colleges on the web before the load: C002 only (it has
  // a login, but none named "admin").
  EXPECT_EQ(db_->rows("select college_code, sysusr, sysusrkey, user_type, real_name, user_theme, fdeleted "
                      "from s_sysdb where sysusr = 'admin'"),
            (std::vector<QStringList>{{"C002", "admin", "QuillC002", "14", "admin", "Switch Theme", "F"}}));
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fdescpn, ftotsub, fadyear, fadexamtyp, fmeyear, fmeexamtyp, "
                      "fexamdate, ifnull(fdbtype, '<default>') from degree"),
            (std::vector<QStringList>{{"BA1", "A", "B.A. (Hon's)", "6", "2024", "R", "2024", "R", "2024-05-02",
                                       "<default>"}}));
  // An empty examination date loads as the zero date, as the server takes an
  // empty field of a date column.
  EXPECT_EQ(db_->rows("select fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, ftheory, fintass, "
                      "ifnull(fdoe, ''), ifnull(fsession, ''), fqpcode, fsuspend, fdeleted from subject order by 1"),
            (std::vector<QStringList>{{"ENG1", "Poet`s English", "01", "Writer's", "50", "50", "T", "F",
                                       "2024-06-01", "", "QP1", "F", "<null>"},
                                      {"HIS1", "History", "", "", "100", "100", "F", "T", "0000-00-00", "FN",
                                       "QP2", "T", "<null>"}}));
  EXPECT_EQ(db_->rows("select fregno, fdegree, fexamno, fcollcode, fname, fdeleted from student order by 1"),
            (std::vector<QStringList>{{"R001", "BA1", "A", "C001", "D`Souza", "F"},
                                      {"R002", "BA1", "A", "C002", "Rao", "F"}}));

  // The office changes names, dates and colleges; the web changes its exam
  // letter of a student. A second export merges what the merges name.
  db_->exec("update student set fexamno = 'B' where fregno = 'R001'");
  db_->exec("update subject set fsession = 'AN', fdoe = '2024-07-01' where fsubcode = 'ENG1'");
  test::writeSetupColleges(officeDir(), "IA", {{"C001", "Renamed", "New town", "", "", "", "", ""}});
  test::writeSetupDegrees(officeDir(), "IA",
                          {{"BA1", "B.A.", "A", "Year one", 7, "SCI", 2025, "S", QDate(2025, 1, 3)},
                           {"BA1", "B.A.", "B", "Year two", 5, "SCI", 2025, "S", QVariant()}});
  test::writeSetupSubjects(officeDir(), "IA",
                           {{"BA1", "A", "ENG1", "English", "01", "Prose", 40, "E", false, false, false, false,
                             "C2", QDate(2025, 1, 1), "FN", "QP9", true}});
  test::writeSetupStudents(officeDir(), "IA", {{"R001", "BA1", "A", "C002", "Dsouza"}});
  Dialogs::reset();
  ASSERT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << Dialogs::shownTexts().join("\n").toStdString();

  EXPECT_EQ(db_->scalar("select concat(fcollname, '/', ftown) from college where fcollcode = 'C001'").toString(),
            QString("St. Mary`s/Town"));
  // C001 has been on the web since the first export: it gets its login now.
  EXPECT_EQ(db_->scalar("select count(*) from s_sysdb where sysusr = 'admin'").toInt(), 2);
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fdescpn, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, "
                      "fexamdate, ifnull(fdbtype, '<default>') from degree order by 2"),
            (std::vector<QStringList>{{"BA1", "A", "B.A.", "Year one", "7", "SCI", "2025", "S", "2025-01-03", "D"},
                                      {"BA1", "B", "B.A.", "Year two", "5", "SCI", "2025", "S", "", "<default>"}}));
  // Twelve columns follow the office; the date and session stay.
  EXPECT_EQ(db_->rows("select fsubname, fssubname, fsmaxmarks, fvalmax, fshortname, ftheory, fcsubcode, fqpcode, "
                      "fsuspend, fdoe, fsession from subject where fsubcode = 'ENG1'"),
            (std::vector<QStringList>{{"English", "Prose", "40", "40", "E", "F", "C2", "QP9", "T", "2024-07-01",
                                       "AN"}}));
  EXPECT_EQ(db_->rows("select fregno, fexamno, fcollcode, fname from student order by 1"),
            (std::vector<QStringList>{{"R001", "B", "C002", "Dsouza"}, {"R002", "A", "C002", "Rao"}}));
  // The work tables are gone.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database() and "
                        "table_name in ('tmpdegree', 'tmpsubject', 'tmpstudent', 'tmpmarks')")
                .toInt(),
            0);
}

TEST_F(SetupTablesTest, AltDegreeReplacesTheDegreeOfEveryWrittenRow) {
  writeIaFolder();
  ASSERT_EQ(runSingle("I.A. Marks", "  BAX  "), SetupExportEnd::Finished);
  EXPECT_EQ(test::stagingLines("DEGREEEXP.csv"),
            QStringList{"BAX|B.A. (Hon's)|A|First year|6|ARTS|2024|R|2024|R|2024-05-02"});
  EXPECT_EQ(test::stagingLines("SUBJECTEXP.csv").size(), 2);  // the blank-degree row is still passed over
  EXPECT_EQ(db_->rows("select distinct fdegree from subject"), (std::vector<QStringList>{{"BAX"}}));
  EXPECT_EQ(db_->rows("select distinct fdegree from student"), (std::vector<QStringList>{{"BAX"}}));
  EXPECT_EQ(db_->rows("select distinct fdegree from marks"), (std::vector<QStringList>{{"BAX"}}));
  EXPECT_EQ(db_->rows("select fdegree from degree"), (std::vector<QStringList>{{"BAX"}}));
}

// A name field that is Null cannot have its apostrophes replaced: the run
// stops at that row and nothing of the file is loaded.
TEST_F(SetupTablesTest, NullNameStopsTheRunAtItsRow) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> write;
    const char* table;
  };
  const Case cases[] = {
      {"college", [](const QString& d) { test::writeSetupColleges(d, "IA", {{"C009", QVariant()}}); }, "college"},
      {"subject",
       [](const QString& d) { test::writeSetupSubjects(d, "IA", {{"BA1", "A", "S1", QVariant(), "", "", 1}}); },
       "subject"},
      {"student", [](const QString& d) { test::writeSetupStudents(d, "IA", {{"R9", "BA1", "A", "C1", QVariant()}}); },
       "student"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    c.write(dir.path());
    test::writeSetupIaMarks(dir.path(), {});
    Dialogs::reset();
    EXPECT_EQ(runSetup(inputs("I.A. Marks", dir.path()), exporting::SetupVariant::SingleFolder),
              SetupExportEnd::Failed);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid use of Null"});
    EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
    EXPECT_EQ(db_->scalar(QString("select count(*) from ") + c.table).toInt(), 0);
  }
}

}  // namespace
