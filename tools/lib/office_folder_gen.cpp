/*
 * Builds a set of office dBASE tables from an OfficeFolderPlan: degree rows per exam letter,
 * subjects with their question papers, colleges, and then students together with their options,
 * per-letter results, withheld rows and serials. All randomness comes from one mt19937 seeded with
 * plan.seed, drawn in a fixed order, so moving, adding or removing any draw changes every value
 * after it. TableWriter lays out the fields, creates the file and encodes one record buffer at a
 * time. Most tables are written and closed inside their own block, but the student tables stay
 * open together because one loop over the students fills them all.
 */
#include "office_folder_gen.h"

#include "dbf_field.h"
#include "platform/dbase/dbf_file.h"
#include "platform/dbase/error.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zemra::tools {
namespace {

using dbase::DbfFile;
using dbase::FieldDef;
using dbase::FieldValue;

// Exam letter index l always maps to kLetters[l], so a degree can have at most kLetterCount
// letters; the generated 4 to 10 fit exactly.
constexpr char kLetters[] = "ABCDEFGHIJ";
constexpr int kLetterCount = 10;
// Each degree and letter gets exactly this many subjects, which is also its FTOTSUB and the number
// of option rows one letter can hold for a student.
constexpr int kSubjectsPerLetter = 8;
constexpr int kYear = 2024;

// Writes one table record by record.
class TableWriter {
 public:
  // Offsets start at 1 because byte 0 of a DBF record is the deletion flag. Any file already at
  // the path is removed, then created and opened for writing, and the record buffer starts as all
  // spaces.
  TableWriter(const QString& dir, const QString& fileName, const QList<FieldDef>& fieldsIn) {
    int offset = 1;
    for (FieldDef f : fieldsIn) {
      // Date and logical widths are fixed by the format, so any width given for them is replaced
      // before the offsets are summed.
      if (f.type == 'D') f.width = 8;
      if (f.type == 'L') f.width = 1;
      f.offset = offset;
      offset += f.width;
      fields_.append(f);
    }
    const QString path = QDir(dir).filePath(fileName);
    QFile::remove(path);
    const QString display = dbase::displayNameOf(fileName);
    DbfFile::create(path, fields_, display);
    file_ = std::make_unique<DbfFile>(path, true, display);
    record_.assign(file_->recordLength(), ' ');
  }
  void text(int i, const std::string& s) { put(i, FieldValue::Text, 0, s); }
  void number(int i, std::int64_t n) { put(i, FieldValue::Integer, n, {}); }
  // Logicals are encoded as the text "T" or "F" in their one-byte field.
  void logical(int i, bool b) { put(i, FieldValue::Text, 0, b ? "T" : "F"); }
  void null(int i) { put(i, FieldValue::Null, 0, {}); }
  // Records are written at consecutive indices from 0. The buffer is reset to spaces afterwards,
  // so a field not set for the next record is left blank.
  void write() {
    file_->writeRecord(count_++, record_.data());
    std::fill(record_.begin(), record_.end(), ' ');
  }
  qint64 count() const { return count_; }
  void close() { file_->close(); }

 private:
  // The single FieldValue is reused, so all three members are set on every call; otherwise a value
  // from an earlier field could leak into this one.
  void put(int i, FieldValue::Kind kind, std::int64_t n, const std::string& s) {
    value_.kind = kind;
    value_.integer = n;
    value_.text = s;
    file_->encode(fields_[i], value_, record_.data());
  }
  QList<FieldDef> fields_;
  std::unique_ptr<DbfFile> file_;
  std::vector<char> record_;
  FieldValue value_;
  int count_ = 0;
};

// Left-pads with zeros, e.g. pad(7, 3) gives "007". A number already longer than the width is
// returned whole, so pad(10, 1) gives "10".
std::string pad(std::int64_t n, int width) {
  std::string s = std::to_string(n);
  return std::string(std::max<int>(0, width - int(s.size())), '0') + s;
}

// Produces "YYYY-MM-DD" text, e.g. date(2024, 5, 10) gives "2024-05-10", which is then handed to
// the date fields as text.
std::string date(int year, int month, int day) { return pad(year, 4) + "-" + pad(month, 2) + "-" + pad(day, 2); }

// Holds the generator by reference, so its picks share the single random stream with every other
// draw.
class Names {
 public:
  explicit Names(std::mt19937& rng) : rng_(rng) {}
  std::string person() { return pick(kFirst) + " " + pick(kLast); }
  std::string word() { return pick(kLast); }

