/*
 * Builds the demo institution: generateOfficeFolder writes a small office folder, whose degree,
 * subject, college, student and option tables are read back to derive each student's registration
 * for the current exam. Those registrations, the subject map and the chosen results letter feed
 * the dBASE file sets written next (marks set-up, results, qualifying marks, despatch, teachers,
 * photos, day log, scholarship, first semester, valuation) and the matching web rows. readTable
 * and writeTable turn records into text maps and text rows into records. SqlTable gathers literals
 * quoted by q and writes them last to one SQL file, as batched 'insert ignore' statements followed
 * by a few updates.
 */
#include "demo_gen.h"

#include "office_folder_gen.h"
#include "dbf_field.h"
#include "platform/dbase/dbf_file.h"
#include "platform/dbase/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <vector>

namespace zemra::tools {
namespace {

using dbase::DbfFile;
using dbase::FieldDef;
using dbase::FieldValue;

constexpr int kYear = 2024;
const QString kYearText = QString::number(kYear);

// The rows of an office table as name -> text maps (logical fields "True" or
// "False", empty fields as empty texts).
std::vector<QHash<QString, QString>> readTable(const QString& path) {
  DbfFile f(path, false, dbase::displayNameOf(QFileInfo(path).fileName()));
  std::vector<QHash<QString, QString>> rows;
  FieldValue v;
  for (int i = 0; i < f.recordCount(); ++i) {
    const char* r = f.record(i);
    // Deleted records are skipped, so the rows come back live and in file order.
    if (DbfFile::isDeleted(r)) continue;
    QHash<QString, QString> row;
    for (const FieldDef& d : f.fields()) {
      f.decode(d, r, v);
      // A field that decodes to none of these kinds leaves text as a null QString, which q later
      // writes as SQL null and loaded as empty text.
      QString text;
      if (v.kind == FieldValue::Integer) text = QString::number(v.integer);
      else if (v.kind == FieldValue::Real) text = QString::number(v.real);
      else if (v.kind == FieldValue::Text) text = QString::fromStdString(v.text);
      row.insert(QString::fromLatin1(d.name), text);
    }
    rows.push_back(row);
  }
  return rows;
}

// Writes one office table; values are given per row in field order, an
// invalid or empty text leaving the field empty.
void writeTable(const QString& dir, const QString& fileName, QList<FieldDef> fields,
                const std::vector<QStringList>& rows) {
  // Offsets start at 1 because the first byte of a dBASE record is its deletion flag; date fields
  // get width 8 and logical fields width 1, whatever the caller gave.
  int offset = 1;
  for (FieldDef& f : fields) {
    if (f.type == 'D') f.width = 8;
    if (f.type == 'L') f.width = 1;
    f.offset = offset;
    offset += f.width;
  }
  const QString path = QDir(dir).filePath(fileName);
  // Removing any old file first lets create start the table from nothing.
  QFile::remove(path);
  const QString display = dbase::displayNameOf(fileName);
  DbfFile::create(path, fields, display);
  DbfFile file(path, true, display);
  std::vector<char> record(file.recordLength(), ' ');
  FieldValue v;
  int n = 0;
  for (const QStringList& row : rows) {
    // Blanking the record for each row leaves a field blank when it has no value or lies beyond a
    // short row; values past the last field are ignored.
    std::fill(record.begin(), record.end(), ' ');
    for (int i = 0; i < fields.size() && i < row.size(); ++i) {
      const QString& text = row[i];
      // An empty text is encoded as null; 'N' fields without decimals parse as integers and the
      // others as reals, unparsable text giving 0; every other type, dates and logicals included,
      // is passed on as text.
      if (text.isEmpty()) {
        v.kind = FieldValue::Null;
      } else if (fields[i].type == 'N' && fields[i].decimals == 0) {
        v.kind = FieldValue::Integer;
        v.integer = text.toLongLong();
      } else if (fields[i].type == 'N') {
        v.kind = FieldValue::Real;
        v.real = text.toDouble();
      } else {
        v.kind = FieldValue::Text;
        v.text = text.toStdString();
      }
      file.encode(fields[i], v, record.data());
    }
    // Records are written in row order from index 0.
    file.writeRecord(n++, record.data());
  }
  file.close();
}

// A field's text as the exports' loads write it: a blank field gives empty
// text, never null (the sub-subject code is part of the subject's key).
QString loaded(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// A quoted SQL text literal, or null for an empty text.
QString q(const QString& s) {
  if (s.isNull()) return QStringLiteral("null");
  QString t = s;
  // Backslashes and quotes are doubled, so the text it's gives 'it''s'. A null text gives the bare
  // word null, an empty one ''.
  t.replace('\\', "\\\\").replace('\'', "''");
  return '\'' + t + '\'';
}

// Collects rows of one table and writes them as multi-row inserts.
class SqlTable {
 public:
  SqlTable(QString table, QStringList columns) : table_(std::move(table)), columns_(std::move(columns)) {}
  // Each literal must already be SQL, from q or a plain number; the row is kept as its
  // parenthesised group.
  void add(const QStringList& literals) { rows_ << '(' + literals.join(", ") + ')'; }
  void write(QTextStream& out) const {
    // Statements hold at most 200 rows; 'insert ignore' makes the database skip rows whose key
    // already exists instead of failing, and a table with no rows writes nothing.
    for (int i = 0; i < rows_.size(); i += 200)
      out << "insert ignore into " << table_ << " (" << columns_.join(", ") << ") values\n  "
          << rows_.mid(i, 200).join(",\n  ") << ";\n";
  }
  int count() const { return int(rows_.size()); }

 private:
  QString table_;
  QStringList columns_;
  QStringList rows_;
};

// True for readTable's "True" and for "T"; any other text, empty included, is false.
bool flag(const QString& logical) { return logical == QLatin1String("True") || logical == QLatin1String("T"); }
QString tf(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

struct Subject {
  // The SUBJECT.DBF row as read, with its internal-assessment flag and whether it is its exam's
  // practical paper.
  QHash<QString, QString> row;
  bool intass = false, practical = false;
};

}  // namespace

// The SQL file is opened only after every office table is written, so a failure on the way leaves
// sqlFile as it was.
DemoSummary generateDemo(const QString& officeDir, const QString& sqlFile) {
  // A few degrees and colleges: every menu entry finds work, every run is short.
  OfficeFolderPlan plan;
  plan.students = 60;
  plan.options = 60 * 6;
  plan.degrees = 4;
  plan.colleges = 4;
  plan.seed = 19;
  // The teacher-education degree's candidates are the ones the cluster
  // centres take.
  plan.degreeCodes = {"BA1", "BCOM1", "BSC1", "BED1"};
  plan.retainInternalAssessment = true;
  plan.registerDigits = 7;
  plan.officeSubjectCodes = true;
  // Its summary is not kept: all counts and rows below are read back from the tables it wrote, so
  // they follow whatever it produced.
  generateOfficeFolder(officeDir, plan);
  const QDir office(officeDir);

  const auto degreeRows = readTable(office.filePath("DEGREE.DBF"));
  const auto subjectRows = readTable(office.filePath("SUBJECT.DBF"));
  const auto collegeRows = readTable(office.filePath("COLLEGE.DBF"));
  const auto studentRows = readTable(office.filePath("STUDENT.DBF"));
  const auto optionRows = readTable(office.filePath("OPTIONS.DBF"));

  // Degree rows by degree and letter; subjects by degree and letter in order.
  QMap<QString, QHash<QString, QString>> degreeOf;  // "BA01/A"
  // QMap keeps the keys sorted, and a second row with the same key replaces the first.
  for (const auto& d : degreeRows) degreeOf.insert(d["FDEGREE"] + '/' + d["FEXAMNO"], d);
  QMap<QString, Subject> subjectOf;  // "BA01/A/01A01"
  QMap<QString, QStringList> subjectsOfExam;  // "BA01/A" -> codes in order
  for (const auto& s : subjectRows) {
    Subject sub{s, flag(s["FINTASS"]), false};
    const QString exam = s["FDEGREE"] + '/' + s["FEXAMNO"];
    // The first paper of every exam also has a practical, examined with a
    // viva voce on the second paper's code.
    sub.practical = subjectsOfExam[exam].isEmpty();
    subjectsOfExam[exam] << s["FSUBCODE"];
    subjectOf.insert(exam + '/' + s["FSUBCODE"], sub);
  }
  QHash<QString, QHash<QString, QString>> studentOf;
  // Keyed by register number; a repeated number keeps its last row.
  for (const auto& s : studentRows) studentOf.insert(s["FREGNO"], s);
  // The current exam's subjects of every student (the options of its letter).
  struct Registration {
    QString regno, degree, letter, college;
    QStringList subjects;
  };
  std::vector<Registration> registrations;
  QHash<QString, int> registrationOf;
  for (const auto& o : optionRows) {
    const auto& s = studentOf[o["FREGNO"]];
    // Only options of the letter the student writes now count; options of other letters are
    // skipped.
    if (o["FEXAMNO"] != s["FEXAMNO"]) continue;
    auto it = registrationOf.find(o["FREGNO"]);
    if (it == registrationOf.end()) {
      // A registration is made at the student's first option of that letter, so registrations
      // follow the order in which OPTIONS.DBF first names each student, and subjects keep option
      // order.
      it = registrationOf.insert(o["FREGNO"], int(registrations.size()));
      registrations.push_back({s["FREGNO"], s["FDEGREE"], s["FEXAMNO"], s["FCOLLCODE"], {}});
    }
    registrations[*it].subjects << o["FSUBCODE"];
  }
  // Gives an empty text when the degree has no row for that letter.
  auto examType = [&](const QString& degree, const QString& letter) {
    return degreeOf.value(degree + '/' + letter).value("FEXAMTYPE");
  };

  DemoSummary summary;
  summary.students = int(studentRows.size());
  summary.colleges = int(collegeRows.size());
  QSet<QString> degreeCodes;
  for (const auto& d : degreeRows) degreeCodes.insert(d["FDEGREE"]);
  // Counted as distinct codes because degree rows are keyed by degree and letter.
  summary.degrees = int(degreeCodes.size());

  // ---- The marks set-up file set (SETUP/) ----
  const QString setupDir = office.filePath("SETUP");
  // mkpath also makes any missing parent folders.
  QDir().mkpath(setupDir);
  const QList<FieldDef> collFields{field("FCOLLCODE", 'C', 4),  field("FCOLLNAME", 'C', 40), field("FTOWN", 'C', 20),
                                   field("FCOLLADD1", 'C', 30), field("FCOLLADD2", 'C', 30), field("FCOLLADD3", 'C', 30),
                                   field("FCOLLADD4", 'C', 30), field("FEXAMCODEP", 'C', 4)};
  const QList<FieldDef> degFields{field("FDEGREE", 'C', 5),   field("FDESCPN", 'C', 40),   field("FEXAMNO", 'C', 1),
                                  field("FEXAMNAME", 'C', 30), field("FTOTSUB", 'N', 2),    field("FFACULTY", 'C', 5),
                                  field("FYEAR", 'N', 4),      field("FEXAMTYPE", 'C', 1),  field("FEXAMDATE", 'D'),
                                  field("FADYEAR", 'N', 4),    field("FADEXAMTYP", 'C', 1), field("FMEYEAR", 'N', 4),
                                  field("FMEEXAMTYP", 'C', 1)};
  const QList<FieldDef> subFields{field("FDEGREE", 'C', 5),    field("FEXAMNO", 'C', 1),   field("FSUBCODE", 'C', 6),
                                  field("FSUBNAME", 'C', 40),  field("FSSUBCODE", 'C', 6), field("FSSUBNAME", 'C', 40),
                                  field("FSMAXMARKS", 'N', 3), field("FSHORTNAME", 'C', 15), field("FTHEORY", 'L'),
                                  field("FINTASS", 'L'),       field("FRETAIN", 'L'),      field("FMANDATORY", 'L'),
                                  field("FCSUBCODE", 'C', 6),  field("FDOE", 'D'),         field("FSESSION", 'C', 10),
                                  field("FQPCODE", 'C', 10),   field("FSUSPEND", 'L')};
  const QList<FieldDef> studFields{field("FREGNO", 'C', 12), field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1),
                                   field("FCOLLCODE", 'C', 4), field("FNAME", 'C', 30)};
  std::vector<QStringList> colls;
  // College names are cut to the 40 characters of FCOLLNAME.
  for (const auto& c : collegeRows)
    colls.push_back({c["FCOLLCODE"], c["FCOLLNAME"].left(40), c["FTOWN"], c["FCOLLADD1"], c["FCOLLADD2"],
                     c["FCOLLADD3"], c["FCOLLADD4"], c["FEXAMCODEP"]});
  // The exams with candidates: their degree rows, subjects and students.
  QSet<QString> examsWithCandidates;
  // Only exams someone is registered for get set-up rows; the set is sorted into a list so the
  // rows come out in a fixed order.
  for (const Registration& r : registrations) examsWithCandidates.insert(r.degree + '/' + r.letter);
  std::vector<QStringList> degs, subs, studs, iaMarks, prMarks, prPairs;
  QStringList exams(examsWithCandidates.begin(), examsWithCandidates.end());
  exams.sort();
  for (const QString& exam : exams) {
    const auto& d = degreeOf[exam];
    // FFACULTY is 'ARTS' for every exam; the three year columns take kYearText and the three
    // exam-type columns the degree row's FEXAMTYPE.
    degs.push_back({d["FDEGREE"], d["FDESCPN"], d["FEXAMNO"], d["FEXAMNAME"], d["FTOTSUB"], "ARTS", kYearText,
                    d["FEXAMTYPE"], d["FEXAMDATE"], kYearText, d["FEXAMTYPE"], kYearText, d["FEXAMTYPE"]});
    const QStringList codes = subjectsOfExam[exam];
    for (const QString& code : codes) {
      // In the row below, FSUBNAME repeats the sub-subject name, and FDOE and FSESSION take the
      // subject's FEXAMDATE and FEXAMTIME.
      const auto& s = subjectOf[exam + '/' + code].row;
      // The same subject row as SUBJECT.DBF and the web's: key, names and
      // combined code agree, so the set-up export finds the web's rows.
      subs.push_back({s["FDEGREE"], s["FEXAMNO"], code, s["FSSUBNAME"], s["FSSUBCODE"], s["FSSUBNAME"],
                      s["FSMAXMARKS"], s["FSHORTNAME"], s["FTHEORY"], s["FINTASS"], s["FRETAIN"], s["FMANDATORY"],
                      code + s["FSSUBCODE"], s["FEXAMDATE"], s["FEXAMTIME"], s["FQPCODE"], s["FSUSPEND"]});
    }
    // A practical-viva pair is kept only for exams with at least two papers: the first paper with
    // the second.
    if (codes.size() > 1)
      prPairs.push_back({d["FDEGREE"], d["FEXAMNO"], codes[0], codes[1]});
  }
  for (const Registration& r : registrations) {
    // Student names are cut to the 30 characters of FNAME.
    studs.push_back({r.regno, r.degree, r.letter, r.college, studentOf[r.regno]["FNAME"].left(30)});
    const QString exam = r.degree + '/' + r.letter;
    for (const QString& code : r.subjects) {
      const Subject& s = subjectOf[exam + '/' + code];
      // One internal-assessment slot per registered paper with FINTASS set.
      if (s.intass)
        iaMarks.push_back({r.degree, r.letter, r.college, r.regno, code, kYearText, examType(r.degree, r.letter)});
      if (s.practical) {
        const QStringList codes = subjectsOfExam[exam];
        // The practical row names the student's college twice, as FCOLLCODE and FOCOLLCODE, and
        // the exam's second paper as the viva, empty when the exam has only one paper.
        prMarks.push_back({r.degree, r.letter, r.college, r.college, r.regno, code, codes.value(1), kYearText,
                           examType(r.degree, r.letter)});
      }
    }
  }
  // The same four tables are written twice, as IACOLL.IA, IADEG.IA, IASUB.IA and IASTUD.IA and the
  // same names with PR.
  for (const QString ext : {QStringLiteral("IA"), QStringLiteral("PR")}) {
    writeTable(setupDir, ext + "COLL." + ext, collFields, colls);
    writeTable(setupDir, ext + "DEG." + ext, degFields, degs);
    writeTable(setupDir, ext + "SUB." + ext, subFields, subs);
    writeTable(setupDir, ext + "STUD." + ext, studFields, studs);
  }
  writeTable(setupDir, "IAMARKS.IA",
             {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FCOLLCODE", 'C', 4), field("FREGNO", 'C', 12),
              field("FSUBCODE", 'C', 6), field("FYEAR", 'N', 4), field("FEXAMTYPE", 'C', 1)},
             iaMarks);
  writeTable(setupDir, "PRMARKS.PR",
             {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FCOLLCODE", 'C', 4),
              field("FOCOLLCODE", 'C', 4), field("FREGNO", 'C', 12), field("FSUBCODE", 'C', 6),
              field("FVVSUB", 'C', 6), field("FYEAR", 'N', 4), field("FEXAMTYPE", 'C', 1)},
             prMarks);
  writeTable(setupDir, "PRVV.PR",
             {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FPRSUB", 'C', 6), field("FVVSUB", 'C', 6)},
             prPairs);

  // ---- The results file set (RESULTS/): the exam letter most students wrote ----
  QMap<QString, int> perLetter;
  for (const Registration& r : registrations) ++perLetter[r.letter];
  QString letter;
  for (auto it = perLetter.cbegin(); it != perLetter.cend(); ++it)
    if (letter.isEmpty() || it.value() > perLetter[letter]) letter = it.key();
  summary.resultLetter = letter;
  const QString resultsDir = office.filePath("RESULTS");
  QDir().mkpath(resultsDir);
  QSet<QString> resultDegrees;
  for (const Registration& r : registrations)
    if (r.letter == letter) resultDegrees.insert(r.degree);
  QStringList resultDegreeList(resultDegrees.begin(), resultDegrees.end());
  // Sorted so the degrees' file sets and the running serial numbers come out in a fixed order.
  resultDegreeList.sort();
  // One file set per degree, as the office hands over an examination's
  // results: the set's subjects are loaded under its degree.
  std::vector<QStringList> tabulate, resultSubjects;
  // Numbers the mark rows across all degrees of the results set, in FMCNUMBER.
  int serial = 0;
  for (const QString& degree : resultDegreeList) {
    std::vector<QStringList> rvdeg, rvsub, rvcoll, rvstud, rvmark, rvdet;
    const auto& d = degreeOf[degree + '/' + letter];
    rvdeg.push_back({degree, d["FDESCPN"], letter, d["FEXAMNAME"], kYearText, d["FEXAMTYPE"], "NOV 2024", "CBCS", "", ""});
    for (const QString& code : subjectsOfExam[degree + '/' + letter]) {
      const auto& s = subjectOf[degree + '/' + letter + '/' + code].row;
      // Maximum marks are '100' and credits '4.00' for every subject, whatever SUBJECT.DBF says.
      rvsub.push_back({degree, letter, code, s["FSSUBNAME"], s["FMARKDESC1"], s["FMARKDESC2"], s["FSSUBCODE"],
                       s["FSSUBNAME"].left(30), "100", s["FQPCODE"], s["FTHEORY"], s["FINTASS"], s["FRETAIN"], "4.00"});
    }
    resultSubjects.insert(resultSubjects.end(), rvsub.begin(), rvsub.end());
    // Each degree's set lists every college, not only those with candidates.
    for (const auto& c : collegeRows) rvcoll.push_back({c["FCOLLCODE"], c["FCOLLNAME"], c["FTOWN"]});
    for (const Registration& r : registrations) {
      if (r.letter != letter || r.degree != degree) continue;
      const auto& s = studentOf[r.regno];
      rvstud.push_back(
          {r.regno, r.degree, letter, r.college, s["FNAME"], s["FFATNAME"], s["FMOTNAME"], "2025-01-25", "2025-02-10"});
      for (int i = 0; i < r.subjects.size(); ++i) {
        const QString& code = r.subjects[i];
        // Marks come from the register number's last two digits and the paper's position: for a
        // number ending 37, paper 1 gets 40 + (259 + 11) mod 41 = 64 and internal marks 10 + 38
        // mod 11 = 15, a total of 79.
        const int ue = 40 + (r.regno.right(2).toInt() * 7 + i * 11) % 41;  // 40..80
        const int ia = 10 + (r.regno.right(2).toInt() + i) % 11;           // 10..20
        const int tot = ue + ia;
        // Columns follow the NM table's fields: theory exam marks, internal marks and their total,
        // a fixed pass-month text, maximum '100', the total again, the serial in FMCNUMBER, and
        // grade A for 60 or more, else B.
        rvmark.push_back({r.regno, r.degree, "CBCS", letter, code, QString::number(ue), "", QString::number(ia),
                          QString::number(tot), "", "", "", "", "NOV2024", "", "100", QString::number(tot), "", "", "",
                          "", QString::number(++serial), "", "", "", tot >= 60 ? "A" : "B", ""});
        rvdet.push_back({r.regno, r.degree, "CBCS", letter, code, "THEORY", QString::number(ue)});
        // Register code 'R' with the register number's last six characters, packet 'P' with the
        // subject code, then the register number again.
        tabulate.push_back({r.degree, letter, r.regno, code, "R" + r.regno.right(6), "P" + code, r.regno});
      }
      ++summary.resultStudents;
    }
    // File names join a prefix, the letter and this suffix, e.g. degree BSC1 and letter C give
    // NSCBSC12024.NET for the students.
    const QString suffix = degree + QStringLiteral("2024.NET");
    writeTable(resultsDir, "ND" + letter + suffix,
               {field("FDEGREE", 'C', 15), field("FDESCPN", 'C', 40), field("FEXAMNO", 'C', 1), field("FEXAMNAME", 'C', 30),
                field("FYEAR", 'C', 4), field("FEXAMTYPE", 'C', 1), field("FEXAMDATE", 'C', 20), field("FSCHEME", 'C', 10),
                field("FELIGREM01", 'C', 60), field("FELIGREM02", 'C', 60)},
               rvdeg);
    writeTable(resultsDir, "NU" + letter + suffix,
               {field("FDEGREE", 'C', 15), field("FEXAMNO", 'C', 1), field("FSUBCODE", 'C', 10), field("FSUBNAME", 'C', 40),
                field("FMARKDESC1", 'C', 40), field("FMARKDESC2", 'C', 40), field("FSSUBCODE", 'C', 6),
                field("FSSUBNAME", 'C', 30), field("FSMAXMARKS", 'N', 3), field("FQPCODE", 'C', 10), field("FTHEORY", 'L'),
                field("FINTASS", 'L'), field("FRETAIN", 'L'), field("FCREDITS", 'N', 5, 2)},
               rvsub);
    writeTable(resultsDir, "NC" + letter + suffix,
               {field("FCOLLCODE", 'C', 4), field("FCOLLNAME", 'C', 60), field("FTOWN", 'C', 30)}, rvcoll);
    writeTable(resultsDir, "NS" + letter + suffix,
               {field("FREGNO", 'C', 12), field("FDEGREE", 'C', 15), field("FEXAMNO", 'C', 1), field("FCOLLCODE", 'C', 4),
                field("FNAME", 'C', 40), field("FFATNAME", 'C', 40), field("FMOTNAME", 'C', 40), field("FFIRSTDATE", 'D'),
                field("FRVRTDATE", 'D')},
               rvstud);
    {
      QList<FieldDef> f{field("FREGNO", 'C', 12), field("FDEGREE", 'C', 15), field("FSCHEME", 'C', 10),
                        field("FEXAMNO", 'C', 1), field("FSUBCODE", 'C', 10)};
      // All 22 mark and result columns are 12-character text fields.
      for (const char* n : {"FTHUE", "FTHVV", "FTHIA", "FTHTOT", "FPRUE", "FPRVV", "FPRIA", "FPRTOT", "FTHPASSMTH",
                            "FPRPASSMTH", "FMAXMARKS", "FTOTMARKS", "FPREVMAX", "FPREVTOT", "FPERCENT", "FCLASS",
                            "FMCNUMBER", "FCLGR", "FGP", "FCGP", "FGRADE", "FSGPA"})
        f << field(n, 'C', 12);
      writeTable(resultsDir, "NM" + letter + suffix, f, rvmark);
    }
    writeTable(resultsDir, "NE" + letter + suffix,
               {field("FREGNO", 'C', 12), field("FDEGREE", 'C', 15), field("FSCHEME", 'C', 10), field("FEXAMNO", 'C', 1),
                field("FSUBCODE", 'C', 10), field("FSSUBNAME", 'C', 30), field("FMARKS", 'C', 10)},
               rvdet);
  }
  // MRESULT and WITHHELD get no rows; TABULATE gets one row per results mark.
  writeTable(resultsDir, "MRESULT.DBF",
             {field("FDEGREE", 'C', 15), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12), field("FSUBCODE", 'C', 10),
              field("FCORRTYPE", 'C', 2)},
             {});
  writeTable(resultsDir, "WITHHELD.DBF",
             {field("FDEGREE", 'C', 15), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12), field("FREASONCD", 'C', 4),
              field("FREMARKS", 'C', 60), field("FYEAR", 'C', 4), field("FEXAMTYPE", 'C', 1)},
             {});
  writeTable(resultsDir, "TABULATE.DBF",
             {field("FDEGREE", 'C', 15), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12), field("FSUBCODE", 'C', 15),
              field("FREGCODE", 'C', 12), field("FPACKET", 'C', 10), field("FEXREGNO", 'C', 12)},
             tabulate);

