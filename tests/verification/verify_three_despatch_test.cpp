// "Verify - 3": the answer-book despatch upload from the office's ABREC.dbf
// into colldesp, the window's range boxes, and the student-portal push.
#include <QDir>
#include <QFile>
#include <QGroupBox>

#include "support/dbf_fixture.h"
#include "support/other_server.h"
#include "verification/despatch_upload.h"
#include "verification/verify_three_window.h"
#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Fixture that opens "Verify - 3" through command N23 and creates the DBFS folder that ABREC is
// read from. It seeds three colldesp bundles: Q1/123/B1 with nulls, Q1/C200/B2 already received,
// and Q3/C300/B3 with -1 counts.
class DespatchUploadTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    main_->runCommand("N23");
    win3_ = qobject_cast<verification::VerifyThreeWindow*>(shell::WindowRegistry::instance().window("FRMVERIFY3"));
    // Every test drives win3_, so the fixture stops here when the window was not registered.
    ASSERT_NE(win3_, nullptr);
    QDir().mkpath(shell::session().programPath("DBFS"));
    db_->exec(
        "insert into colldesp (fqpcode, fcollcode, fbuno, frecdate, fspresent, fapresent) values"
        " ('Q1', '123', 'B1', null, null, null), ('Q1', 'C200', 'B2', '2020-01-01', 7, 7),"
        " ('Q3', 'C300', 'B3', null, -1, -1)");
    Dialogs::reset();
  }
  void writeAbrec(const QList<QVariantList>& rows, const QString& fileName = "ABREC.DBF") {
    // Writes ABREC with six fields, four of them five-character text and one an eight-byte date.
    // The college field holds four characters.
    test::writeDbf(shell::session().programPath("DBFS"), fileName,
                   {{"FQPCODE", 'C', 5}, {"FCOLLCODE", 'C', 4}, {"FRECDDATE", 'D', 8}, {"FBUNDLENO", 'C', 5},
                    {"FSPRESENT", 'C', 5}, {"FAPRESENT", 'C', 5}},
                   rows);
  }
  // Paths are shown in the system's own form.
  QString dbfs() const { return QDir::toNativeSeparators(shell::session().programPath("DBFS")); }
  QString copyPrompt() const { return "Copy ABREC.DBF to " + dbfs() + " Folder and Click OK to proceed"; }
  QString caption() const { return win3_->findChild<QGroupBox*>("Frame1")->title(); }
  // Rows come back sorted by question paper, college and bundle, so comparisons are stable.
  std::vector<QStringList> despatch() const {
    return db_->rows("select fqpcode, fcollcode, fbuno, frecdate, fspresent, fapresent from colldesp order by 1, 2, 3");
  }

  verification::VerifyThreeWindow* win3_ = nullptr;
};

