// Mark slots and practical pairs of a marks set-up: slots are born at -1,
// follow the candidate's college while unentered and are never reset; the
// institution switches ("002" repeaters, "003" practical centres in the folder
// walk) as tables of cases; the viva-voce pass; the repeater clean-up after
// every file; the pairs.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "support/setup_office.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::SetupExportEnd;
using exporting::SetupVariant;

namespace {

class SetupMarkSlotsTest : public test::SetupExportTest {
 protected:
  std::string rows(const QString& sql) const { return test::rowsText(*db_, sql); }
  std::string shown() const { return Dialogs::shownTexts().join(" / ").toStdString(); }
  // Runs the given variant over the office folder; the folder walk reads the
  // office folder's subfolder "SET".
  SetupExportEnd runVariant(const QString& type, SetupVariant v) {
    Dialogs::reset();
    if (v == SetupVariant::SingleFolder) return runSetup(inputs(type, setDir()), v);
    return runSetup(inputs(type, officeDir()), v);
  }
  QString setDir() const {
    QDir(officeDir()).mkpath("SET");
    return officeDir() + "/SET";
  }
};

TEST_F(SetupMarkSlotsTest, IaSlotsAreBornUnenteredAndFollowTheCollegeUntilAMarkIsEntered) {
  test::writeSetupIaMarks(setDir(), {{"BA1", "A", "C001", "R001", "ENG1", 2024, "R"},
                                     {"BA1", "A", "C001", "R002", "ENG1", 2024, "R"},
                                     {"BA1", "A", "C001", "R003", "ENG1", 2024, "R"},
                                     {"", "A", "C001", "R004", "ENG1", 2024, "R"}});
  ASSERT_EQ(runVariant("I.A. Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(test::stagingText("MARKSEXP.csv"), QString("BA1|A|C001|R001|ENG1|2024|R|-1\r\n"
                                                      "BA1|A|C001|R002|ENG1|2024|R|-1\r\n"
                                                      "BA1|A|C001|R003|ENG1|2024|R|-1\r\n"));
  EXPECT_EQ(rows("select fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks, "
                 "ifnull(frepeater, '') from marks order by fregno"),
            "BA1|A|C001|R001|ENG1|2024|R|-1|\n"
            "BA1|A|C001|R002|ENG1|2024|R|-1|\n"
            "BA1|A|C001|R003|ENG1|2024|R|-1|");
  EXPECT_EQ(rows("select fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype from collia"), "C001|BA1|A|ENG1|2024|R");

  // R001 gets a mark, R002's mark is cleared to Null; all move to C002.
  db_->exec("update marks set fmarks = 17 where fregno = 'R001'");
  db_->exec("update marks set fmarks = null where fregno = 'R002'");
  test::writeSetupIaMarks(setDir(), {{"BA1", "A", "C002", "R001", "ENG1", 2024, "R"},
                                     {"BA1", "A", "C002", "R002", "ENG1", 2024, "R"},
                                     {"BA1", "A", "C002", "R003", "ENG1", 2024, "R"}});
  ASSERT_EQ(runVariant("I.A. Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(rows("select fregno, fcollcode, fmarks from marks order by fregno"),
            "R001|C001|17\nR002|C002|<null>\nR003|C002|-1");
  EXPECT_EQ(rows("select fcollcode from collia order by 1"), "C001\nC002");
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database() and "
                        "table_name = 'tmpmarks'")
                .toInt(),
            0);
}

