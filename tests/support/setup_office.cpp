/*
 * Writes the marks set-up office tables as DBF files through writeDbf, each with a fixed field
 * list, so callers pass only row values in that order. Colleges, degrees, subjects and students
 * take an "IA" or "PR" extension that forms both the prefix and the suffix of the file name. The
 * two marks tables can add a trailing FREPEATER logical field. The SetupExportTest fixture builds
 * inputs that tick every box of a type and runs them through runSetup, or through runSingle for
 * the office folder in single-folder mode.
 */
#include "support/setup_office.h"

#include "platform/dialogs/dialogs.h"
#include "support/dbf_fixture.h"

namespace zemra::test {

void writeSetupColleges(const QString& dir, const QString& ext, const QList<QVariantList>& rows) {
  // With ext "PR" the file is "PRCOLL.PR"; each row must give its eight values in the field order
  // listed.
  writeDbf(dir, ext + "COLL." + ext,
           {{"FCOLLCODE", 'C', 4}, {"FCOLLNAME", 'C', 40}, {"FTOWN", 'C', 20}, {"FCOLLADD1", 'C', 30},
            {"FCOLLADD2", 'C', 30}, {"FCOLLADD3", 'C', 30}, {"FCOLLADD4", 'C', 30}, {"FEXAMCODEP", 'C', 4}},
           rows);
}

void writeSetupDegrees(const QString& dir, const QString& ext, const QList<QVariantList>& rows) {
  writeDbf(dir, ext + "DEG." + ext,
           {{"FDEGREE", 'C', 5}, {"FDESCPN", 'C', 40}, {"FEXAMNO", 'C', 1}, {"FEXAMNAME", 'C', 30},
            {"FTOTSUB", 'N', 2}, {"FFACULTY", 'C', 5}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'C', 1},
            {"FEXAMDATE", 'D', 8}, {"FADYEAR", 'N', 4}, {"FADEXAMTYP", 'C', 1}, {"FMEYEAR", 'N', 4},
            {"FMEEXAMTYP", 'C', 1}},
           rows);
}

void writeSetupSubjects(const QString& dir, const QString& ext, const QList<QVariantList>& rows) {
  writeDbf(dir, ext + "SUB." + ext,
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 6}, {"FSUBNAME", 'C', 40},
            {"FSSUBCODE", 'C', 2}, {"FSSUBNAME", 'C', 30}, {"FSMAXMARKS", 'N', 3}, {"FSHORTNAME", 'C', 10},
            {"FTHEORY", 'L', 1}, {"FINTASS", 'L', 1}, {"FRETAIN", 'L', 1}, {"FMANDATORY", 'L', 1},
            {"FCSUBCODE", 'C', 6}, {"FDOE", 'D', 8}, {"FSESSION", 'C', 10}, {"FQPCODE", 'C', 10},
            {"FSUSPEND", 'L', 1}},
           rows);
}

void writeSetupStudents(const QString& dir, const QString& ext, const QList<QVariantList>& rows) {
  writeDbf(dir, ext + "STUD." + ext,
           {{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FCOLLCODE", 'C', 4},
            {"FNAME", 'C', 30}},
           rows);
}

void writeSetupIaMarks(const QString& dir, const QList<QVariantList>& rows, bool withRepeater) {
  QList<DbfField> fields{{"FDEGREE", 'C', 5},  {"FEXAMNO", 'C', 1}, {"FCOLLCODE", 'C', 4},
                         {"FREGNO", 'C', 12},  {"FSUBCODE", 'C', 6}, {"FYEAR", 'N', 4},
                         {"FEXAMTYPE", 'C', 1}};
  // FREPEATER is appended last, so rows need an eighth trailing value only when withRepeater is
  // true; otherwise the table has seven fields.
  if (withRepeater) fields << DbfField{"FREPEATER", 'L', 1};
  writeDbf(dir, "IAMARKS.IA", fields, rows);
}

void writeSetupPrMarks(const QString& dir, const QList<QVariantList>& rows, bool withRepeater) {
  QList<DbfField> fields{{"FDEGREE", 'C', 5},  {"FEXAMNO", 'C', 1}, {"FCOLLCODE", 'C', 4},
                         {"FOCOLLCODE", 'C', 4}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 6},
                         {"FVVSUB", 'C', 6},   {"FYEAR", 'N', 4},   {"FEXAMTYPE", 'C', 1}};
  // As for IAMARKS.IA, the repeater flag moves the field count from nine to ten, with the extra
  // value at the end of each row.
  if (withRepeater) fields << DbfField{"FREPEATER", 'L', 1};
  writeDbf(dir, "PRMARKS.PR", fields, rows);
}

void writeSetupPairs(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "PRVV.PR", {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FPRSUB", 'C', 6}, {"FVVSUB", 'C', 6}},
           rows);
}

std::string rowsText(const TestDatabase& db, const QString& sql) {
  QStringList lines;
  // Each result row becomes one line with its values joined by "|", and the lines are joined by
  // "\n": rows ["1","A"] and ["2","B"] give "1|A\n2|B".
  for (const QStringList& row : db.rows(sql)) lines << row.join('|');
  return lines.join('\n').toStdString();
}

QSet<int> allSetupBoxes(const QString& type) {
  // Only "Practical Marks" gets boxes 17-22; any other type, including an unknown one, falls
  // through to boxes 0-4.
  if (type == "Practical Marks") return {17, 18, 19, 20, 21, 22};
  return {0, 1, 2, 3, 4};
}

void SetupExportTest::SetUp() {
  MasterDataTest::SetUp();
  // If the base SetUp skipped the test, stop before touching the installation settings.
  if (IsSkipped()) return;
  // Each test starts with the initial login key word set to "Quill".
  setInstallValue("CollegeLogins", "InitialKeyWord", "Quill");
}

exporting::SetupExportInputs SetupExportTest::inputs(const QString& type, const QString& folder,
                                                     const QString& alt) const {
  exporting::SetupExportInputs in;
  in.type = type;
  in.folder = folder;
  in.altDegree = alt;
  // Every box of the type is ticked, as allSetupBoxes gives them.
  in.ticked = allSetupBoxes(type);
  return in;
}

exporting::SetupExportEnd SetupExportTest::runSetup(const exporting::SetupExportInputs& in,
                                                    exporting::SetupVariant variant) {
  // The run reports its captions to progress_, so tests can check what it showed.
  exporting::SetupExportRun run(in, variant, progress_);
  return run.run();
}

exporting::SetupExportEnd SetupExportTest::runSingle(const QString& type, const QString& alt) {
  return runSetup(inputs(type, officeDir(), alt), exporting::SetupVariant::SingleFolder);
}

}  // namespace zemra::test