  // ---- The qualifying-marks folder (PGMARKS/) ----
  // The university's own final-year students who applied for post-graduate
  // admission (db/demo/030_pg_admission.sql: every third applicant, register
  // number "Q" and the applicant's number in seven digits; odd numbers
  // science, even commerce), with six semesters of three papers each.
  const QString pgDir = office.filePath("PGMARKS");
  QDir().mkpath(pgDir);
  std::vector<QStringList> pgDegrees{{"BSC3", "ABCDEF", ""}, {"BCOM3", "ABCDEF", ""}};
  std::vector<QStringList> pgStudents, pgCum;
  QMap<QString, std::vector<QStringList>> pgResults, pgMarks;
  // Papers of a semester: two of the main subject and one language.
  auto pgPapers = [](const QString& degree, const QString& letter) {
    const QString stem = degree == "BSC3" ? "PCM" : "COM";
    return QStringList{stem + letter + "1", stem + letter + "2", "ENG" + letter};
  };
  const QString letters = QStringLiteral("ABCDEF");
  // n runs 3, 6 and so on to 48: sixteen students, numbered 'Q' and seven digits (Q0000003), odd n
  // in BSC3 and even n in BCOM3.
  for (int n = 3; n <= 48; n += 3) {
    const QString regno = QStringLiteral("Q%1").arg(n, 7, 10, QChar('0'));
    const QString degree = n % 2 ? "BSC3" : "BCOM3";
    // College C00 plus 1 + n mod 4, e.g. n 6 gives C003; FTOTPASS lists all six semesters.
    pgStudents.push_back({degree, regno, "C00" + QString::number(1 + n % 4), letters});
    for (int l = 0; l < letters.size(); ++l) {
      const QString letter = letters.mid(l, 1);
      pgResults[letter].push_back({degree, regno, "P"});
      const QStringList papers = pgPapers(degree, letter);
      for (int p = 0; p < papers.size(); ++p)
        pgMarks[letter].push_back({degree, letter, regno, papers[p], QString::number(55 + (n * 7 + l * 5 + p * 3) % 40),
                                   "0", "T", "MAY" + QString::number(21 + l / 2)});
    }
    // CUMMARKS holds one row per student: 60 in semester A's first paper.
    pgCum.push_back({degree, "A", regno, pgPapers(degree, "A")[0], "60", "0", "T", "MAY21"});
  }
  const QList<FieldDef> pgMarkFields{field("FDEGREE", 'C', 6), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 8),
                                     field("FSUBCODE", 'C', 8), field("FMARKS", 'N', 6, 2), field("FGRACEMARK", 'N', 4, 1),
                                     field("FPASS", 'L'), field("FPASSMTH", 'C', 6)};
  const QList<FieldDef> pgResultFields{field("FDEGREE", 'C', 6), field("FREGNO", 'C', 8), field("FRESULT", 'C', 1)};
  writeTable(pgDir, "DEGREE.DBF", {field("FDEGREE", 'C', 6), field("FLEASTEXAM", 'C', 10), field("FNEXTEXAM", 'C', 1)},
             pgDegrees);
  writeTable(pgDir, "CUMMARKS.DBF", pgMarkFields, pgCum);
  writeTable(pgDir, "STUDENT.DBF",
             {field("FDEGREE", 'C', 6), field("FREGNO", 'C', 8), field("FCOLLCODE", 'C', 4), field("FTOTPASS", 'C', 10)},
             pgStudents);
  // RESULTA to RESULTJ and MARKSA to MARKSJ are all written; G to J get no rows.
  for (const char l : QByteArray("ABCDEFGHIJ")) {
    const QString letter(QChar::fromLatin1(l));
    writeTable(pgDir, "RESULT" + letter + ".DBF", pgResultFields, pgResults.value(letter));
    writeTable(pgDir, "MARKS" + letter + ".DBF", pgMarkFields, pgMarks.value(letter));
  }

  // ---- Answer-book despatch: the colleges' bundles of the results exam's
  // papers on the web, and the office's receipts of them (DESPATCH/ABREC.DBF,
  // which the operator copies into the program's DBFS folder) ----
  SqlTable despatch("colldesp", {"fqpcode", "fcollcode", "fbuno"});
  {
    // Counts answer scripts per question paper and college among the results letter's candidates;
    // QMap orders the keys, so bundle numbers follow that order.
    QMap<QString, int> scripts;  // "qpcode/college" -> answer scripts
    for (const Registration& r : registrations) {
      if (r.letter != letter) continue;
      for (const QString& code : r.subjects)
        ++scripts[subjectOf[r.degree + '/' + letter + '/' + code].row["FQPCODE"] + '/' + r.college];
    }
    std::vector<QStringList> receipts;
    int bundle = 0;
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
      // The key is split at its first '/' back into question paper and college.
      const QString qp = it.key().section('/', 0, 0), college = it.key().section('/', 1);
      // Bundles are numbered B0001 upward across all keys.
      const QString buno = QStringLiteral("B%1").arg(++bundle, 4, 10, QChar('0'));
      despatch.add({q(qp), q(college), q(buno)});
      // FSPRESENT and FAPRESENT both carry the script count.
      receipts.push_back({qp, college, "2024-12-05", buno, QString::number(it.value()), QString::number(it.value())});
    }
    const QString despatchDir = office.filePath("DESPATCH");
    QDir().mkpath(despatchDir);
    writeTable(despatchDir, "ABREC.DBF",
               {field("FQPCODE", 'C', 10), field("FCOLLCODE", 'C', 4), field("FRECDDATE", 'D'), field("FBUNDLENO", 'C', 5),
                field("FSPRESENT", 'C', 5), field("FAPRESENT", 'C', 5)},
               receipts);
  }

  // ---- The office's teacher table (CMS/masteach.dbf) and the web's
  // teacher list: the valuation-eligible teachers not yet in the office
  // table are the ones the teacher import appends ----
  SqlTable teachers("masteach", {"fteachcode", "fteachname", "fmobile", "fvalelig"});
  {
    const QString cmsDir = office.filePath("CMS");
    QDir().mkpath(cmsDir);
    std::vector<QStringList> known;
    // Twelve teachers T001 to T012, named 'DR ' and the father's name of student row t x 5,
    // wrapping round; the mobile is '98800' and t in five digits. T004, T008 and T012 are not
    // valuation-eligible.
    for (int t = 1; t <= 12; ++t) {
      const QString code = QStringLiteral("T%1").arg(t, 3, 10, QChar('0'));
      const auto& model = studentRows[size_t(t * 5) % studentRows.size()];
      const QString name = "DR " + model["FFATNAME"];
      teachers.add({q(code), q(name), q(QStringLiteral("98800%1").arg(t, 5, 10, QChar('0'))),
                    q(t % 4 == 0 ? "No" : "Yes")});
      // Only T001 to T003 enter the office table, so six eligible teachers (T005 to T007 and T009
      // to T011) are on the web alone.
      if (t <= 3) known.push_back({code, name.left(25), QStringLiteral("98800%1").arg(t, 5, 10, QChar('0')), "SCI"});
    }
    writeTable(cmsDir, "masteach.dbf",
               {field("FTEACHCODE", 'C', 10), field("FTEACHNAME", 'C', 40), field("FMOBILE", 'C', 12), field("FDEPT", 'C', 5)},
               known);
  }

  // ---- Student photos: the web photo store's copy (PHOTOS/Adm, which the
  // photo download leaves in the program's Photos folder) holds a photo of
  // every student of the first college, named as the portal stored it ----
  QHash<QString, QString> photoPathOf;  // register number -> stored path
  {
    const QString store = office.filePath("PHOTOS/Adm");
    QString firstCollege;
    for (const auto& c : collegeRows)
      if (firstCollege.isEmpty() || c["FCOLLCODE"] < firstCollege) firstCollege = c["FCOLLCODE"];
    int n = 0;
    for (const auto& st : studentRows) {
      if (st["FCOLLCODE"] != firstCollege) continue;
      // One folder per degree, lower-cased; photos are numbered p0001.jpg upward across all of
      // them.
      const QString folder = st["FDEGREE"].toLower();
      const QString name = QStringLiteral("p%1.jpg").arg(++n, 4, 10, QChar('0'));
      QDir().mkpath(store + '/' + folder);
      QImage photo(120, 150, QImage::Format_RGB32);
      photo.fill(QColor(0xD8, 0xE0, 0xEA));
      QPainter paint(&photo);
      // A head and shoulders in a shade of the student's own (no text: the
      // generator runs without fonts).
      const QColor shade = QColor::fromHsv((n * 47) % 360, 90, 150);
      paint.setPen(Qt::NoPen);
      paint.setBrush(shade);
      paint.drawEllipse(35, 25, 50, 60);
      paint.drawRoundedRect(15, 95, 90, 70, 30, 30);
      // The painter must end before the image is saved.
      paint.end();
      if (!photo.save(store + '/' + folder + '/' + name, "JPG"))
        throw dbase::Error("Cannot write the photo " + store + '/' + folder + '/' + name);
      // This stored path becomes the student's fphotopath; students of other colleges get null.
      photoPathOf.insert(st["FREGNO"], "student_photos/" + folder + '/' + name);
    }
  }

  // ---- The office's day log (DAYLOG/DAYLOG.DBF): the work of two office
  // computers, the first day's rows sent to the central log already ----
  {
    const QString dayLogDir = office.filePath("DAYLOG");
    QDir().mkpath(dayLogDir);
    std::vector<QStringList> log;
    const char* const work[] = {"Marks entered", "Result printed", "Registration corrected", "Photos renamed"};
    // Twelve rows: k 1 to 4 carry the first day and 1 in FDELETED, the rest the second day and 0;
    // FPRINTED is Y for k 3, 6, 9 and 12; odd k come from DEMO-PC1 and CLERK1, even k from
    // DEMO-PC2 and CLERK2; the hour is 9 + k / 2 at :15 for odd k and :45 for even, so k 1 gives
    // 09:15:00 and k 2 gives 10:45:00.
    for (int k = 1; k <= 12; ++k)
      log.push_back({k % 3 ? "N" : "Y", QString::number(k), k <= 4 ? "2024-12-02" : "2024-12-03",
                     QStringLiteral("%1:%2:00").arg(9 + k / 2, 2, 10, QChar('0')).arg(k % 2 ? 15 : 45),
                     k % 2 ? "DEMO-PC1" : "DEMO-PC2", k % 2 ? "CLERK1" : "CLERK2", work[k % 4],
                     QStringLiteral("C%1").arg(1 + k % 2), k <= 4 ? "1" : "0"});
    writeTable(dayLogDir, "DAYLOG.DBF",
               {field("FPRINTED", 'C', 1), field("FSLNO", 'N', 6), field("FDATE", 'D'), field("FTIME", 'C', 8),
                field("FCOMPNAME", 'C', 20), field("FLOGNAME", 'C', 20), field("FREMARKS", 'C', 60),
                field("FCLIENTID", 'C', 20), field("FDELETED", 'N', 1)},
               log);
  }

  // ---- The office tables of the scholarship-portal upload (SSP/): the
  // second-year students (exam C or D) with their first-year marks ----
  {
    const QString sspDir = office.filePath("SSP");
    QDir().mkpath(sspDir);
    std::vector<QStringList> sspStudents;
    QMap<QString, std::vector<QStringList>> sspResults;
    for (const Registration& r : registrations) {
      // Only candidates writing exam C or D.
      if (r.letter != "C" && r.letter != "D") continue;
      const int seed = r.regno.right(3).toInt();
      // First-year marks out of 800 come from the register number's last three digits: ending 125
      // gives 420 + 125 = 545 and 400 + 875 mod 320 = 635.
      const int maxA = 800, maxB = 800, marksA = 420 + seed % 300, marksB = 400 + (seed * 7) % 320;
      sspStudents.push_back({r.regno, r.degree, studentOf[r.regno]["FNAME"].left(30), r.college, "MAR23", "SEP23",
                             QString::number(maxA), QString::number(marksA), "Y", QString::number(maxB),
                             QString::number(marksB), "Y"});
      // The current letter's result row has 0 of 0, while RESULTA and RESULTB carry the first-year
      // marks, so a C candidate appears in RESULTA, RESULTB and RESULTC.
      sspResults[r.letter].push_back({r.degree, r.regno, r.letter, "0", "0"});
      sspResults["A"].push_back({r.degree, r.regno, "A", QString::number(maxA), QString::number(marksA)});
      sspResults["B"].push_back({r.degree, r.regno, "B", QString::number(maxB), QString::number(marksB)});
    }
    writeTable(sspDir, "STUDENT.DBF",
               {field("FREGNO", 'C', 8), field("FDEGREE", 'C', 5), field("FNAME", 'C', 30), field("FCOLLCODE", 'C', 4),
                field("FLEXAMA", 'C', 5), field("FLEXAMB", 'C', 5), field("FMAXMARKSA", 'N', 5), field("FMARKSA", 'N', 5),
                field("FRESULTA", 'C', 1), field("FMAXMARKSB", 'N', 5), field("FMARKSB", 'N', 5),
                field("FRESULTB", 'C', 1)},
               sspStudents);
    // RESULTA to RESULTD are all written, with no rows for a letter nobody has.
    for (const char l : QByteArray("ABCD")) {
      const QString letterName(QChar::fromLatin1(l));
      writeTable(sspDir, "RESULT" + letterName + ".DBF",
                 {field("FDEGREE", 'C', 5), field("FREGNO", 'C', 8), field("FEXAMNO", 'C', 1), field("FMAXMARKS", 'N', 5),
                  field("FTOTMARKS", 'N', 5)},
                 sspResults.value(letterName));
    }
    writeTable(sspDir, "WITHHELD.DBF",
               {field("FDEGREE", 'C', 5), field("FREGNO", 'C', 8), field("FEXAMNO", 'C', 1), field("FREMARKS", 'C', 20)},
               {});
  }

  // ---- The office tables the first-semester students are written into
  // (FIRSTSEM/, still empty but for the degree rows of the new batch's exam)
  // and the office's student identifier table (STUDID/) ----
  {
    const QString firstDir = office.filePath("FIRSTSEM");
    QDir().mkpath(firstDir);
    std::vector<QStringList> firstDegrees;
    QStringList codes(degreeCodes.begin(), degreeCodes.end());
    codes.sort();
    // One degree row per distinct degree code, for exam A of kYearText with exam type 1 and six
    // terms; the student, result and option tables here and STUDID.DBF get no rows.
    for (const QString& d : codes) firstDegrees.push_back({d, "A", kYearText, "1", "6"});
    writeTable(firstDir, "DEGREE.DBF",
               {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FYEAR", 'N', 4), field("FEXAMTYPE", 'N', 1),
                field("FMAXTERMS", 'N', 2)},
               firstDegrees);
    writeTable(firstDir, "STUDENT.DBF",
               {field("FREGNO", 'C', 12), field("FAREGNO", 'C', 12), field("FNAME", 'C', 60), field("FFATNAME", 'C', 40),
                field("FDOB", 'D'), field("FSEX", 'C', 6), field("FCASTE", 'C', 10), field("FGROUP", 'C', 10),
                field("FNATIONAL", 'C', 12), field("FCOLLCODE", 'C', 4), field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1),
                field("FCURRADD1", 'C', 30), field("FCURRADD2", 'C', 30), field("FCURRADD3", 'C', 30),
                field("FCURRADD4", 'C', 30), field("FPERMADD1", 'C', 30), field("FPERMADD2", 'C', 30),
                field("FPERMADD3", 'C', 30), field("FPERMADD4", 'C', 30), field("FMOTNAME", 'C', 40)},
               {});
    writeTable(firstDir, "RESULTA.DBF",
               {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12), field("FCOLLCODE", 'C', 4),
                field("FAPPLICAT", 'L'), field("FAPPNO", 'C', 8), field("FACTIVE", 'L'), field("FRESULT", 'C', 4),
                field("FELIGIBLE", 'L'), field("FYEAR", 'N', 4), field("FEXAMTYPE", 'N', 1), field("FLYEAR", 'N', 4),
                field("FLEXAMTYPE", 'N', 1)},
               {});
    writeTable(firstDir, "OPTIONS.DBF",
               {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12), field("FSUBCODE", 'C', 8),
                field("FPASS", 'L'), field("FPASSMTH", 'C', 6), field("FPASSTH", 'L'), field("FPASSTHMTH", 'C', 6),
                field("FPASSPR", 'L'), field("FPASSPRMTH", 'C', 6), field("FMARKS", 'N', 5), field("FTHMARKS", 'N', 5),
                field("FPRMARKS", 'N', 5), field("FGRACE2", 'N', 3), field("FPERCENT", 'N', 6, 2), field("FDELETED", 'L')},
               {});
    const QString idDir = office.filePath("STUDID");
    QDir().mkpath(idDir);
    writeTable(idDir, "STUDID.DBF",
               {field("FAREGNO", 'C', 12), field("FDEGREE", 'C', 5), field("FFOLDER", 'C', 5), field("FREGNO", 'C', 12),
                field("FDOR", 'D')},
               {});
  }

  // ---- The web rows ----
  SqlTable degree("degree", {"fdegree", "fexamno", "fdescpn", "fexamname", "ftotsub", "ffaculty", "fadyear",
                             "fadexamtyp", "fmeyear", "fmeexamtyp", "fexamdate", "frvfee", "frtfee", "fxeroxfee",
                             "fcvfee", "frifee", "frvdays", "frtdays", "fxrdays", "fcvdays", "fridays",
                             "fdeggrp", "fsspdegcode", "fsspcombcode"});
  // FTOTSUB goes in unquoted as a number and the faculty is cut to 10 characters; the SSP codes
  // built here match the scholarship masters written at the end.
  for (const auto& d : degreeRows)
    degree.add({q(d["FDEGREE"]), q(d["FEXAMNO"]), q(d["FDESCPN"]), q(d["FEXAMNAME"]), d["FTOTSUB"], q(d["FFACULTY"].left(10)),
                q(kYearText), q(d["FEXAMTYPE"]), q(kYearText), q(d["FEXAMTYPE"]), q(d["FEXAMDATE"]),
                // Revaluation, retotalling, copy, challenge and re-issue fees and their days.
                "500", "300", "200", "0", "0", "10", "10", "10", "0", "0",
                // Degree groups: the cluster centres serve group "ED".
                q(d["FDEGREE"] == "BED1" ? "ED" : "UG"),
                // The scholarship portal's course and combination codes.
                q("SSP" + d["FDEGREE"]), q("SSP" + d["FDEGREE"] + "C1")});
  SqlTable subject("subject", {"fdegree", "fexamno", "fsubcode", "fssubcode", "fsubname", "fssubname", "fsmaxmarks",
                               "fshortname", "fsubshort", "ftheory", "fintass", "fretain", "fmandatory", "fsuspend",
                               "fcsubcode", "fdoe", "fsession", "fqpcode", "fdeleted"});
  // The rows the application export makes of SUBJECT.DBF: the name from the
  // two mark descriptions, the combined code from subject and sub-subject.
  for (const auto& s : subjectRows)
    subject.add({q(s["FDEGREE"]), q(s["FEXAMNO"]), q(s["FSUBCODE"]), q(loaded(s["FSSUBCODE"])),
                 q(s["FMARKDESC1"] + ' ' + s["FMARKDESC2"]), q(s["FSSUBNAME"]), s["FSMAXMARKS"], q(s["FSHORTNAME"]),
                 q(s["FSUBSHORT"]), q(tf(flag(s["FTHEORY"]))), q(tf(flag(s["FINTASS"]))), q(tf(flag(s["FRETAIN"]))),
                 q(tf(flag(s["FMANDATORY"]))), q(tf(flag(s["FSUSPEND"]))), q(s["FSUBCODE"] + s["FSSUBCODE"]),
                 q(s["FEXAMDATE"]), q(s["FEXAMTIME"]), q(s["FQPCODE"]), q("F")});
  // The qualifying papers with the groups the post-graduate merit counts:
  // the main subject's papers ("O") and the language ("L").
  SqlTable pgSubject("subject", {"fdegree", "fexamno", "fsubcode", "fssubcode", "fsubname", "fsmaxmarks", "ftheory",
                                 "fdeleted", "fentsubcode", "fentsubname", "fentsubtype"});
  // 2 degrees x 6 semesters x 3 papers = 36 qualifying subject rows with an empty sub-subject; the
  // third paper of each semester is the language.
  for (const QString degree : {QStringLiteral("BSC3"), QStringLiteral("BCOM3")})
    for (int l = 0; l < letters.size(); ++l) {
      const QStringList papers = pgPapers(degree, letters.mid(l, 1));
      for (int p = 0; p < papers.size(); ++p) {
        const bool language = p == 2;
        const QString group = language ? "LAN" : degree == "BSC3" ? "PCM" : "COM";
        pgSubject.add({q(degree), q(letters.mid(l, 1)), q(papers[p]), q(""), q(papers[p]), "100", q("T"), q("F"),
                       q(group), q(language ? "Language" : group == "PCM" ? "Science" : "Commerce"),
                       q(language ? "L" : "O")});
      }
    }
  SqlTable college("college", {"fcollcode", "fcollname", "ftown", "fcolladd1", "fcolladd2", "fcolladd3", "fcolladd4",
                               "fexamcntr", "fdeleted", "fregion", "fsspcollcode"});
  // Region 'R1' matches the two cluster centres below, and fsspcollcode the scholarship college
  // master.
  for (const auto& c : collegeRows)
    college.add({q(c["FCOLLCODE"]), q(c["FCOLLNAME"]), q(c["FTOWN"]), q(c["FCOLLADD1"]), q(c["FCOLLADD2"]),
                 q(c["FCOLLADD3"]), q(c["FCOLLADD4"]), q(c["FEXAMCODEP"]), q("F"), q("R1"),
                 q("SSP" + c["FCOLLCODE"])});
  SqlTable student("student", {"fregno", "fdegree", "fexamno", "fcollcode", "fname", "ffatname", "fmotname", "fcaste",
                               "fsex", "fdob", "fdeleted", "faregno", "fphotopath"});
  // faregno is tested for emptiness because q writes an empty, non-null text as '' rather than
  // null.
  for (const auto& s : studentRows)
    student.add({q(s["FREGNO"]), q(s["FDEGREE"]), q(s["FEXAMNO"]), q(s["FCOLLCODE"]), q(s["FNAME"]), q(s["FFATNAME"]),
                 q(s["FMOTNAME"]), q(s["FCASTE"]), q(s["FSEX"]), q(s["FDOB"]), q("F"),
                 s["FAREGNO"].isEmpty() ? QStringLiteral("null") : q(s["FAREGNO"]),
                 photoPathOf.contains(s["FREGNO"]) ? q(photoPathOf[s["FREGNO"]]) : QStringLiteral("null")});
  SqlTable candsum("candsum", {"fdegree", "fregno", "fexamno", "fcollcode", "fyear", "fexamtype",
                               "fcntrcode", "ffreshexam", "ftotalfee", "frecptdate", "fdeleted"});
  SqlTable canddet("canddet", {"fdegree", "fexamno", "fregno", "fsubcode", "fcollcode", "fpresent", "fthpr", "fyear",
                               "fexamtype", "fdeleted"});
  SqlTable marks("marks", {"fdegree", "fexamno", "fcollcode", "fregno", "fsubcode", "frepeater", "fyear", "fexamtype",
                           "fmarks", "fdeleted", "fpresent", "flogdate"});
  SqlTable marksPr("marks_pr", {"fdegree", "fexamno", "fcollcode", "focollcode", "fregno", "fsubcode", "frepeater",
                                "fyear", "fexamtype", "fmarks11", "fdeleted"});
  SqlTable practical("practical_master", {"fdegree", "fexamno", "fprcode", "fvvcode"});
  SqlTable collia("collia", {"fcollcode", "fdegree", "fexamno", "fsubcode", "fyear", "fexamtype", "ffreezed"});
  SqlTable colldeg("colldeg", {"fcollcode", "fdegree"});
  SqlTable collexam("collexam", {"fcollcode", "fdegree", "fexamno", "fsuspend", "fdeleted"});
  SqlTable appcandsum("appcandsum", {"appno", "fdegree", "fregno", "fexamno", "fcollcode", "fyear", "fexamtype",
                                     "fdate", "flogdate", "fpaymentype", "fpaymentstatus",
                                     "fpaymentconfirm", "frecptdate", "fdeleted"});
  SqlTable appcanddet("appcanddet", {"appno", "fdegree", "fexamno", "fregno", "fsubcode", "fcollcode", "fyear",
                                     "fexamtype", "fdeleted", "fpresent"});
  SqlTable appstudfee("appstudfee", {"appno", "fdegree", "fexamno", "fcollcode", "fregno", "ffeecode", "famount",
                                     "fyear", "fexamtype", "fdeleted"});
  QSet<QString> liaKeys, degKeys, examKeys;
  QString lastCollege;
  // Largest college code in text order; the null start compares below any non-empty code.
  for (const auto& c : collegeRows) lastCollege = std::max(lastCollege, c["FCOLLCODE"]);
  int n = 0;
  for (const Registration& r : registrations) {
    ++n;
    const QString type = examType(r.degree, r.letter);
    // The summary row below takes the candidate's own college as centre and a receipt day of 1 + n
    // mod 9.
    const QString exam = r.degree + '/' + r.letter;
    // Candidates' registration: the summary carries the letter's appear flag
    // and fee (column names hold the letter).
    candsum.add({q(r.degree), q(r.regno), q(r.letter), q(r.college), q(kYearText), q(type), q(r.college),
                 q(r.letter), "450.00", q("2024-09-0" + QString::number(1 + n % 9)), q("F")});
    // APP00001 upward, one per registration, shared by its appcandsum, appcanddet and appstudfee
    // rows.
    const QString appno = QStringLiteral("APP%1").arg(n, 5, 10, QChar('0'));
    // Every fourth candidate applied online and has not paid yet; the others paid.
    const bool paid = n % 4 != 0;
    appcandsum.add({q(appno), q(r.degree), q(r.regno), q(r.letter), q(r.college), q(kYearText), q(type),
                    q("2024-08-20"), q("2024-08-20 10:00:00"), q("ONLINE"), paid ? q("success") : q(""),
                    paid ? q("success") : q(""), paid ? q("2024-08-21") : QStringLiteral("null"), q("F")});
    appstudfee.add({q(appno), q(r.degree), q(r.letter), q(r.college), q(r.regno), q("EXAM"), "450.00", q(kYearText),
                    q(type), q("F")});
    for (int i = 0; i < r.subjects.size(); ++i) {
      const QString& code = r.subjects[i];
      const Subject& s = subjectOf[exam + '/' + code];
      // Every registered paper gets a candidate detail and an application detail, both marked
      // present ('P').
      canddet.add({q(r.degree), q(r.letter), q(r.regno), q(code), q(r.college), q("P"), q("T"), q(kYearText), q(type), q("F")});
      appcanddet.add({q(appno), q(r.degree), q(r.letter), q(r.regno), q(code), q(r.college), q(kYearText), q(type),
                      q("F"), q("P")});
      if (s.intass) {
        // The colleges entered their marks; the last college is still
        // entering those of every other paper.
        const QString liaKey = r.college + '/' + exam + '/' + code;
        // Papers at even positions of the last college's candidates are being entered: mark -1 and
        // a null log date. Other marks run 10 to 20, from n + i.
        const bool entering = r.college == lastCollege && i % 2 == 0;
        const QString value = entering ? QStringLiteral("-1") : QString::number(10 + (n + i) % 11);
        marks.add({q(r.degree), q(r.letter), q(r.college), q(r.regno), q(code), q("F"), q(kYearText), q(type), value,
                   q("F"), q("P"), entering ? QStringLiteral("null") : q("2024-10-15 11:00:00")});
        ++summary.markSlots;
        if (!liaKeys.contains(liaKey)) {
          liaKeys.insert(liaKey);
          // Lists fully entered are frozen (every third by force), the rest open.
          const QString state = entering ? QString() : (liaKeys.size() % 3 == 0 ? "L" : "T");
          collia.add({q(r.college), q(r.degree), q(r.letter), q(code), q(kYearText), q(type),
                      state.isEmpty() ? QStringLiteral("null") : q(state)});
        }
      }
      if (s.practical) {
        const QStringList codes = subjectsOfExam[exam];
        // Two practical rows per candidate, for the practical paper and the exam's second paper;
        // the mark is -1 when n is a multiple of 5, else 20 + n mod 30.
        for (const QString& paper : {code, codes.value(1)})
          marksPr.add({q(r.degree), q(r.letter), q(r.college), q(r.college), q(r.regno), q(paper), q("F"), q(kYearText),
                       q(type), n % 5 == 0 ? QStringLiteral("-1") : QString::number(20 + n % 30), q("F")});
      }
    }
    // colldeg and collexam get one row per key, however many candidates share it.
    if (!degKeys.contains(r.college + '/' + r.degree)) {
      degKeys.insert(r.college + '/' + r.degree);
      colldeg.add({q(r.college), q(r.degree)});
    }
    if (!examKeys.contains(r.college + '/' + exam)) {
      examKeys.insert(r.college + '/' + exam);
      collexam.add({q(r.college), q(r.degree), q(r.letter), q("F"), q("F")});
    }
  }
  for (const QStringList& p : prPairs) practical.add({q(p[0]), q(p[1]), q(p[2]), q(p[3])});

  // Revaluation and photocopy applications of the published results: every
  // second candidate asked for the first paper, paid online, acknowledged.
  SqlTable services("res_stud", {"appno", "fdegree", "fexamno", "fcollcode", "fregno", "fsubcode", "fcorrtype",
                                 "fyear", "fexamtype", "fappdate", "fmobile", "fpaymentype", "fpaymentstatus",
                                 "fpaymentconfirm", "fackdate", "funivrecdate"});
  // The photocopy applications' answer scripts, scanned by the office
  // (PCFILES/: one PDF per script, named by its code, and MRESULT.DBF, which
  // names the candidate and paper of each code).
  const QString pcDir = office.filePath("PCFILES");
  QDir().mkpath(pcDir);
  std::vector<QStringList> scanned;
  {
    int k = 0;
    for (const Registration& r : registrations) {
      // k counts only results-letter candidates with subjects, since the increment is reached only
      // then, and odd k are skipped: k mod 4 = 2 asks for revaluation (RV), k mod 4 = 0 for a
      // photocopy (XR) with a scanned script PC and k in three digits.
      if (r.letter != letter || r.subjects.isEmpty() || ++k % 2) continue;
      if (k % 4 == 0) {
        const QString code = QStringLiteral("PC%1").arg(k, 3, 10, QChar('0'));
        scanned.push_back({code, r.degree, letter, r.regno, r.subjects[0]});
        QFile pdf(pcDir + '/' + code + ".pdf");
        if (!pdf.open(QIODevice::WriteOnly))
          throw dbase::Error("Cannot write " + pdf.fileName());
        // The file holds only a PDF header, a comment naming the script and register number, and
        // the end marker.
        pdf.write("%PDF-1.4\n% answer script " + code.toLatin1() + " of " + r.regno.toLatin1() + "\n%%EOF\n");
      }
      // Application number RV and k in five digits (RV00002); the mobile is '97400' and k in five
      // digits.
      services.add({q(QStringLiteral("RV%1").arg(k, 5, 10, QChar('0'))), q(r.degree), q(letter), q(r.college),
                    q(r.regno), q(r.subjects[0]), q(k % 4 ? "RV" : "XR"), q(kYearText), q(examType(r.degree, letter)),
                    q("2025-02-01"), q(QStringLiteral("97400%1").arg(k, 5, 10, QChar('0'))), q("ONLINE"),
                    q("success"), q("success"), q("2025-02-02"), q("2025-02-03")});
    }
  }
  writeTable(pcDir, "MRESULT.DBF",
             {field("FOREGCODE", 'C', 12), field("FDEGREE", 'C', 6), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 10),
              field("FSUBCODE", 'C', 6)},
             scanned);

  // The new first-semester batch the colleges admitted on the portal, verified
  // and approved, with the subjects chosen (exam A's first six papers) and a
  // block of register numbers per college and degree that is not issued yet.
  SqlTable admissions("studadm", {"fdegree", "fcollcode", "fslno", "fappno", "fexamno", "fayear", "fname",
                                  "ffatname", "fmotname", "fdob", "fsex", "fgender", "fcaste", "fappstatus",
                                  "fapprstatus", "fdeleted", "fcombcode", "fcontact_no"});
  SqlTable admissionOptions("options", {"fdegree", "fexamno", "fcollcode", "fslno", "fappno", "fsubcode"});
  SqlTable blocks("mapcoll", {"fdegree", "fexamno", "fcollcode", "fregprefix", "ffrregno", "ftoregno", "fregno"});
  {
    QStringList degreeList(degreeCodes.begin(), degreeCodes.end());
    degreeList.sort();
    int app = 0;
    for (int d = 0; d < degreeList.size(); ++d)
      for (const auto& c : collegeRows) {
        const QString college = c["FCOLLCODE"];
        // One register-number block per degree and college: prefix 'N', the college code's last
        // two characters and the degree's position from 1, e.g. the second degree at a college
        // ending 03 gives N032; range 1 to 500 with fregno 0.
        blocks.add({q(degreeList[d]), q("A"), q(college), q("N" + college.right(2) + QString::number(d + 1)), "1", "500",
                    "0"});
        for (int k = 1; k <= 3; ++k) {
          ++app;
          // Three admissions per degree and college, numbered ADM00001 upward, each copying names,
          // sex and caste from the student row at the running count; with four degree codes and
          // four colleges that is 48.
          const auto& model = studentRows[size_t(app) % studentRows.size()];
          const QString appno = QStringLiteral("ADM%1").arg(app, 5, 10, QChar('0'));
          // The name joins the father's first word with the student's name after its first word;
          // the combination code alternates K1 and K2.
          admissions.add({q(degreeList[d]), q(college), q(QString::number(k)), q(appno), q("A"), q(kYearText),
                          q(model["FFATNAME"].section(' ', 0, 0) + " " + model["FNAME"].section(' ', 1)),
                          q(model["FFATNAME"]), q(model["FMOTNAME"]), q("2006-0" + QString::number(1 + app % 9) + "-15"),
                          q(model["FSEX"]), q(model["FSEX"] == "M" ? "MALE" : "FEMALE"), q(model["FCASTE"]),
                          q("verified"), q("approved"), q("F"), q("K" + QString::number(1 + app % 2)),
                          q(QStringLiteral("98450%1").arg(app, 5, 10, QChar('0')))});
          // Exam A's first six papers, or all of them when it has fewer; a degree without exam A
          // papers gets none.
          const QStringList papers = subjectsOfExam.value(degreeList[d] + "/A").mid(0, 6);
          for (const QString& paper : papers)
            admissionOptions.add({q(degreeList[d]), q("A"), q(college), q(QString::number(k)), q(appno), q(paper)});
        }
      }
  }
  // Two cluster centres of the colleges' region for group "ED".
  SqlTable clusters("clust_cntr", {"fcntrcode", "fregion", "fdeggrp", "fcapacity", "fallotted"});
  // Capacity 40 each, none allotted.
  clusters.add({q("X01"), q("R1"), q("ED"), "40", "0"});
  clusters.add({q("X02"), q("R1"), q("ED"), "40", "0"});

  // The valuation details of the results exam's papers (mastabu.dbf, which
  // the office puts into the program's CSV folder): two packets a paper, the
  // first valued twice.
  {
    const QString valuationDir = office.filePath("VALUATION");
    QDir().mkpath(valuationDir);
    std::vector<QStringList> tabu;
    int v = 0;
    // Three rows per results subject: packet PK1 valued twice and PK2 once, with sub[9] the
    // FQPCODE in the NU field order. The running v picks valuer V and v mod 7 + 1 in three digits
    // (v 1 gives V002, v 7 gives V001), count 20 + v mod 10 and day 1 + v mod 9.
    for (const QStringList& sub : resultSubjects)
      for (int packet = 1; packet <= 2; ++packet)
        for (int valno = 1; valno <= (packet == 1 ? 2 : 1); ++valno)
          tabu.push_back({sub[9], QStringLiteral("PK%1").arg(packet), QString::number(valno),
                          QStringLiteral("V%1").arg(++v % 7 + 1, 3, 10, QChar('0')), QString::number(20 + v % 10),
                          "", "", "ADMIN", "2024-12-0" + QString::number(1 + v % 9), "10:30:00", ""});
    writeTable(valuationDir, "mastabu.dbf",
               {field("FQPCODE", 'C', 10), field("FPACKET", 'C', 10), field("FVALNO", 'N', 2), field("FVALCODE", 'C', 10),
                field("FVCOUNT", 'N', 5), field("FREVCODE", 'C', 10), field("FRCOUNT", 'N', 5), field("FLOGNAME", 'C', 10),
                field("FDATE", 'D'), field("FTIME", 'C', 8), field("FCHKSUM", 'C', 12)},
               tabu);
  }

  QFile file(sqlFile);
  // Truncate empties an existing file; a file that cannot be opened throws dbase::Error.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw dbase::Error("Cannot write " + sqlFile);
  QTextStream out(&file);
  out << "-- Web rows of the demo institution, made by tools/gen_demo with its office folder.\n";
  degree.write(out);
  subject.write(out);
  pgSubject.write(out);
  college.write(out);
  student.write(out);
  candsum.write(out);
  canddet.write(out);
  marks.write(out);
  marksPr.write(out);
  practical.write(out);
  collia.write(out);
  colldeg.write(out);
  collexam.write(out);
  clusters.write(out);
  services.write(out);
  // The scholarship portal's masters of the demo's courses and colleges, in
  // the common portal database.
  SqlTable sspCourses("tarnova3_comexam.ssp_course_master", {"fdegree_ssp", "fdegreename"});
  SqlTable sspCombinations("tarnova3_comexam.ssp_course_comb", {"fdegree_ssp", "fcombcode", "fcombname"});
  SqlTable sspColleges("tarnova3_comexam.ssp_college", {"funvsspcode", "fcollsspcode", "fcollname"});
  // One course and one combination per degree code, with the same SSP codes the degree rows carry.
  for (const QString& d : QStringList(degreeCodes.begin(), degreeCodes.end())) {
    sspCourses.add({q("SSP" + d), q("DEGREE " + d)});
    sspCombinations.add({q("SSP" + d), q("SSP" + d + "C1"), q("DEGREE " + d + " GENERAL")});
  }
  for (const auto& c : collegeRows) sspColleges.add({q("U99"), q("SSP" + c["FCOLLCODE"]), q(c["FCOLLNAME"])});
  sspCourses.write(out);
  sspCombinations.write(out);
  sspColleges.write(out);
  teachers.write(out);
  despatch.write(out);
  admissions.write(out);
  admissionOptions.write(out);
  blocks.write(out);
  appcandsum.write(out);
  appcanddet.write(out);
  appstudfee.write(out);
  // The appear flag and the fee of the exam written sit in the columns of its letter.
  for (const char l : QByteArray("ABCDEFGHIJ")) {
    const QString c = QString(QChar(l)).toLower();
    out << "update candsum set fappear" << c << " = 'T', fexamfee" << c << " = 450 where fexamno = '" << l << "';\n";
    out << "update appcandsum set fexamfee" << c << " = 450 where fexamno = '" << l << "';\n";
  }
  return summary;
}

}  // namespace zemra::tools
