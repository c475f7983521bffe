/*
 * Lays out the DBF field lists of a results exam file set and of the office folder's shared
 * tables, writes them, and implements the ResultsTest fixture that runs the whole results export
 * over them. An exam file set is six files, each named by a two-letter prefix followed by the
 * set's letter and suffix, while MRESULT, WITHHELD, TABULATE and SUBJECT keep fixed names. Most
 * mark columns in these layouts are text rather than numbers. copyToDbfs copies a set into the
 * DBFS folder under the names rvdeg.dbf to rvdet.dbf, and examFor builds a ResultsExam preset for
 * letter A of degree BA1.
 */
#include "support/results_office.h"

#include <QDir>
#include <QFile>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"

namespace zemra::test {

QList<DbfField> rvdegFields() {
  return {{"FDEGREE", 'C', 15}, {"FDESCPN", 'C', 40},   {"FEXAMNO", 'C', 1},     {"FEXAMNAME", 'C', 30},
          {"FYEAR", 'C', 4},    {"FEXAMTYPE", 'C', 1},  {"FEXAMDATE", 'C', 20},  {"FSCHEME", 'C', 10},
          {"FELIGREM01", 'C', 60}, {"FELIGREM02", 'C', 60}};
}

QList<DbfField> rvsubFields() {
  return {{"FDEGREE", 'C', 15},   {"FEXAMNO", 'C', 1},    {"FSUBCODE", 'C', 10}, {"FSUBNAME", 'C', 40},
          {"FMARKDESC1", 'C', 40}, {"FMARKDESC2", 'C', 40}, {"FSSUBCODE", 'C', 5}, {"FSSUBNAME", 'C', 30},
          {"FSMAXMARKS", 'N', 3},  {"FQPCODE", 'C', 10},   {"FTHEORY", 'L', 1},   {"FINTASS", 'L', 1},
          {"FRETAIN", 'L', 1},     {"FCREDITS", 'N', 5, 2}};
}

QList<DbfField> rvcollFields() { return {{"FCOLLCODE", 'C', 4}, {"FCOLLNAME", 'C', 60}, {"FTOWN", 'C', 30}}; }

QList<DbfField> rvstudFields() {
  return {{"FREGNO", 'C', 12},  {"FDEGREE", 'C', 15},  {"FEXAMNO", 'C', 1},   {"FCOLLCODE", 'C', 4},
          {"FNAME", 'C', 40},   {"FFATNAME", 'C', 40}, {"FMOTNAME", 'C', 40}, {"FFIRSTDATE", 'D', 8},
          {"FRVRTDATE", 'D', 8}};
}

QList<DbfField> rvmarkFields() {
  QList<DbfField> f{{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 15}, {"FSCHEME", 'C', 10}, {"FEXAMNO", 'C', 1},
                    {"FSUBCODE", 'C', 10}};
  // Every mark and result column of this rvmark layout is a 12-character text field, unlike the
  // numeric layout writeSubjectResults uses for rvmark.dbf.
  for (const char* n : {"FTHUE", "FTHVV", "FTHIA", "FTHTOT", "FPRUE", "FPRVV", "FPRIA", "FPRTOT", "FTHPASSMTH",
                        "FPRPASSMTH", "FMAXMARKS", "FTOTMARKS", "FPREVMAX", "FPREVTOT", "FPERCENT", "FCLASS",
                        "FMCNUMBER", "FCLGR", "FGP", "FCGP", "FGRADE", "FSGPA"})
    f << DbfField{n, 'C', 12};
  return f;
}

QList<DbfField> rvdetFields() {
  return {{"FREGNO", 'C', 12},   {"FDEGREE", 'C', 15},  {"FSCHEME", 'C', 10}, {"FEXAMNO", 'C', 1},
          {"FSUBCODE", 'C', 10}, {"FSSUBNAME", 'C', 30}, {"FMARKS", 'C', 10}};
}

QList<DbfField> mresultFields() {
  return {{"FDEGREE", 'C', 15}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 10},
          {"FCORRTYPE", 'C', 2}};
}

QList<DbfField> withheldFields() {
  return {{"FDEGREE", 'C', 15},  {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12},   {"FREASONCD", 'C', 4},
          {"FREMARKS", 'C', 60}, {"FYEAR", 'C', 4},   {"FEXAMTYPE", 'C', 1}};
}

QList<DbfField> tabulateFields() {
  return {{"FDEGREE", 'C', 15}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12},  {"FSUBCODE", 'C', 15},
          {"FREGCODE", 'C', 12}, {"FPACKET", 'C', 10}, {"FEXREGNO", 'C', 12}};
}

QList<DbfField> subjectFields() {
  return {{"FDEGREE", 'C', 15}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 10}, {"FSSUBCODE", 'C', 5},
          {"FCREDITS", 'N', 5, 2}};
}

QVariantList rvdegRow(const QString& degree, const QString& examno, const QString& year, const QString& examtype,
                      const QString& examdate) {
  // Fills the ten fields in rvdegFields order: the description is "Bachelor of " plus the degree,
  // the exam name and scheme are fixed, and both eligibility remarks are null.
  return {degree, "Bachelor of " + degree, examno, "FIRST YEAR", year, examtype, examdate, "CBCS", QVariant(),
          QVariant()};
}