// Institution "002" stages the repeater flag: a repeater's slot, entered or
// not, is removed and no new one remains, while his college's entry list row
// is still written. Other institutions stage no flag.
TEST_F(SetupMarkSlotsTest, RepeatersOfInstitution002LoseTheirIaSlots) {
  struct Case {
    const char* inst;
    const char* staging;
    const char* expected;
  };
  const Case cases[] = {
      {"002", "BA1|A|C001|R001|ENG1|T|2024|R|-1\r\nBA1|A|C001|R002|ENG1|F|2024|R|-1\r\n", "R002|-1"},
      {"999", "BA1|A|C001|R001|ENG1|2024|R|-1\r\nBA1|A|C001|R002|ENG1|2024|R|-1\r\n", "R001|12\nR002|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inst);
    shell::session().profile.instCode = c.inst;
    db_->exec("delete from marks; delete from collia");
    db_->exec("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks) "
              "values ('BA1', 'A', 'C001', 'R001', 'ENG1', '2024', 'R', 12)");
    test::writeSetupIaMarks(setDir(),
                            {{"BA1", "A", "C001", "R001", "ENG1", 2024, "R", true},
                             {"BA1", "A", "C001", "R002", "ENG1", 2024, "R", false}},
                            true);
    ASSERT_EQ(runVariant("I.A. Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
    EXPECT_EQ(test::stagingText("MARKSEXP.csv"), QString(c.staging));
    EXPECT_EQ(rows("select fregno, fmarks from marks order by fregno"), c.expected);
    EXPECT_EQ(rows("select fcollcode, fsubcode from collia"), "C001|ENG1");
  }
}

TEST_F(SetupMarkSlotsTest, IaFileOf002WithoutRepeaterFieldStopsTheRun) {
  shell::session().profile.instCode = "002";
  test::writeSetupIaMarks(setDir(), {{"BA1", "A", "C001", "R001", "ENG1", 2024, "R"}});
  EXPECT_EQ(runVariant("I.A. Marks", SetupVariant::SingleFolder), SetupExportEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("FREPEATER", Qt::CaseInsensitive)) << shown();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(db_->scalar("select count(*) from marks").toInt(), 0);
}

// Every load is followed by the removal of IA slots still marked as a
// repeater's, whatever the file.
TEST_F(SetupMarkSlotsTest, AnyFileRemovesIaSlotsMarkedAsRepeaters) {
  db_->exec("insert into marks (fdegree, fexamno, fregno, fsubcode, frepeater, fmarks) values "
            "('BA1', 'A', 'R001', 'ENG1', 'T', 10), ('BA1', 'A', 'R002', 'ENG1', 'F', 10)");
  test::writeSetupColleges(setDir(), "PR", {{"C001", "College"}});
  exporting::SetupExportInputs in = inputs("Practical Marks", setDir());
  in.ticked = {17};
  Dialogs::reset();
  ASSERT_EQ(runSetup(in, SetupVariant::SingleFolder), SetupExportEnd::Failed);  // no PRMARKS.PR for the guard
  test::writeSetupPrMarks(setDir(), {});
  Dialogs::reset();
  ASSERT_EQ(runSetup(in, SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(rows("select fregno from marks"), "R002");
}

// The practical file is read twice: every row gives its paper's slot, and a
// row naming a viva-voce paper a second slot under that paper's code.
TEST_F(SetupMarkSlotsTest, PracticalRowsGiveASlotPerPaperAndViva) {
  test::writeSetupPrMarks(setDir(), {{"BSC1", "A", "C001", "C001", "R001", "PHY1", "PHV1", 2024, "R"},
                                     {"BSC1", "A", "C001", "C001", "R001", "CHE1", QVariant(), 2024, "R"},
                                     {" ", "A", "C001", "C001", "R009", "CHE1", "CHV1", 2024, "R"}});
  ASSERT_EQ(runVariant("Practical Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  // The staging file is that of the viva-voce pass.
  EXPECT_EQ(test::stagingText("MARKSEXP.csv"), QString("BSC1|A|C001|C001|R001|PHV1|2024|R|-1\r\n"));
  EXPECT_EQ(rows("select fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fyear, fexamtype, fmarks11 "
                 "from marks_pr order by fsubcode"),
            "BSC1|A|C001|C001|R001|CHE1|2024|R|-1\n"
            "BSC1|A|C001|C001|R001|PHV1|2024|R|-1\n"
            "BSC1|A|C001|C001|R001|PHY1|2024|R|-1");
  EXPECT_EQ(db_->scalar("select count(*) from collia").toInt(), 0);
}

// An unentered practical slot takes the file's college as the candidate's own
// college; its centre moves too only in the folder walk of institution "003".
// An entered slot stays as it is.
TEST_F(SetupMarkSlotsTest, PracticalMergeMovesUnenteredSlotsByInstitutionAndVariant) {
  struct Case {
    const char* inst;
    SetupVariant variant;
    const char* expected;
  };
  const Case cases[] = {
      {"999", SetupVariant::SingleFolder, "R001|CTR9|C002|-1\nR002|CTR9|C001|55"},
      {"999", SetupVariant::FolderWalk, "R001|CTR9|C002|-1\nR002|CTR9|C001|55"},
      {"003", SetupVariant::SingleFolder, "R001|CTR9|C002|-1\nR002|CTR9|C001|55"},
      {"003", SetupVariant::FolderWalk, "R001|C002|C002|-1\nR002|CTR9|C001|55"},
      {"002", SetupVariant::FolderWalk, "R001|CTR9|C002|-1\nR002|CTR9|C001|55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inst) + (c.variant == SetupVariant::FolderWalk ? " walk" : " single"));
    shell::session().profile.instCode = c.inst;
    db_->exec("delete from marks_pr");
    db_->exec("insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fyear, fexamtype, "
              "fmarks11) values ('BSC1', 'A', 'CTR9', 'C001', 'R001', 'PHY1', '2024', 'R', -1), "
              "('BSC1', 'A', 'CTR9', 'C001', 'R002', 'PHY1', '2024', 'R', 55)");
    const bool repeater = QString(c.inst) == "002";
    test::writeSetupPrMarks(setDir(),
                            {{"BSC1", "A", "C002", "C002", "R001", "PHY1", QVariant(), 2024, "R", false},
                             {"BSC1", "A", "C002", "C002", "R002", "PHY1", QVariant(), 2024, "R", true}},
                            repeater);
    ASSERT_EQ(runVariant("Practical Marks", c.variant), SetupExportEnd::Finished) << shown();
    EXPECT_EQ(rows("select fregno, fcollcode, focollcode, fmarks11 from marks_pr order by fregno"), c.expected);
    if (repeater) {
      // Practical repeaters keep their slots; the flag is staged.
      EXPECT_EQ(test::stagingLines("MARKSEXP.csv"),
                QStringList({"BSC1|A|C002|C002|R001|PHY1|F|2024|R|-1", "BSC1|A|C002|C002|R002|PHY1|T|2024|R|-1"}));
    }
  }
}

TEST_F(SetupMarkSlotsTest, PracticalPairsAreAddedOnceWithCodesCutToFour) {
  test::writeSetupPairs(setDir(), {{"BSC1", "A", "PHY101", "PHV101"},
                                   {"BSC1", "A", "CHE1", QVariant()},
                                   {"", "A", "BOT1", "BOV1"}});
  test::writeSetupPrMarks(setDir(), {});
  ASSERT_EQ(runVariant("Practical Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(test::stagingText("PRVVEXP.csv"), QString("BSC1|A|PHY1|PHV1|F\r\nBSC1|A|CHE1||F\r\n"));
  EXPECT_EQ(rows("select fdegree, fexamno, fprcode, fvvcode, ftest from practical_master order by fprcode"),
            "BSC1|A|CHE1||F\nBSC1|A|PHY1|PHV1|F");

  // A changed partner of an existing pair is not taken over; an Alt Degree
  // stores every pair under it.
  test::writeSetupPairs(setDir(), {{"BSC1", "A", "PHY1", "NEW1"}});
  ASSERT_EQ(runVariant("Practical Marks", SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(rows("select fprcode, fvvcode from practical_master order by fprcode"), "CHE1|\nPHY1|PHV1");
  Dialogs::reset();
  ASSERT_EQ(runSetup(inputs("Practical Marks", setDir(), "BX"), SetupVariant::SingleFolder), SetupExportEnd::Finished);
  EXPECT_EQ(rows("select fdegree, fprcode, fvvcode from practical_master where fdegree = 'BX'"), "BX|PHY1|NEW1");
}

}  // namespace
