// The demo's "Verification" entries: the inspection report of a college's
// internal-assessment entry.
#include <QCoreApplication>
#include <QFile>

#include "demo/demo_fixture.h"
#include "shell/preview_window.h"
#include "shell/session.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// TearDown closes any preview window left open with done(0) and runs pending events, so the window
// is gone before the base teardown.
class DemoVerificationTest : public test::DemoTest {
 protected:
  void TearDown() override {
    if (shell::PreviewWindow* w = shell::PreviewWindow::current()) w->done(0);
    QCoreApplication::processEvents();
    DemoTest::TearDown();
  }
};

TEST_F(DemoVerificationTest, VerifyOneReportsACollegesMarksEntry) {
  // The first degree and college, in order, that have rows in marks.
  const auto key = db_->rows("select fdegree, fcollcode from marks order by 1, 2 limit 1");
  ASSERT_FALSE(key.empty());
  QWidget* w = open("N21", "FRMVERIFY");
  ASSERT_NE(w, nullptr);
  get<QComboBox>(w, "CMB(0)")->setCurrentIndex(1);  // I.A. Marks
  box(w, 0)->setText(key[0][0]);
  // Box 1 is left empty on purpose, while box 5 carries the college.
  box(w, 1)->setText("");
  box(w, 5)->setText(key[0][1]);
  box(w, 2)->setText("0");
  box(w, 3)->setText("Z");
  const QString report = shell::session().programPath("Verify.Txt");
  // Removes any earlier report, so the file read below can only come from this click.
  QFile::remove(report);
  get<QPushButton>(w, "cmdverify")->click();
  // No dialog may appear: a shown text would mean the check stopped with an error.
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  QFile f(report);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  for (const char* section : {"College Info...", "Degree Info...", "Subject Info...", "Student Info...", "Marks Info..."})
    EXPECT_TRUE(text.contains(section)) << section;
  // The college's students and their mark slots are listed.
  EXPECT_TRUE(text.contains(key[0][1] + "  U")) << text.toStdString();
}

TEST_F(DemoVerificationTest, VerifyTwoChangesACandidatesSubject) {
  // First canddet row by register number and subject, plus the smallest subject of the same degree
  // and exam that the candidate is not registered on. That subject becomes the new code.
  const auto cand = db_->rows(
      "select d.fdegree, d.fexamno, d.fregno, d.fsubcode, (select min(s.fsubcode) from subject s where"
      " s.fdegree = d.fdegree and s.fexamno = d.fexamno and s.fsubcode not in (select fsubcode from canddet x"
      " where x.fregno = d.fregno)) from canddet d order by d.fregno, d.fsubcode limit 1");
  ASSERT_FALSE(cand.empty());
  const QStringList c = cand[0];
  // The user key matches the "1234" typed in box 12.
  shell::session().user.userKey = "1234";
  QWidget* w = open("N22", "FRMVERIFY2");
  ASSERT_NE(w, nullptr);
  Dialogs::reset();
  const std::pair<int, QString> boxes[] = {{0, c[0]}, {1, "%"}, {2, c[2]}, {4, c[3]}, {5, c[4]}, {12, "1234"}};
  for (const auto& [i, v] : boxes) type(w, i, v);
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  get<QPushButton>(w, "cmdsubchange")->click();
  QStringList typed;
  // Box 3 is never typed, yet the expected list holds the register number there, filled by the
  // window itself.
  for (int i : {0, 1, 2, 3, 4, 5, 12}) typed << box(w, i)->text();
  EXPECT_EQ(messages(), (QStringList{"Are you sure about changing subject code", "Updated!!"}));
  ASSERT_EQ(typed, (QStringList{c[0], "%", c[2], c[2], c[3], c[4], "1234"})) << c.join(",").toStdString();
  // The new subject must appear once in both candidate tables, and the old one must be gone from
  // canddet.
  for (const char* table : {"canddet", "appcanddet"})
    EXPECT_EQ(count(QString("select count(*) from %1 where fregno = '%2' and fsubcode = '%3'").arg(table, c[2], c[4])), 1)
        << table;
  EXPECT_EQ(count(QString("select count(*) from canddet where fregno = '%1' and fsubcode = '%2'").arg(c[2], c[3])), 0);
}

TEST_F(DemoVerificationTest, VerifyThreeUploadsTheAnswerBookReceipts) {
  QWidget* w = open("N23", "FRMVERIFY3");
  ASSERT_NE(w, nullptr);
  // The operator copies the office's receipts into DBFS when asked.
  ASSERT_TRUE(QFile::copy(officeDir() + "/office/DESPATCH/ABREC.DBF", programFolder() + "/DBFS/ABREC.DBF"));
  Dialogs::reset();
  Dialogs::queueAnswer(dialogs::Answer::Ok);
  get<QPushButton>(w, "cmdUpload")->click();
  // Two messages: the prompt and then the success text.
  ASSERT_EQ(messages().size(), 2);
  EXPECT_EQ(messages()[1], "Uploaded Successfully!!");
  EXPECT_GT(count("select count(*) from colldesp"), 0);
  // Every row of colldesp must carry the receipt date and a present count above zero.
  EXPECT_EQ(count("select count(*) from colldesp where frecdate = '2024-12-05' and fspresent > 0"),
            count("select count(*) from colldesp"));
}

}  // namespace
