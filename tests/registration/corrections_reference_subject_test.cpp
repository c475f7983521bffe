// Registrations from a reference subject: candidates present in a reference
// subject get the same registration for a second subject and are marked
// present in it; the user-key guard, the confirmation and the messages.
#include <QRegularExpression>

#include "support/registration_corrections.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class ReferenceSubjectTest : public test::CorrectionsTest {
 protected:
  void SetUp() override {
    test::CorrectionsTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth, fpresent,"
        " fthpr, fyear, fexamtype, finserted, fdeleted) values"
        // present in the reference subject A101
        " ('BA', 'A', 'R11', 'A101', 'C001', '', 'P', 'T', '2024', '1', null, null),"
        " ('BA', 'A', 'R12', 'A101', 'C002', 'MAR23', 'P', 'P', '2024', '1', 'T', 'F'),"
        // already holds the added subject, not present in it
        " ('BA', 'A', 'R13', 'A101', 'C001', '', 'P', 'T', '2024', '1', null, null),"
        " ('BA', 'A', 'R13', 'A150', 'C001', 'JUN22', 'X', 'P', '2022', '2', null, null),"
        // registered but not present in the reference subject
        " ('BA', 'A', 'R14', 'A101', 'C001', '', 'X', 'T', '2024', '1', null, null),"
        // another number pattern, another exam letter, another degree
        " ('BA', 'A', 'S15', 'A101', 'C001', '', 'P', 'T', '2024', '1', null, null),"
        " ('BA', 'B', 'R16', 'A101', 'C001', '', 'P', 'T', '2024', '1', null, null),"
        " ('BCOM', 'A', 'R17', 'A101', 'C001', '', 'P', 'T', '2024', '1', null, null);");
    shell::MainWindow::showMain()->OpenFormByMenuKey("V4");
    w_ = shell::WindowRegistry::instance().window("FRMMISC");
    ASSERT_NE(w_, nullptr);
  }

  void fill(const QStringList& values) {
    for (int i = 0; i < 6; ++i) box(w_, i)->setText(values[i]);
  }
  void update(bool confirm = true) {
    Dialogs::reset();
    Dialogs::queueAnswer(confirm ? Answer::Yes : Answer::No);
    click(w_, "cmdupd");
  }
  QStringList rows() {
    return table("select fdegree, fexamno, fregno, fsubcode, fcollcode, ifnull(fpassmth,'-'),"
                 " ifnull(fpresent,'-'), fthpr, fyear, fexamtype, ifnull(finserted,'-'),"
                 " ifnull(fdeleted,'-') from canddet order by fdegree, fexamno, fregno, fsubcode");
  }
  QStringList added() {
    return table("select fregno, fcollcode, ifnull(fpassmth,'-'), fpresent, fthpr, fyear, fexamtype,"
                 " ifnull(finserted,'-'), ifnull(fdeleted,'-') from canddet"
                 " where fsubcode = 'A150' order by fregno");
  }

  QWidget* w_ = nullptr;
};

TEST_F(ReferenceSubjectTest, AddsTheSubjectToCandidatesPresentInTheReferenceSubject) {
  EXPECT_EQ(w_->windowTitle(), "Create Canddet based on reference subject");
  EXPECT_EQ(w_->findChild<QAbstractButton*>("cmdupd")->text(), "&Update");
  EXPECT_EQ(box(w_, 5)->echoMode(), QLineEdit::Password);
  // Typed characters are upper-cased in every box, the key box included.
  QTest::keyClicks(box(w_, 0), "ba");
  QTest::keyClicks(box(w_, 5), "k9x1");
  EXPECT_EQ(box(w_, 0)->text(), "BA");
  EXPECT_EQ(box(w_, 5)->text(), "K9X1");

  fill({"BA", "A", "A101", "A150", "R%", "K9X1"});
  update();
  EXPECT_EQ(shown(), (QStringList{"Are you sure about creating records!!", "Updated!!"}));
  EXPECT_EQ(Dialogs::shown().front().icon, Icon::Question);
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // Copies keep every value of the reference row but the subject; the
  // candidate who held the subject keeps its row and is only marked present.
  EXPECT_EQ(added(), (QStringList{"R11|C001||P|T|2024|1|-|-", "R12|C002|MAR23|P|P|2024|1|T|F",
                                  "R13|C001|JUN22|P|P|2022|2|-|-"}));
  // The work tables stay until the next run.
  EXPECT_EQ(db_->scalar("select count(*) from tfr11").toInt(), 3);
  EXPECT_EQ(db_->scalar("select count(*) from tfr12").toInt(), 3);

  // A second run adds nothing more.
  const QStringList after = rows();
  update();
  EXPECT_EQ(shown().back(), "Updated!!");
  EXPECT_EQ(rows(), after);
}

TEST_F(ReferenceSubjectTest, RunsThatChangeNothing) {
  const QStringList before = rows();
  struct Case {
    QString name;
    QStringList boxes;
  } cases[] = {
      {"same subject", {"BA", "A", "A101", "A101", "%", "K9X1"}},
      {"no present registration", {"BA", "A", "A999", "A150", "%", "K9X1"}},
      {"no matching number", {"BA", "A", "A101", "A150", "Z%", "K9X1"}},
      {"a quote in a box", {"BA", "A", "A101", "A150", "R'%", "K9X1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    fill(c.boxes);
    update();
    EXPECT_EQ(shown(), (QStringList{"Are you sure about creating records!!", "Updated!!"}));
    EXPECT_EQ(rows(), before);
  }
}

TEST_F(ReferenceSubjectTest, ThePatternPercentTakesEveryPresentCandidateOfTheDegreeAndLetter) {
  fill({"BA", "A", "A101", "A150", "%", "K9X1"});
  update();
  EXPECT_EQ(table("select fregno from canddet where fsubcode = 'A150' order by fregno"),
            (QStringList{"R11", "R12", "R13", "S15"}));
}

TEST_F(ReferenceSubjectTest, RefusalsChangeNothing) {
  const QStringList before = rows();
  struct Case {
    QString name;
    QStringList boxes;
    bool confirm;
    QStringList messages;
  } cases[] = {
      {"empty box", {"BA", "A", "A101", " ", "%", "K9X1"}, true,
       {"Information should be entered before updating!!"}},
      {"wrong key", {"BA", "A", "A101", "A150", "%", "K9X2"}, true, {"Invalid User Key"}},
      {"key with a blank", {"BA", "A", "A101", "A150", "%", "K9X "}, true, {"Invalid User Key"}},
      {"answered No", {"BA", "A", "A101", "A150", "%", "K9X1"}, false,
       {"Are you sure about creating records!!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    fill(c.boxes);
    update(c.confirm);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(rows(), before);
  }
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema ="
                        " database() and table_name = 'tfr11'")
                .toInt(),
            0);
}

TEST_F(ReferenceSubjectTest, AnErrorShowsItsDescriptionAlone) {
  db_->exec("create view tfr12 as select 1 as x");  // the second work table cannot be made
  fill({"BA", "A", "A101", "A150", "R%", "K9X1"});
  update();
  ASSERT_EQ(shown().size(), 2);
  EXPECT_TRUE(shown().back().contains("tfr12")) << shown().back().toStdString();
  EXPECT_FALSE(shown().back().contains(QRegularExpression(" \\d+$"))) << shown().back().toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  // The statements before the failing one stay done.
  EXPECT_EQ(added().size(), 3);
}

}  // namespace
