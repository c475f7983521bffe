/*
 * Writes the DBF copies that the result-marks steps read, each with a fixed field layout, and
 * implements the ResultMarksTest fixture around them. SetUp builds on MasterDataTest and makes the
 * DBFS folder. newExam replaces the fixture's single ResultsExam with one set to exam letter A,
 * degree BA1, year 2024 and type M, and TearDown drops that exam before the base fixture tears
 * down. Steps can leave a transaction open on the main connection, which rollBackOpenReplacement
 * ends, and sharedRows queries through that same connection.
 */
#include "support/result_marks_office.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include "shell/connection.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"

namespace zemra::test {

void writeResultSubjects(const QString& dir, const QList<QVariantList>& rows, bool credits) {
  // Callers must pass each row's values in exactly this field order, because writeDbf receives the
  // rows unchanged.
  QList<DbfField> fields{{"FDEGREE", 'C', 5},    {"FEXAMNO", 'C', 1},    {"FSUBCODE", 'C', 5},
                         {"FSUBNAME", 'C', 30},  {"FMARKDESC1", 'C', 30}, {"FMARKDESC2", 'C', 30},
                         {"FSSUBCODE", 'C', 2},  {"FSSUBNAME", 'C', 30}, {"FSMAXMARKS", 'N', 3},
                         {"FQPCODE", 'C', 10},   {"FTHEORY", 'L', 1},    {"FINTASS", 'L', 1},
                         {"FRETAIN", 'L', 1}};
  if (credits) fields << DbfField{"FCREDITS", 'N', 5, 1};
  writeDbf(dir, credits ? "SUBJECT.DBF" : "rvsub.dbf", fields, rows);
}

void writeResultStudents(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "rvstud.dbf",
           {{"FREGNO", 'C', 10}, {"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FCOLLCODE", 'C', 4}}, rows);
}

void writeRevaluationEntries(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "MRESULT.DBF",
           {{"FREGNO", 'C', 10}, {"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 5},
            {"FCORRTYPE", 'C', 2}},
           rows);
}

void writeWithheld(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "WITHHELD.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 10}, {"FREASONCD", 'C', 2},
            {"FREMARKS", 'C', 40}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'C', 1}},
           rows);
}

void writeMarkDetails(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "rvdet.dbf",
           {{"FREGNO", 'C', 10}, {"FDEGREE", 'C', 5}, {"FSCHEME", 'C', 2}, {"FEXAMNO", 'C', 1},
            {"FSUBCODE", 'C', 6}, {"FSSUBNAME", 'C', 30}, {"FMARKS", 'N', 3}},
           rows);
}

void writeTabulation(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "TABULATE.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 10}, {"FSUBCODE", 'C', 6},
            {"FREGCODE", 'C', 20}, {"FPACKET", 'C', 4}, {"FEXREGNO", 'C', 10}},
           rows);
}

void writeSubjectResults(const QString& dir, const QList<SubjectResultRow>& rows) {
  QList<QVariantList> values;
  // Values follow the field list below one for one, with klass going to FCLASS; reordering either
  // side would shift every later column.
  for (const SubjectResultRow& r : rows)
    values << QVariantList{r.regno,     r.degree,    r.scheme,   r.examno,  r.subcode,  r.thue,    r.thvv,
                           r.thia,      r.thtot,     r.prue,     r.prvv,    r.pria,     r.prtot,   r.thpassmth,
                           r.prpassmth, r.maxmarks,  r.totmarks, r.prevmax, r.prevtot,  r.percent, r.klass,
                           r.mcnumber,  r.clgr,      r.gp,       r.cgp,     r.grade,    r.sgpa};
  // Marks here are numeric fields, with two decimals for FPERCENT, FGP, FCGP and FSGPA.
  writeDbf(dir, "rvmark.dbf",
           {{"FREGNO", 'C', 10},    {"FDEGREE", 'C', 5},    {"FSCHEME", 'C', 2},    {"FEXAMNO", 'C', 1},
            {"FSUBCODE", 'C', 5},   {"FTHUE", 'N', 3},      {"FTHVV", 'N', 3},      {"FTHIA", 'N', 3},
            {"FTHTOT", 'N', 3},     {"FPRUE", 'N', 3},      {"FPRVV", 'N', 3},      {"FPRIA", 'N', 3},
            {"FPRTOT", 'N', 3},     {"FTHPASSMTH", 'C', 12}, {"FPRPASSMTH", 'C', 12}, {"FMAXMARKS", 'N', 4},
            {"FTOTMARKS", 'N', 4},  {"FPREVMAX", 'N', 4},   {"FPREVTOT", 'N', 4},   {"FPERCENT", 'N', 6, 2},
            {"FCLASS", 'C', 20},    {"FMCNUMBER", 'C', 10}, {"FCLGR", 'C', 8},      {"FGP", 'N', 5, 2},
            {"FCGP", 'N', 6, 2},    {"FGRADE", 'C', 2},     {"FSGPA", 'N', 5, 2}},
           values);
}

void ResultMarksTest::SetUp() {
  MasterDataTest::SetUp();
  // When the base SetUp has skipped the test, nothing more is set up.
  if (IsSkipped()) return;
  // mkpath also succeeds when the folder already exists, so repeated runs reuse it.
  QDir().mkpath(dbfs());
}

void ResultMarksTest::TearDown() {
  // The exam is released before the base fixture's TearDown runs.
  exam_.reset();
  MasterDataTest::TearDown();
}

QString ResultMarksTest::dbfs() const { return exporting::results::ResultsExam::dbfsFolder(); }

exporting::results::ResultsInputs ResultMarksTest::inputs() const {
  exporting::results::ResultsInputs in;
  in.folder = officeDir();
  in.collegeFrom = "0";
  in.collegeTo = "ZZZZ";
  in.regFrom = "0";
  in.regTo = "ZZZZZZZZ";
  return in;
}

exporting::results::ResultsExam& ResultMarksTest::newExam(const exporting::results::ResultsInputs& in) {
  // Assigning a new unique_ptr destroys any previous exam, so only one exam state exists at a
  // time. The fields set after construction fix which exam file set the steps work on.
  exam_ = std::make_unique<exporting::results::ResultsExam>(in, progress_);
  exam_->examLetter = "A";
  exam_->examSuffix = "24.NET";
  exam_->examDegree = "BA1";
  exam_->examYear = "2024";
  exam_->examType = "M";
  return *exam_;
}

void ResultMarksTest::rollBackOpenReplacement() {
  // This acts only when an exam exists and its flag shows an open transaction; the flag is then
  // cleared so a second call does not roll back again.
  if (exam_ && exam_->webTransactionOpen) {
    shell::mainConnection().rollback();
    exam_->webTransactionOpen = false;
  }
}

std::vector<QStringList> ResultMarksTest::sharedRows(const QString& sql) const {
  QSqlQuery q(shell::mainConnection());
  std::vector<QStringList> out;
  // A failing query records a failure with its SQL and error text and returns no rows, so the test
  // carries on with an empty result.
  if (!q.exec(sql)) {
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return out;
  }
  while (q.next()) {
    QStringList row;
    for (int i = 0; i < q.record().count(); ++i)
      row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    out.push_back(row);
  }
  return out;
}

}  // namespace zemra::test
