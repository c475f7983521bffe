/*
 * Writes the small office DBF tables that the registration-phase tests read, and holds helpers to
 * run a phase and read back its rows. Each write function turns its row structs into value lists
 * in the same column order as the field list it passes to writeDbf. Student rows gain ten result
 * columns and ten attempt columns lettered A to J, and result rows are split across one RESULT
 * file per letter. runAs builds a fresh AppExportContext for each run, and the word helpers
 * produce SQL expressions that fold a ten-letter column family into one string.
 */
#include "support/registrations_office.h"

#include "support/dbf_fixture.h"

namespace zemra::test {

namespace {
// Blank or whitespace-only text becomes a null QVariant instead of the text itself.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
// letter(0) is 'A' and letter(9) is 'J'; it names the ten lettered columns and files.
QChar letter(int i) { return QChar(char16_t(u'A' + i)); }
}  // namespace

void writeDegrees(const QString& dir, const QList<OfficeDegree>& rows) {
  QList<QVariantList> data;
  // FDESCPN is derived from the code, so degree BA1 gets "Degree BA1".
  for (const auto& r : rows) data << QVariantList{r.degree, r.examno, r.year, r.examtype, "Degree " + r.degree};
  writeDbf(dir, "DEGREE.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'C', 1},
            {"FDESCPN", 'C', 30}},
           data);
}

void writeStudents(const QString& dir, const QList<OfficeStudent>& rows) {
  QList<DbfField> fields{{"FDEGREE", 'C', 5}, {"FREGNO", 'C', 12}, {"FCOLLCODE", 'C', 4},
                         {"FEXAMNO", 'C', 1}, {"FNAME", 'C', 20}};
  for (int i = 0; i < 10; ++i) fields << DbfField{QString("FRESULT") + letter(i), 'C', 1};
  for (int i = 0; i < 10; ++i) fields << DbfField{QString("FNOATT") + letter(i), 'N', 3};
  QList<QVariantList> data;
  for (const auto& s : rows) {
    QVariantList r{s.degree, textOrNull(s.regno), s.college, s.examno, "Name of " + s.regno};
    // results holds one character per letter; blank characters and positions past its end become
    // null. Example: results "P F" gives FRESULTA=P, FRESULTB=null, FRESULTC=F, and D to J null.
    for (int i = 0; i < 10; ++i) r << (i < s.results.size() ? textOrNull(QString(s.results[i])) : QVariant());
    // attempts always has ten entries, so each FNOATT column gets its own value, null by default.
    for (int i = 0; i < 10; ++i) r << s.attempts[i];
    data << r;
  }
  writeDbf(dir, "STUDENT.DBF", fields, data);
}

void writeOptions(const QString& dir, const QList<OfficeOption>& rows) {
  QList<QVariantList> data;
  for (const auto& o : rows)
    data << QVariantList{o.degree, o.examno, textOrNull(o.regno), o.subcode, textOrNull(o.passmth),
                         o.theoryPassed, o.practicalPassed};
  writeDbf(dir, "OPTIONS.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 8},
            {"FPASSMTH", 'C', 8}, {"FPASSTH", 'L', 1}, {"FPASSPR", 'L', 1}},
           data);
}

void writeResults(const QString& dir, const QList<OfficeResult>& rows) {
  for (int i = 0; i < 10; ++i) {
    QList<QVariantList> data;
    for (const auto& r : rows)
      if (r.examno == QString(letter(i))) data << QVariantList{r.regno, r.examno, r.active, r.year, r.examtype};
    writeDbf(dir, QString("RESULT") + letter(i) + ".DBF",
             {{"FREGNO", 'C', 12}, {"FEXAMNO", 'C', 1}, {"FACTIVE", 'L', 1}, {"FYEAR", 'N', 4},
              {"FEXAMTYPE", 'C', 1}},
             data);
  }
}

void writeWithheld(const QString& dir, const QList<OfficeWithheld>& rows) {
  QList<QVariantList> data;
  for (const auto& w : rows)
    data << QVariantList{w.degree, w.examno, w.regno, textOrNull(w.reason), textOrNull(w.remarks), w.college};
  writeDbf(dir, "WITHHELD.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FREASONCD", 'C', 2},
            {"FREMARKS", 'C', 20}, {"FCOLLCODE", 'C', 4}},
           data);
}

exporting::AppExportInputs wholeRangeInputs(const QString& folder, const QString& examLetters) {
  exporting::AppExportInputs in;
  in.folder = folder;
  in.degreeFrom = "0";
  in.degreeTo = "ZZZZZ";
  in.examLetters = examLetters;
  in.regFrom = "0";
  in.regTo = "ZZZZZZZZ";
  return in;
}

}  // namespace zemra::test

namespace zemra::test {

void RegistrationsTest::runAs(const PhaseFn& phase, const exporting::AppExportInputs& in,
                              const QString& instCode, const QString& degreeList) {
  // A new context is built on every call, so nothing one phase leaves on a context carries into
  // the next run; degreeList is set before the phase runs.
  exporting::AppExportContext ctx(in, instCode, progress_);
  ctx.degreeList = degreeList;
  phase(ctx);
}

QStringList RegistrationsTest::lines(const QString& sql) const {
  QStringList out;
  for (QStringList row : db_->rows(sql)) {
    for (QString& v : row)
      if (v == "<null>") v = "-";
    out << row.join(' ');
  }
  return out;
}

namespace {
// Builds one SQL expression over the ten columns stem+a to stem+j, qualified by alias when one is
// given, with each column substituted for %c in pattern. Without a separator the parts are joined
// by concat; with one they are joined by concat_ws.
QString family(const QString& alias, const QString& stem, const QString& pattern,
               const QString& separator = {}) {
  QStringList parts;
  for (int i = 0; i < 10; ++i) {
    const QString col = (alias.isEmpty() ? QString() : alias + ".") + stem + QChar(char16_t(u'a' + i));
    // replace works on a copy because pattern is const, and it replaces every %c, so all three
    // occurrences in receiptWord's pattern name the column.
    parts << QString(pattern).replace("%c", col);
  }
  return separator.isEmpty() ? "concat(" + parts.join(", ") + ")"
                             : "concat_ws('" + separator + "', " + parts.join(", ") + ")";
}
}  // namespace

QString appearWord(const QString& alias) { return family(alias, "fappear", "ifnull(%c,'-')"); }
QString feeWord(const QString& alias) {
  // Example: feeWord("c") gives concat_ws(',', ifnull(cast(c.fexamfeea as signed),'-'), ...,
  // ifnull(cast(c.fexamfeej as signed),'-')).
  return family(alias, "fexamfee", "ifnull(cast(%c as signed),'-')", ",");
}
QString receiptWord(const QString& alias) {
  // A null receipt shows as "-", an empty string as ".", and any other value as itself.
  return family(alias, "frecptno", "if(%c is null,'-',if(%c='','.',%c))", ",");
}

}  // namespace zemra::test