 private:
  template <std::size_t N>
  std::string pick(const char* const (&list)[N]) {
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng_)];
  }
  static constexpr const char* kFirst[] = {"ANIL", "ASHA", "BHARATH", "CHAITRA", "DEEPA", "GANESH", "HARISH", "KAVYA",
                                           "LATHA", "MANOJ", "NAVEEN", "PRIYA", "RAHUL", "SHRUTHI", "SURESH", "VIDYA"};
  static constexpr const char* kLast[] = {"ACHARYA", "BHAT", "GOWDA", "HEGDE", "KAMATH", "KULKARNI", "NAIK", "PAI",
                                          "PRABHU", "RAO", "SHENOY", "SHETTY"};
  std::mt19937& rng_;
};

struct Degree {
  std::string code;
  int letters;       // exam letters A.. of this degree
  char examType;
};

// Office form: letter, degree number, paper number, e.g. degree 0, letter A, subject 0 gives
// "A101"; from degree index 9 the degree part takes two digits. Generated form: degree 2, letter
// B, subject 4 gives "03B05".
std::string subjectCode(int degree, int letter, int subject, bool office) {
  if (office) return kLetters[letter] + pad(degree + 1, 1) + pad(subject + 1, 2);
  return pad(degree + 1, 2) + kLetters[letter] + pad(subject + 1, 2);
}

}  // namespace

