/*
 * Gives each import test a freshly built web database and two temporary folders, one for the
 * office tables and one for the identifier table, plus helpers that add web rows and read office
 * rows back. SetUp creates the database first because the settings rewrite reads its program
 * folder; it then points the identifier folder at its temporary folder, signs the session in, and
 * writes the empty tables. Tests add web students and subjects through direct SQL, run the import,
 * and compare office tables as pipe-joined text rows. The dialog record is cleared at both ends so
 * each test sees only its own messages.
 */
#pragma once
// What the first-semester import tests share: a fresh web database with
// students, admissions and registrations, an office folder with the four
// tables the import writes, and a student identifier folder named in the
// installation settings.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "support/mariadb_fixture.h"

namespace zemra::test {

class OfficeStudentsFixture : public ::testing::Test {
 protected:
  // The order matters: db_ must exist before useStudentIdFolder reads its program folder, and both
  // folders are checked before anything is written into them.
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    ASSERT_TRUE(office_.isValid());
    ASSERT_TRUE(ids_.isValid());
    useStudentIdFolder(ids_.path());
    db_->signInSession();
    writeOfficeTables(office_.path());
    writeStudidTable(ids_.path());
  }
  void TearDown() override {
    // The database is released first; office_ and ids_ are temporary directories removed when the
    // fixture goes.
    db_.reset();
    dialogs::Dialogs::reset();
  }

  // Points the installation setting of the identifier folder at `folder`.
  void useStudentIdFolder(const QString& folder) {
    // The whole file is read as Latin-1, the StudentIdFolder value is replaced up to the line end,
    // and the text is written back truncated. The contains check fails the test when no such line
    // existed. Reloading the settings makes the session use the new folder; tests call this again
    // mid-test to point at a missing folder and back.
    const QString path = db_->programFolder() + "/ZemraInstall.ini";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(f.readAll());
    f.close();
    text.replace(QRegularExpression("StudentIdFolder=[^\r\n]*"), "StudentIdFolder=" + folder);
    ASSERT_TRUE(text.contains("StudentIdFolder=" + folder)) << "setting missing from the installation file";
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toLatin1());
    f.close();
    shell::session().loadInstallSettings();
  }

  // The office tables as the office system keeps them, empty but for the
  // degree rows.
  static void writeOfficeTables(const QString& dir) {
    // Degree rows: BCA exam A starts 2023 type 1 with six terms, BCA B 2023 type 2, and BSC A 2024
    // type 2 with zero terms.
    writeDbf(dir, "DEGREE.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'N', 1},
              {"FMAXTERMS", 'N', 2}},
             {{"BCA", "A", 2023, 1, 6}, {"BCA", "B", 2023, 2, 6}, {"BSC", "A", 2024, 2, 0}});
    writeDbf(dir, "STUDENT.DBF",
             {{"FREGNO", 'C', 12}, {"FAREGNO", 'C', 12}, {"FNAME", 'C', 60}, {"FFATNAME", 'C', 40},
              {"FDOB", 'D'}, {"FSEX", 'C', 6}, {"FCASTE", 'C', 10}, {"FGROUP", 'C', 10},
              {"FNATIONAL", 'C', 12}, {"FCOLLCODE", 'C', 4}, {"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1},
              {"FCURRADD1", 'C', 30}, {"FCURRADD2", 'C', 30}, {"FCURRADD3", 'C', 30}, {"FCURRADD4", 'C', 30},
              {"FPERMADD1", 'C', 30}, {"FPERMADD2", 'C', 30}, {"FPERMADD3", 'C', 30}, {"FPERMADD4", 'C', 30},
              {"FMOTNAME", 'C', 40}},
             {});
    writeDbf(dir, "RESULTA.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FCOLLCODE", 'C', 4},
              {"FAPPLICAT", 'L', 1}, {"FAPPNO", 'C', 8}, {"FACTIVE", 'L', 1}, {"FRESULT", 'C', 4},
              {"FELIGIBLE", 'L', 1}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'N', 1}, {"FLYEAR", 'N', 4},
              {"FLEXAMTYPE", 'N', 1}},
             {});
    writeDbf(dir, "OPTIONS.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 8},
              {"FPASS", 'L', 1}, {"FPASSMTH", 'C', 6}, {"FPASSTH", 'L', 1}, {"FPASSTHMTH", 'C', 6},
              {"FPASSPR", 'L', 1}, {"FPASSPRMTH", 'C', 6}, {"FMARKS", 'N', 5}, {"FTHMARKS", 'N', 5},
              {"FPRMARKS", 'N', 5}, {"FGRACE2", 'N', 3}, {"FPERCENT", 'N', 6, 2}, {"FDELETED", 'L', 1}},
             {});
  }
  static void writeStudidTable(const QString& dir) {
    writeDbf(dir, "STUDID.DBF",
             {{"FAREGNO", 'C', 12}, {"FDEGREE", 'C', 5}, {"FFOLDER", 'C', 5}, {"FREGNO", 'C', 12}, {"FDOR", 'D'}},
             {});
  }

  // A web student who came in through an admission of its degree.
  void addStudent(const QString& regno, const QString& college, const QString& degree = "bca",
                  const QString& examno = "A", const QString& dob = "2005-06-01") {
    // The argument order differs from the placeholder order: %2 is the college and %3 the degree.
    // Values stay lower-case as given; an empty dob becomes SQL null, anything else is quoted. The
    // identifier is ID plus the register number, the application number is APP plus it, and the
    // single admission row has serial 1.
    db_->exec(QString("insert into student (fregno, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fdob,"
                      " fgender, fcaste, fnational, fstudid, fappno, fdeleted, fcurradd1, fpermadd1)"
                      " values ('%1', '%3', '%4', '%2', 'name %1', 'father', 'mother', %5, 'm', 'obc', 'indian',"
                      " 'ID%1', 'APP%1', 'F', 'house 1', 'perm 1')")
                  .arg(regno, college, degree, examno, dob.isEmpty() ? "null" : "'" + dob + "'"));
    db_->exec(QString("insert into studadm (fdegree, fcollcode, fslno, faregno) values ('%1', '%2', '1', '%3')")
                  .arg(degree, college, regno));
  }
  void addSubject(const QString& regno, const QString& examno, const QString& subcode,
                  const QString& degree = "bca") {
    db_->exec(QString("insert into canddet (fdegree, fexamno, fregno, fsubcode) values ('%1', '%2', '%3', '%4')")
                  .arg(degree, examno, regno, subcode));
  }

  // Every row of an office table as texts joined by "|", in register-number order.
  static QStringList officeRows(const QString& dir, const QString& sql) {
    dbase::Folder f;
    QString error;
    // EXPECT rather than ASSERT records a failed open while the function still returns a list; the
    // rows, their order and the columns follow whatever `sql` selects.
    EXPECT_TRUE(f.open(dir, &error)) << error.toStdString();
    dbase::Cursor c = f.select(sql);
    QStringList out;
    while (c.next()) {
      QStringList row;
      for (int i = 0; i < c.columnCount(); ++i) row << c.text(i);
      out << row.join('|');
    }
    return out;
  }

  std::unique_ptr<TestDatabase> db_;
  QTemporaryDir office_;
  QTemporaryDir ids_;
};

}  // namespace zemra::test