TEST_F(DespatchUploadTest, ReceiptsOfKnownBundlesReachColldespThroughTheStagingFile) {
  EXPECT_EQ(win3_->windowTitle(), "Verify - 3");
  // A fixed-size child that keeps the top-left place instead of centring.
  QApplication::processEvents();
  EXPECT_EQ(win3_->parentWidget()->pos(), QPoint(0, 0));
  EXPECT_EQ(win3_->minimumSize(), win3_->maximumSize());
  EXPECT_EQ(caption(), "Upload AB Despatch Details");
  // An empty ABREC.csv left from earlier is created here; the upload is expected to remove it.
  QFile stale(shell::session().programPath("CSV/ABREC.csv"));
  QDir().mkpath(shell::session().programPath("CSV"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  // Row 1: college "0123" is staged as "123" and the missing second count becomes -1. Row 2: the
  // missing date is staged empty and "abc" becomes 0. Rows 3 and 4 lack a question paper or a
  // bundle and are dropped. Row 5: "5 x" is read as 5.
  writeAbrec({{"Q1", "0123", QDate(2026, 3, 1), "B1", "12", QVariant()},
              {"Q1", "C200", QVariant(), "B2", "0", "abc"},
              {"", "C200", QDate(2026, 3, 2), "B7", "1", "1"},
              {"Q2", "C200", QDate(2026, 3, 2), "", "1", "1"},
              {"Q9", "C200", QDate(2026, 3, 2), "B9", "5 x", "5"}});
  // The ranges take no part.
  win3_->box(0)->setText("C999");
  win3_->box(1)->setText("C999");
  Dialogs::queueAnswer(Answer::Ok);
  win3_->findChild<QPushButton*>("cmdUpload")->click();
  EXPECT_EQ(shown(), QStringList({copyPrompt(), "Uploaded Successfully!!"}));
  EXPECT_EQ(caption(), "Upload AB Despatch Details");
  EXPECT_FALSE(QFile::exists(shell::session().programPath("CSV/ABREC.csv")));
  // Staging lines are pipe-separated in the order paper, college, date, bundle, two counts and
  // "F", each ended by CRLF.
  EXPECT_EQ(test::fileBytes(shell::session().programPath("CSV/tmpabrec.csv")),
            "Q1|123|2026-03-01|B1|12|-1|F\r\nQ1|C200||B2|0|0|F\r\nQ9|C200|2026-03-02|B9|5|5|F\r\n");
  // A missing count becomes null (in every row holding -1); no bundle is added.
  EXPECT_EQ(despatch(), (std::vector<QStringList>{{"Q1", "123", "B1", "2026-03-01", "12", "<null>"},
                                                  {"Q1", "C200", "B2", "", "0", "0"},
                                                  {"Q3", "C300", "B3", "<null>", "<null>", "<null>"}}));
}

// A receipt date that is no date reaches the web as a missing one does, and
// the upload names the field after its success.
TEST_F(DespatchUploadTest, AnUnreadableReceiptDateIsSentEmptyAndNamed) {
  writeAbrec({{"Q1", "0123", QDate(2026, 3, 1), "B1", "12", "3"}, {"Q1", "C200", QDate(2026, 3, 2), "B2", "4", "4"}});
  // Overwrites the first record's date with text carrying a month of 13, which the reader cannot
  // take as a date.
  test::storeFieldText(shell::session().programPath("DBFS/ABREC.DBF"), 0, "FRECDDATE", "20241399");
  Dialogs::queueAnswer(Answer::Ok);
  win3_->findChild<QPushButton*>("cmdUpload")->click();
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_EQ(shown(), QStringList({copyPrompt(), "Uploaded Successfully!!",
                                  "Some fields hold a value that cannot be read as a value of their type"
                                  " (a number, a date or a logical value); they were read as empty:\n"
                                  "ABREC#DBF, field FRECDDATE: 1 record(s)"}));
  // The unreadable date lands in colldesp as an empty date, the same as row 2's missing date in
  // the first test.
  EXPECT_EQ(despatch(), (std::vector<QStringList>{{"Q1", "123", "B1", "", "12", "3"},
                                                  {"Q1", "C200", "B2", "2026-03-02", "4", "4"},
                                                  {"Q3", "C300", "B3", "<null>", "<null>", "<null>"}}));
}

TEST_F(DespatchUploadTest, CancelEmptyAndMissingTablesChangeNothing) {
  const auto before = despatch();
  writeAbrec({{"Q1", "0123", QDate(2026, 3, 1), "B1", "12", "3"}});
  // Cancel at the copy prompt stops before anything is read.
  Dialogs::queueAnswer(Answer::Cancel);
  win3_->cmdUpload_Click();
  EXPECT_EQ(shown(), QStringList({copyPrompt()}));
  EXPECT_EQ(despatch(), before);

  // An ABREC with no records gives a warning and returns focus to the window's first range box.
  writeAbrec({});
  Dialogs::queueAnswer(Answer::Ok);
  win3_->cmdUpload_Click();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(shown(), QStringList({copyPrompt(), "No Records Found!!"}));
  EXPECT_EQ(focused(), win3_->box(0));

  // Without the file the upload shows a not-found message with the folder path, then an error.
  // Both bundles and the busy cursor are left as before.
  QFile::remove(shell::session().programPath("DBFS/ABREC.DBF"));
  Dialogs::queueAnswer(Answer::Ok);
  win3_->cmdUpload_Click();
  const QStringList t = shown();
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t[1], "ABREC.dbf not found in " + dbfs() + QDir::separator());
  EXPECT_TRUE(t[2].startsWith("Unspecified Error : ")) << t[2].toStdString();
  EXPECT_EQ(despatch(), before);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DespatchUploadTest, TheReceiptTableIsFoundInAnyLetterCase) {
  writeAbrec({{"Q1", "0123", QDate(2026, 3, 1), "B1", "12", "3"}}, "abrec.dbf");
  Dialogs::queueAnswer(Answer::Ok);
  win3_->cmdUpload_Click();
  EXPECT_EQ(shown(), QStringList({copyPrompt(), "Uploaded Successfully!!"}));
  EXPECT_EQ(despatch().front(), QStringList({"Q1", "123", "B1", "2026-03-01", "12", "3"}));
}

// The same fixture run against the refusing server provided by OnRefusingServer.
class DespatchUploadRefusedLoadTest : public test::OnRefusingServer<DespatchUploadTest> {};

TEST_F(DespatchUploadRefusedLoadTest, ARefusedLoadLeavesTheWorkTableAndTheBundlesAsTheyWere) {
  // An earlier row in the tmpabrec work table must survive the refused load untouched.
  db_->exec("insert into tmpabrec (fqpcode, fcollcode, fbundleno) values ('OLD', 'C1', 'B0')");
  const auto before = despatch();
  writeAbrec({{"Q1", "0123", QDate(2026, 3, 1), "B1", "12", "3"}});
  Dialogs::queueAnswer(Answer::Ok);
  win3_->cmdUpload_Click();
  const QStringList t = shown();
  ASSERT_EQ(t.size(), 2);
  EXPECT_TRUE(t[1].startsWith("Unspecified Error : ")) << t[1].toStdString();
  EXPECT_EQ(db_->rows("select fqpcode from tmpabrec"), (std::vector<QStringList>{{"OLD"}}));
  EXPECT_EQ(despatch(), before);
}

// Leaving a from box forward fills its to box: "0" gives all Z up to the to box's width (ZZZZZ for
// box 1, ZZZZ for box 3), and other text is copied. Leaving backward fills nothing, so box 3 stays
// empty.
TEST_F(DespatchUploadTest, RangeBoxesFillOnlyWhenLeftForward) {
  struct Case {
    int from, to;
    QString typed, expected;
    bool forward;
  } cases[] = {
      {0, 1, "0", "ZZZZZ", true}, {0, 1, "C001", "C001", true}, {2, 3, "0", "ZZZZ", true},
      {2, 3, "Q12", "Q12", true}, {2, 3, "0", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    for (int i = 0; i < 4; ++i) win3_->box(i)->clear();
    // Makes the main window active so the setFocus calls below produce real focus changes.
    QApplication::setActiveWindow(main_);
    win3_->box(c.from)->setFocus();
    win3_->box(c.from)->setText(c.typed);
    // Forward moves to the next box. Backward moves to the previous one, clamped at box 0.
    win3_->box(c.forward ? c.from + 1 : std::max(0, c.from - 1))->setFocus();
    EXPECT_EQ(win3_->box(c.to)->text(), c.expected);
  }
  // What is typed is upper-cased and held to the box's length.
  win3_->box(0)->clear();
  win3_->box(0)->setFocus();
  // Typing "c0012" yields "C001": upper-cased and cut to the box's four characters.
  QTest::keyClicks(win3_->box(0), "c0012");
  EXPECT_EQ(win3_->box(0)->text(), "C001");
}

// despatchLine builds one staging line. Leading "0" is removed from "0999" while "1999" stays.
// Numeric text keeps its leading number, so " 12.5kg" gives 12.5. An empty or missing count gives
// -1 and "-4" passes unchanged. A blank question paper or college gives no line.
TEST_F(DespatchUploadTest, StaticRulesOfTheStagingLine) {
  using verification::verify_three::despatchLine;
  struct Case {
    QString qp, college, bundle;
    QVariant date, first, second;
    QStringList line;
  } cases[] = {
      {"Q1", "0999", "B1", QDate(2026, 1, 2), "7", 3, {"Q1", "999", "2026-01-02", "B1", "7", "3", "F"}},
      {"Q1", "1999", "B1", "2026-01-02", " 12.5kg", QVariant(), {"Q1", "1999", "2026-01-02", "B1", "12.5", "-1", "F"}},
      {"Q1", "C1", "B1", QVariant(), "", "-4", {"Q1", "C1", "", "B1", "-1", "-4", "F"}},
      {" ", "C1", "B1", QVariant(), "1", "1", {}},
      {"Q1", " ", "B1", QVariant(), "1", "1", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(despatchLine(c.qp, c.college, c.date, c.bundle, c.first, c.second), c.line) << c.college.toStdString();
}

// The push adds the student not yet in pushstud, with univcode 999, usertype 900 and no photo
// path. The row already there stays exactly as it was.
TEST_F(DespatchUploadTest, PushCopiesEveryStudentAndKeepsThoseAlreadyThere) {
  // Clears the FEPUSH rows in the other schema first, and again at the end, so runs do not see one
  // another's rows.
  db_->exec(
      "delete from tarnova3_comexam.pushstud where fregno like 'FEPUSH%';"
      "insert into student (fregno, fdegree, fcollcode, fname, fsex) values ('FEPUSH01', 'BA', 'C001', 'Asha', 'F'),"
      " ('FEPUSH02', 'BA', 'C001', 'Ravi', 'M');"
      "insert into tarnova3_comexam.pushstud (funivcode, fregno, fname) values ('999', 'FEPUSH02', 'Kept')");
  win3_->Push_Stud_Portal();
  EXPECT_EQ(shown(), QStringList({"Completed!!"}));
  EXPECT_EQ(db_->rows("select funivcode, fregno, fdegree, fcollcode, fname, fsex, fusertype, fphotopath from "
                      "tarnova3_comexam.pushstud where fregno like 'FEPUSH%' order by fregno"),
            (std::vector<QStringList>{{"999", "FEPUSH01", "BA", "C001", "Asha", "F", "900", "<null>"},
                                      {"999", "FEPUSH02", "<null>", "<null>", "Kept", "<null>", "<null>", "<null>"}}));
  db_->exec("delete from tarnova3_comexam.pushstud where fregno like 'FEPUSH%'");
}

}  // namespace