OfficeFolderSummary generateOfficeFolder(const QString& dir, const OfficeFolderPlan& plan) {
  QDir().mkpath(dir);
  std::mt19937 rng(plan.seed);
  // chance(p) is true for p of every 100 draws. below(n) returns 0 to n-1, and returns 0 when n is
  // zero or negative.
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng); };
  Names names(rng);
  OfficeFolderSummary summary;

  // Degrees: codes BA01, BC02, ... each with 4 to 10 exam letters.
  std::vector<Degree> degrees;
  static const char* const kPrefixes[] = {"BA", "BC", "BS", "BE", "MA", "MC", "MS", "BB"};
  for (int d = 0; d < plan.degrees; ++d) {
    // Prefixes repeat every eight degrees, so index 9 gives "BC10". Every third degree, starting
    // with the first, has exam type 'O'; the others have 'M'.
    degrees.push_back({std::string(kPrefixes[d % 8]) + pad(d + 1, 2), 4 + below(7), d % 3 == 0 ? 'O' : 'M'});
    // Codes from the plan replace the generated ones by position; later degrees keep theirs.
    if (d < plan.degreeCodes.size()) degrees.back().code = plan.degreeCodes[d].toStdString();
  }
  {
    TableWriter t(dir, "DEGREE.DBF",
                  {field("FDEGREE", 'C', 5), field("FDESCPN", 'C', 40), field("FEXAMNO", 'C', 1),
                   field("FEXAMNAME", 'C', 30), field("FTOTSUB", 'N', 2), field("FFACULTY", 'C', 20),
                   field("FYEAR", 'N', 4), field("FEXAMTYPE", 'C', 1), field("FEXAMDATE", 'D')});
    // One DEGREE row per degree and exam letter. Dates alternate between May and June, on day 10
    // plus the letter index.
    for (const Degree& d : degrees)
      for (int l = 0; l < d.letters; ++l) {
        t.text(0, d.code);
        t.text(1, "DEGREE " + d.code);
        t.text(2, std::string(1, kLetters[l]));
        t.text(3, "SEMESTER " + std::to_string(l + 1));
        t.number(4, kSubjectsPerLetter);
        // Only the code's first character decides the faculty, so overridden codes that start with
        // "B" also count as undergraduate.
        t.text(5, d.code.substr(0, 1) == "B" ? "UNDERGRADUATE" : "POSTGRADUATE");
        t.number(6, kYear);
        t.text(7, std::string(1, d.examType));
        t.text(8, date(kYear, 5 + l % 2, 10 + l));
        t.write();
      }
    summary.degreeRows = t.count();
    t.close();
  }

  // Subjects and their question papers: kSubjectsPerLetter per degree and letter.
  {
    TableWriter t(dir, "SUBJECT.DBF",
                  {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FSUBCODE", 'C', 6),
                   field("FMARKDESC1", 'C', 20), field("FMARKDESC2", 'C', 20), field("FSSUBCODE", 'C', 6),
                   field("FSSUBNAME", 'C', 40), field("FSMAXMARKS", 'N', 3), field("FSHORTNAME", 'C', 15),
                   field("FTHEORY", 'L'), field("FINTASS", 'L'), field("FRETAIN", 'L'), field("FMANDATORY", 'L'),
                   field("FEXAMDATE", 'D'), field("FEXAMTIME", 'C', 10), field("FQPCODE", 'C', 8),
                   field("FSUBSHORT", 'C', 10), field("FSUSPEND", 'L')});
    TableWriter qp(dir, "MASQP.DBF",
                   {field("FQPCODE", 'C', 8), field("FSUBNAME", 'C', 40), field("FSSUBNAME", 'C', 40),
                    field("FSMAXMARKS", 'N', 3), field("FEXAMDATE", 'D'), field("FEXAMTIME", 'C', 10)});
    // SUBJECT and MASQP rows are written in lockstep, one question paper per subject, and both use
    // the paper code "Q" plus the subject code.
    for (int d = 0; d < int(degrees.size()); ++d)
      for (int l = 0; l < degrees[d].letters; ++l)
        for (int s = 0; s < kSubjectsPerLetter; ++s) {
          const std::string code = subjectCode(d, l, s, plan.officeSubjectCodes);
          const std::string name = "PAPER " + code;
          const std::string when = date(kYear, 5 + l % 2, 10 + s);
          const std::string time = s % 2 ? "02.00 PM" : "10.00 AM";
          t.text(0, degrees[d].code);
          t.text(1, std::string(1, kLetters[l]));
          t.text(2, code);
          // The subject's name is its two mark descriptions joined ("PAPER
          // A101"); a subject of one part has no sub-subject code, so its
          // combined code (subject and sub-subject code) is the subject code
          // the marks tables carry.
          t.text(3, "PAPER");
          t.text(4, code);
          t.text(5, "");
          t.text(6, name);
          t.number(7, 100);
          t.text(8, "P" + code);
          t.logical(9, true);
          // The fourth and eighth subjects (s = 3, 7) have no internal assessment. Retention is
          // set only where assessment exists, and only the first two subjects are mandatory.
          t.logical(10, s % 4 != 3);
          t.logical(11, plan.retainInternalAssessment && s % 4 != 3);
          t.logical(12, s < 2);
          t.text(13, when);
          t.text(14, time);
          t.text(15, "Q" + code);
          t.text(16, code);
          t.logical(17, false);
          t.write();
          qp.text(0, "Q" + code);
          qp.text(1, name);
          qp.text(2, name);
          qp.number(3, 100);
          qp.text(4, when);
          qp.text(5, time);
          qp.write();
        }
    summary.subjects = t.count();
    t.close();
    qp.close();
  }

  {
    TableWriter t(dir, "COLLEGE.DBF",
                  {field("FCOLLCODE", 'C', 5), field("FCOLLNAME", 'C', 60), field("FTOWN", 'C', 20),
                   field("FCOLLADD1", 'C', 40), field("FCOLLADD2", 'C', 40), field("FCOLLADD3", 'C', 40),
                   field("FCOLLADD4", 'C', 40), field("FEXAMCODEP", 'C', 5)});
    // College codes run C001, C002, ..., and each college's exam code equals its own code.
    for (int c = 0; c < plan.colleges; ++c) {
      const std::string town = names.word() + "PUR";
      t.text(0, "C" + pad(c + 1, 3));
      t.text(1, names.word() + " COLLEGE OF ARTS AND SCIENCE");
      t.text(2, town);
      t.text(3, std::to_string(1 + below(200)) + " MAIN ROAD");
      t.text(4, town);
      t.null(5);
      t.text(6, "KARNATAKA");
      t.text(7, "C" + pad(c + 1, 3));
      t.write();
    }
    t.close();
  }

  // Students, and with them their options, results, withheld rows and serials.
  std::vector<FieldDef> studentFields = {field("FREGNO", 'C', 12), field("FAREGNO", 'C', 12), field("FDEGREE", 'C', 5),
                                         field("FEXAMNO", 'C', 1), field("FCOLLCODE", 'C', 5), field("FNAME", 'C', 40),
                                         field("FFATNAME", 'C', 40), field("FMOTNAME", 'C', 40), field("FCASTE", 'C', 10),
                                         field("FSEX", 'C', 1), field("FDOB", 'D'), field("FDELETED", 'C', 1),
                                         field("FMP", 'C', 1)};
  const QByteArray resultPrefix = "FRESULT", attemptPrefix = "FNOATT";
  // The ten FRESULT fields land at indices 13 to 22 and the ten FNOATT fields at 23 to 32; the
  // student loop writes by these indices, so the field order must stay.
  for (int l = 0; l < kLetterCount; ++l) studentFields.push_back(field((resultPrefix + kLetters[l]).constData(), 'C', 1));
  for (int l = 0; l < kLetterCount; ++l) studentFields.push_back(field((attemptPrefix + kLetters[l]).constData(), 'N', 3));
  TableWriter students(dir, "STUDENT.DBF", QList<FieldDef>(studentFields.begin(), studentFields.end()));
  TableWriter options(dir, "OPTIONS.DBF",
                      {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12),
                       field("FSUBCODE", 'C', 6), field("FPASSMTH", 'C', 7), field("FPASSTH", 'L'), field("FPASSPR", 'L'),
                       field("FIAMARKS", 'N', 3), field("FTHMARKS", 'N', 3), field("FPRMARKS", 'N', 3)});
  // All ten RESULT<letter>.DBF tables are created, even for letters that no degree reaches.
  std::vector<std::unique_ptr<TableWriter>> results;
  for (int l = 0; l < kLetterCount; ++l)
    results.push_back(std::make_unique<TableWriter>(
        dir, QStringLiteral("RESULT%1.DBF").arg(QLatin1Char(kLetters[l])),
        QList<FieldDef>{field("FREGNO", 'C', 12), field("FEXAMNO", 'C', 1), field("FACTIVE", 'L'), field("FYEAR", 'N', 4),
                        field("FEXAMTYPE", 'C', 1), field("FTOTAL", 'N', 4)}));
  TableWriter withheld(dir, "WITHHELD.DBF",
                       {field("FDEGREE", 'C', 5), field("FEXAMNO", 'C', 1), field("FREGNO", 'C', 12),
                        field("FCOLLCODE", 'C', 5), field("FREASONCD", 'C', 2), field("FREMARKS", 'C', 30)});
  TableWriter studimp(dir, "STUDIMP.DBF", {field("FREGNO", 'C', 12), field("FSLNO", 'N', 6)});

  // Options are split evenly, and the first remainder students get one more, e.g. 10 options over
  // 3 students gives 4, 3, 3. extra keeps falling below zero afterwards, which only means "no
  // extra".
  const qint64 perStudent = plan.students > 0 ? plan.options / plan.students : 0;
  qint64 extra = plan.students > 0 ? plan.options % plan.students : 0;
  for (int s = 0; s < plan.students; ++s) {
    const int d = below(int(degrees.size()));
    const Degree& degree = degrees[d];
    const qint64 wanted = perStudent + (extra-- > 0 ? 1 : 0);
    // The current exam letter leaves room for every option of the student.
    const int needLetters = int(std::min<qint64>(degree.letters, (wanted + kSubjectsPerLetter - 1) / kSubjectsPerLetter));
    const int current = std::max(needLetters - 1, below(degree.letters));
    const std::string regno = "U" + pad(1000000 + s, plan.registerDigits);
    // The college is drawn from the codes C001 up to the plan's college count.
    const std::string college = "C" + pad(1 + below(plan.colleges), 3);

    students.text(0, regno);
    // About 5% of students get an alternate register number: "A" followed by their zero-padded
    // nine-digit index.
    students.text(1, chance(5) ? "A" + pad(s, 9) : "");
    students.text(2, degree.code);
    students.text(3, std::string(1, kLetters[current]));
    students.text(4, college);
    students.text(5, names.person());
    students.text(6, names.person());
    students.text(7, names.person());
    students.text(8, chance(70) ? "GM" : "SC");
    students.text(9, chance(50) ? "M" : "F");
    students.text(10, date(2000 + below(6), 1 + below(12), 1 + below(28)));
    students.text(11, "F");
    students.null(12);
    // Letters before the current one get a Y/N result and 1 to 3 attempts. The current letter has
    // no result and, 30% of the time, zero attempts; later letters stay null. chance(30) is drawn
    // only at the current letter.
    for (int l = 0; l < kLetterCount; ++l) {
      if (l < current) {
        students.text(13 + l, chance(80) ? "Y" : "N");
        students.number(23 + l, 1 + below(3));
      } else {
        students.null(13 + l);
        if (l == current && chance(30)) students.number(23 + l, 0); else students.null(23 + l);
      }
    }
    students.write();

    qint64 written = 0;
    // Options are filled from the current letter backwards, eight per letter, until the student's
    // share is reached. written counts up in the inner loop's increment.
    for (int l = current; l >= 0 && written < wanted; --l)
      for (int sub = 0; sub < kSubjectsPerLetter && written < wanted; ++sub, ++written) {
        // Only subjects of earlier letters can be passed. A pass carries a "2023-MM" pass month
        // and theory marks of 35 to 79.
        const bool passed = l < current && chance(85);
        options.text(0, degree.code);
        options.text(1, std::string(1, kLetters[l]));
        options.text(2, regno);
        options.text(3, subjectCode(d, l, sub, plan.officeSubjectCodes));
        if (passed) options.text(4, pad(kYear - 1, 4) + "-" + pad(1 + below(12), 2)); else options.null(4);
        // Because of short-circuiting, the 20% draw is made only for subjects that were not
        // passed.
        options.logical(5, passed || chance(20));
        options.logical(6, passed || chance(20));
        options.number(7, below(21));
        if (passed) options.number(8, 35 + below(45)); else options.null(8);
        options.number(9, below(51));
        options.write();
      }

    // Each letter up to the current one gets a row in that letter's result table 30% of the time,
    // with a total of 100 to 599.
    for (int l = 0; l <= current; ++l)
      if (chance(30)) {
        TableWriter& r = *results[l];
        r.text(0, regno);
        r.text(1, std::string(1, kLetters[l]));
        r.logical(2, chance(50));
        r.number(3, kYear);
        r.text(4, std::string(1, degree.examType));
        r.number(5, 100 + below(500));
        r.write();
      }
    // About 1% of students are withheld at their current letter, with reason MP 60% of the time
    // and FE otherwise.
    if (chance(1)) {
      withheld.text(0, degree.code);
      withheld.text(1, std::string(1, kLetters[current]));
      withheld.text(2, regno);
      withheld.text(3, college);
      withheld.text(4, chance(60) ? "MP" : "FE");
      withheld.text(5, "WITHHELD BY THE BOARD");
      withheld.write();
    }
    // Serials number the students from 1 in the order they were generated.
    studimp.text(0, regno);
    studimp.number(1, s + 1);
    studimp.write();
  }
  summary.students = students.count();
  summary.options = options.count();
  summary.withheld = withheld.count();
  // The result counts are summed from each table before it is closed.
  for (auto& r : results) {
    summary.results += r->count();
    r->close();
  }
  students.close();
  options.close();
  withheld.close();
  studimp.close();
  return summary;
}

}  // namespace zemra::tools
