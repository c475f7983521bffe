// The demo's "Export / Import" entries: the application, marks set-up and
// results exports over the demo office folder, and the downloads of what the
// colleges entered on the web.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTableWidget>

#include "demo/demo_fixture.h"
#include "shell/folder_lists.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

class DemoExportTest : public test::DemoTest {
 protected:
  QWidget* exportWindow(const QString& type, const QString& folder) {
    QWidget* w = open("N11", "FRMEXP");
    if (!w) return nullptr;
    auto* types = get<QComboBox>(w, "CMB(0)");
    types->setCurrentIndex(types->findText(type));
    emit types->textActivated(types->currentText());
    get<shell::FolderList>(w, "Dir1")->setPath(folder);
    return w;
  }
  // The web's subject rows as the exports write them.
  std::vector<QStringList> subjects() const {
    return db_->rows(
        "select fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fshortname, fsubshort, fcsubcode,"
        " fqpcode, ftheory, fintass, fretain from subject order by 1, 2, 3, 4");
  }
};

TEST_F(DemoExportTest, ApplicationFormExportsTheOfficeFolder) {
  QWidget* w = exportWindow("Application Form", officeDir() + "/office");
  ASSERT_NE(w, nullptr);
  type(w, 2, "ABCDEFGHIJ");
  for (int b : {5, 6, 7, 8, 9, 10}) chk(w, b)->setChecked(true);
  const qlonglong students = count("select count(*) from student");
  const auto subjectRows = subjects();
  Dialogs::queueAnswer(Answer::Yes);
  click(w);
  EXPECT_EQ(messages().value(messages().size() - 1), "Exported Successfully") << messages().join("|").toStdString();
  // The office's subjects are the web's: the export finds every row as it is.
  EXPECT_EQ(subjects(), subjectRows);
  // The web already held the folder's students: the export updates them.
  EXPECT_EQ(count("select count(*) from student"), students);
  EXPECT_EQ(count("select count(*) from student"), demo_.students);
  EXPECT_GE(count("select count(*) from canddet"), count("select count(*) from marks"));
}

TEST_F(DemoExportTest, MarksSetUpExportsTheSetUpFolderOfBothTypes) {
  const auto subjectRows = subjects();
  struct Case {
    const char* type;
    const char* table;
  };
  for (const Case& c : {Case{"I.A. Marks", "marks"}, Case{"Practical Marks", "marks_pr"}}) {
    SCOPED_TRACE(c.type);
    Dialogs::reset();
    const qlonglong slotCount = count(QString("select count(*) from %1").arg(c.table));
    QWidget* w = exportWindow(c.type, officeDir() + "/office/SETUP");
    ASSERT_NE(w, nullptr);
    chk(w, 12)->setChecked(true);  // this folder, not its subfolders
    click(w);
    EXPECT_EQ(messages(), QStringList{"Exported Successfully"});
    // The folder's slots are the web's: none lost, none added twice; and so
    // are its subjects, row for row.
    EXPECT_EQ(count(QString("select count(*) from %1").arg(c.table)), slotCount);
    EXPECT_EQ(subjects(), subjectRows);
  }
  EXPECT_EQ(count("select count(*) from marks"), demo_.markSlots);
  // Marks the colleges entered stay.
  EXPECT_GT(count("select count(*) from marks where fmarks >= 0"), 0);
}

