#pragma once
// The DBFS copies the subject, revaluation, subject-result and mark-detail
// steps of the results export read, written with the DBF fixture builder, and
// a test base that runs those steps for one exam file set on a fresh
// institution database.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "export/results/results_exam.h"
#include "support/master_data_office.h"

namespace zemra::test {

// rvsub.dbf (the NU file): FDEGREE, FEXAMNO, FSUBCODE, FSUBNAME, FMARKDESC1, FMARKDESC2,
// FSSUBCODE, FSSUBNAME, FSMAXMARKS (N), FQPCODE, FTHEORY, FINTASS, FRETAIN (L).
// With `credits` the same fields and FCREDITS (N 5.1) into SUBJECT.DBF instead.
void writeResultSubjects(const QString& dir, const QList<QVariantList>& rows, bool credits = false);
// rvstud.dbf (the NS file): FREGNO, FDEGREE, FEXAMNO, FCOLLCODE
void writeResultStudents(const QString& dir, const QList<QVariantList>& rows);
// MRESULT.DBF: FREGNO, FDEGREE, FEXAMNO, FSUBCODE, FCORRTYPE
void writeRevaluationEntries(const QString& dir, const QList<QVariantList>& rows);
// WITHHELD.DBF: FDEGREE, FEXAMNO, FREGNO, FREASONCD, FREMARKS, FYEAR (N), FEXAMTYPE
void writeWithheld(const QString& dir, const QList<QVariantList>& rows);
// rvdet.dbf (the NE file): FREGNO, FDEGREE, FSCHEME, FEXAMNO, FSUBCODE, FSSUBNAME, FMARKS (N)
void writeMarkDetails(const QString& dir, const QList<QVariantList>& rows);
// TABULATE.DBF: FDEGREE, FEXAMNO, FREGNO, FSUBCODE, FREGCODE, FPACKET, FEXREGNO
void writeTabulation(const QString& dir, const QList<QVariantList>& rows);

// One row of rvmark.dbf (the NM file); unnamed marks are empty.
struct SubjectResultRow {
  QVariant regno, degree = "BA1", scheme = "S1", examno = "A", subcode;
  QVariant thue, thvv, thia, thtot, prue, prvv, pria, prtot;
  QVariant thpassmth, prpassmth;
  QVariant maxmarks, totmarks, prevmax, prevtot, percent, klass, mcnumber, clgr;
  QVariant gp, cgp, grade, sgpa;
};
void writeSubjectResults(const QString& dir, const QList<SubjectResultRow>& rows);

// A test of the result-marks steps: a fresh database with the session signed
// in, the program's CSV and DBFS folders, scripted dialogs, and an exam file
// set of exam letter A, degree BA1, year 2024, type M, ranges wide open.
class ResultMarksTest : public MasterDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The DBFS folder the steps read.
  QString dbfs() const;
  exporting::results::ResultsInputs inputs() const;
  // A new exam state for the inputs (the previous one is dropped).
  exporting::results::ResultsExam& newExam(const exporting::results::ResultsInputs& in);
  exporting::results::ResultsExam& newExam() { return newExam(inputs()); }
  // Ends a transaction a step left open, the way the run does after an error.
  void rollBackOpenReplacement();
  // Rows of a query on the shared connection (sees its temporary tables).
  std::vector<QStringList> sharedRows(const QString& sql) const;

  std::unique_ptr<exporting::results::ResultsExam> exam_;
};

}  // namespace zemra::test
