#pragma once
// Office folders for the results export: exam file sets ("ND*.NET" with their
// NU, NC, NS, NM and NE companions) and the folder's MRESULT.DBF,
// WITHHELD.DBF, TABULATE.DBF and SUBJECT.DBF, written with the DBF fixture
// builder, and a test fixture that runs the export or one of its steps on a
// fresh institution database.
//
// Every table has a fixed field list (the functions below); rows are given as
// values in that order, so a test writes only the rows it needs:
//
//   test::ExamFileSet set;                 // letter "A", suffix "2024.NET"
//   set.rvdeg = {test::rvdegRow("BA1")};
//   set.rvstud = {{"R001", "BA1", "A", "C01", "ANU", "", "", QDate(2024, 1, 25), QVariant()}};
//   test::writeExamFileSet(officeDir(), set);
//   test::writeFolderTables(officeDir(), {});
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

#include "export/results/results_exam.h"
#include "export/results/results_run.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"

namespace zemra::test {

// Field lists of the office tables, in the order rows give their values.
// FDEGREE, FDESCPN, FEXAMNO, FEXAMNAME, FYEAR, FEXAMTYPE, FEXAMDATE, FSCHEME, FELIGREM01, FELIGREM02
QList<DbfField> rvdegFields();
// FDEGREE, FEXAMNO, FSUBCODE, FSUBNAME, FMARKDESC1, FMARKDESC2, FSSUBCODE, FSSUBNAME,
// FSMAXMARKS (N), FQPCODE, FTHEORY (L), FINTASS (L), FRETAIN (L), FCREDITS (N 5.2)
QList<DbfField> rvsubFields();
// FCOLLCODE, FCOLLNAME, FTOWN
QList<DbfField> rvcollFields();
// FREGNO, FDEGREE, FEXAMNO, FCOLLCODE, FNAME, FFATNAME, FMOTNAME, FFIRSTDATE (D), FRVRTDATE (D)
QList<DbfField> rvstudFields();
// FREGNO, FDEGREE, FSCHEME, FEXAMNO, FSUBCODE, FTHUE, FTHVV, FTHIA, FTHTOT, FPRUE, FPRVV,
// FPRIA, FPRTOT, FTHPASSMTH, FPRPASSMTH, FMAXMARKS, FTOTMARKS, FPREVMAX, FPREVTOT, FPERCENT,
// FCLASS, FMCNUMBER, FCLGR, FGP, FCGP, FGRADE, FSGPA (all C)
QList<DbfField> rvmarkFields();
// FREGNO, FDEGREE, FSCHEME, FEXAMNO, FSUBCODE, FSSUBNAME, FMARKS
QList<DbfField> rvdetFields();
// FDEGREE, FEXAMNO, FREGNO, FSUBCODE, FCORRTYPE
QList<DbfField> mresultFields();
// FDEGREE, FEXAMNO, FREGNO, FREASONCD, FREMARKS, FYEAR, FEXAMTYPE
QList<DbfField> withheldFields();
// FDEGREE, FEXAMNO, FREGNO, FSUBCODE, FREGCODE, FPACKET, FEXREGNO
QList<DbfField> tabulateFields();
// FDEGREE, FEXAMNO, FSUBCODE, FSSUBCODE, FCREDITS (N 5.2)
QList<DbfField> subjectFields();

// A degree row of rvdeg with the usual values: exam letter A, year 2024, type
// R, exam date "NOV 2024", scheme "CBCS", no remarks.
QVariantList rvdegRow(const QString& degree, const QString& examno = "A", const QString& year = "2024",
                      const QString& examtype = "R", const QString& examdate = "NOV 2024");

// One exam file set: the rows of its six files.
struct ExamFileSet {
  QString letter = "A";
  QString suffix = "2024.NET";
  QList<QVariantList> rvdeg, rvsub, rvcoll, rvstud, rvmark, rvdet;
};
// Writes ND/NU/NC/NS/NM/NE + letter + suffix into the folder.
void writeExamFileSet(const QString& dir, const ExamFileSet& set);
// The name of one file of a set ("NS" + letter + suffix).
QString examFileName(const ExamFileSet& set, const QString& prefix);

// The tables every set of a folder shares.
struct FolderTables {
  QList<QVariantList> mresult, withheld, tabulate, subject;
  bool withSubject = false;  // write SUBJECT.DBF (institution "027")
};
void writeFolderTables(const QString& dir, const FolderTables& tables);

// A test of the results export: a fresh institution database with the session
// signed in on it (institution "999"), an empty office folder, the CSV
// staging folder and scripted dialogs.
class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString officeDir() const { return office_.path(); }
  // The inputs of a run over the office folder with the window's defaults:
  // colleges "0" to "ZZZZ", register numbers "0" to "ZZZZZZZZ", nothing ticked.
  exporting::results::ResultsInputs inputs() const;
  // Runs the whole export over the office folder's exam file sets.
  exporting::results::ResultsEnd runExport(const exporting::results::ResultsInputs& in);
  // An exam state for one step, with the per-exam values of a set of exam
  // letter A, degree BA1, year 2024, type R, exam date "NOV 2024".
  std::unique_ptr<exporting::results::ResultsExam> examFor(const exporting::results::ResultsInputs& in);
  // Copies a written exam file set and the folder tables into DBFS, as the run does.
  void copyToDbfs(const ExamFileSet& set);
  void setInstitution(const QString& code, const QString& variant = {});

  std::unique_ptr<TestDatabase> db_;
  CaptionRecorder progress_;

 private:
  QTemporaryDir office_;
};

}  // namespace zemra::test