// After the demo's own set-up exports, the windows that list subjects show
// each subject once and the reports run to their end.
TEST_F(DemoExportTest, AfterTheSetUpExportsTheListsShowEachSubjectOnce) {
  useRecordingViewer();
  for (const char* type : {"I.A. Marks", "Practical Marks"}) {
    Dialogs::reset();
    QWidget* w = exportWindow(type, officeDir() + "/office/SETUP");
    ASSERT_NE(w, nullptr);
    chk(w, 12)->setChecked(true);
    click(w);
    ASSERT_EQ(messages(), QStringList{"Exported Successfully"}) << type;
  }
  shell::WindowRegistry::instance().closeAll();

  // A candidate's registration subjects, one line each.
  const auto cand = db_->rows(
      "select d.fregno, count(distinct d.fdegree, d.fexamno, d.fsubcode) from canddet d join subject s"
      " on s.fdegree = d.fdegree and s.fexamno = d.fexamno and s.fsubcode = d.fsubcode"
      " group by d.fregno order by d.fregno limit 1");
  ASSERT_FALSE(cand.empty());
  Dialogs::reset();
  QWidget* w = open("N57", "STUDSUB");
  ASSERT_NE(w, nullptr);
  type(w, 0, cand[0][0]);
  QTest::keyClick(box(w, 0), Qt::Key_Tab);
  EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
  EXPECT_EQ(get<QTableWidget>(w, "spread")->rowCount(), cand[0][1].toInt());

  // The clash check puts every paper into one date group.
  const auto exam = db_->rows("select fdegree, fexamno from candsum order by 1, 2 limit 1");
  ASSERT_FALSE(exam.empty());
  Dialogs::reset();
  Dialogs::queueInput(exam[0][0] + "," + exam[0][1]);
  main_->runCommand("N37");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  QStringList papers;
  for (const QStringList& g : db_->rows("select fsubcode from tmpclash1")) papers << g[0].split(',');
  ASSERT_FALSE(papers.isEmpty());
  EXPECT_EQ(QSet<QString>(papers.begin(), papers.end()).size(), papers.size()) << papers.join(",").toStdString();

  // The marks list of the same degree and exam runs to its end.
  Dialogs::reset();
  Dialogs::queueInput(exam[0][0]);
  Dialogs::queueInput(exam[0][1]);
  main_->runCommand("N3B");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
}

TEST_F(DemoExportTest, ResultsExportPublishesTheResultsFileSet) {
  QWidget* w = exportWindow("Results / RV", officeDir() + "/office/RESULTS");
  ASSERT_NE(w, nullptr);
  const auto subjectRows = subjects();
  click(w);
  EXPECT_EQ(messages(), QStringList{"Exported Successfully"});
  EXPECT_EQ(subjects(), subjectRows);
  EXPECT_EQ(count("select count(*) from res_fee"), demo_.resultStudents);
  EXPECT_EQ(count("select count(distinct fregno) from resmarks"), demo_.resultStudents);
  EXPECT_GT(count("select count(*) from resmarksdet"), 0);
}

TEST_F(DemoExportTest, ImportWritesTheFrozenMarksRegistrationsAndAdmissions) {
  // The last college is still entering marks: the colleges before it are done.
  const QString last = db_->scalar("select max(fcollcode) from college").toString();
  const QString before = db_->scalar("select max(fcollcode) from college where fcollcode < '" + last + "'").toString();
  QWidget* w = open("N12", "FRMIMP");
  ASSERT_NE(w, nullptr);
  const QStringList boxes{"0", "ZZZZZ", "0", "ZZZZZ", "0", before, "0", "ZZZZZZZZ", "2024", "O"};
  for (int i = 0; i < boxes.size(); ++i) box(w, i)->setText(boxes[i]);
  for (int b : {0, 1, 2, 3, 6}) chk(w, b)->setChecked(true);
  for (int i = 0; i < 6; ++i) Dialogs::queueAnswer(Answer::No);
  click(w);
  EXPECT_EQ(messages().value(messages().size() - 1), "Exported Successfully") << messages().join("|").toStdString();
  const QString day = QDate::currentDate().toString("ddMMyyyy");
  // Every entered internal-assessment mark of the colleges and exams of type O.
  QFile ia(programFolder() + "/CSV/IMP_IA_MKS_" + day + ".csv");
  ASSERT_TRUE(ia.open(QIODevice::ReadOnly)) << ia.fileName().toStdString();
  const qlonglong lines = QString::fromLatin1(ia.readAll()).count("\r\n");
  EXPECT_EQ(lines, count("select count(*) from marks where fexamtype = 'O' and fmarks >= 0 and fcollcode <= '" +
                         before + "'"));
  EXPECT_GT(lines, 0);
  // The revaluation and photocopy applications of the exams of type O, below
  // their heading.
  QFile services(programFolder() + "/CSV/IMP_RV_" + day + ".csv");
  ASSERT_TRUE(services.open(QIODevice::ReadOnly)) << services.fileName().toStdString();
  EXPECT_EQ(QString::fromLatin1(services.readAll()).count("\r\n") - 1,
            count("select count(*) from res_stud where fexamtype = 'O' and fcollcode <= '" + before + "'"));
  const QStringList files = QDir(programFolder() + "/CSV").entryList(QDir::Files);
  EXPECT_GE(files.size(), 4) << files.join("|").toStdString();
}

}  // namespace