// Example: letter A and suffix 2024.NET with prefix NM give NMA2024.NET.
QString examFileName(const ExamFileSet& set, const QString& prefix) { return prefix + set.letter + set.suffix; }

void writeExamFileSet(const QString& dir, const ExamFileSet& set) {
  // All six files are written even when a row list is empty, so a set always has every file.
  writeDbf(dir, examFileName(set, "ND"), rvdegFields(), set.rvdeg);
  writeDbf(dir, examFileName(set, "NU"), rvsubFields(), set.rvsub);
  writeDbf(dir, examFileName(set, "NC"), rvcollFields(), set.rvcoll);
  writeDbf(dir, examFileName(set, "NS"), rvstudFields(), set.rvstud);
  writeDbf(dir, examFileName(set, "NM"), rvmarkFields(), set.rvmark);
  writeDbf(dir, examFileName(set, "NE"), rvdetFields(), set.rvdet);
}

void writeFolderTables(const QString& dir, const FolderTables& t) {
  writeDbf(dir, "MRESULT.DBF", mresultFields(), t.mresult);
  writeDbf(dir, "WITHHELD.DBF", withheldFields(), t.withheld);
  writeDbf(dir, "TABULATE.DBF", tabulateFields(), t.tabulate);
  // SUBJECT.DBF is written only when withSubject is set; the other three tables are always
  // written, empty when they have no rows.
  if (t.withSubject) writeDbf(dir, "SUBJECT.DBF", subjectFields(), t.subject);
}

void ResultsTest::SetUp() {
  // Without a configured test server, the test is skipped before any database is made.
  if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
  db_ = std::make_unique<TestDatabase>();
  db_->signInSession();
  makeStagingFolder();
  dialogs::Dialogs::useScripted();
  dialogs::Dialogs::reset();
}

void ResultsTest::TearDown() { db_.reset(); }

void ResultsTest::setInstitution(const QString& code, const QString& variant) {
  shell::session().profile.instCode = code;
  shell::session().profile.instVariant = variant;
}

exporting::results::ResultsInputs ResultsTest::inputs() const {
  exporting::results::ResultsInputs in;
  in.folder = officeDir();
  in.collegeFrom = "0";
  in.collegeTo = "ZZZZ";
  in.regFrom = "0";
  in.regTo = "ZZZZZZZZ";
  return in;
}

exporting::results::ResultsEnd ResultsTest::runExport(const exporting::results::ResultsInputs& in) {
  // The exam file sets are listed from the input folder when the run is built, so every file must
  // already be written before runExport is called.
  exporting::results::ResultsRun run(in, progress_, exporting::results::examFileSets(in.folder));
  return run.run();
}

std::unique_ptr<exporting::results::ResultsExam> ResultsTest::examFor(
    const exporting::results::ResultsInputs& in) {
  auto exam = std::make_unique<exporting::results::ResultsExam>(in, progress_);
  exam->examLetter = "A";
  exam->examSuffix = "2024.NET";
  exam->examDegree = "BA1";
  exam->examDate = "NOV 2024";
  // shortExamDate is derived from examDate through ResultsExam::shortDate, so changing examDate
  // here means setting both.
  exam->shortExamDate = exporting::results::ResultsExam::shortDate(exam->examDate);
  exam->examYear = "2024";
  exam->examType = "R";
  return exam;
}

void ResultsTest::copyToDbfs(const ExamFileSet& set) {
  const QString dbfs = exporting::results::ResultsExam::dbfsFolder();
  QDir().mkpath(dbfs);
  const QDir office(officeDir());
  // Any earlier copy is removed first, because QFile::copy does not overwrite, and so a file
  // absent from the office folder is also absent from DBFS. ASSERT_TRUE inside the lambda returns
  // only from the lambda, so later files are still copied after a failed copy.
  auto copy = [&](const QString& from, const QString& to) {
    QFile::remove(dbfs + "/" + to);
    if (QFile::exists(office.filePath(from))) ASSERT_TRUE(QFile::copy(office.filePath(from), dbfs + "/" + to)) << from.toStdString();
  };
  const QList<QPair<QString, QString>> files{{"ND", "rvdeg.dbf"},  {"NU", "rvsub.dbf"}, {"NC", "rvcoll.dbf"},
                                             {"NS", "rvstud.dbf"}, {"NM", "rvmark.dbf"}, {"NE", "rvdet.dbf"}};
  // Exam set files are renamed from their prefixed names to fixed short names; for example,
  // NMA2024.NET becomes rvmark.dbf.
  for (const auto& f : files) copy(examFileName(set, f.first), f.second);
  // Folder tables keep their names, and each is copied only if it exists in the office folder,
  // SUBJECT.DBF included.
  for (const char* n : {"MRESULT.DBF", "WITHHELD.DBF", "TABULATE.DBF", "SUBJECT.DBF"}) copy(n, n);
}

}  // namespace zemra::test
