/*
 * Builds the inspection report from bound queries on the web database. recordCondition turns the
 * filled boxes into one shared WHERE clause. Writer runs each query and frames its rows as a
 * section, and ReportFile encodes every line to the office code page with CR LF.
 * writeInspectionReport writes a title, then sections chosen by the report type and by which boxes
 * are filled. A section with no rows falls back to a "No ... Info" line. Lines are written as they
 * are made, so a failure leaves the report cut short.
 */
#include "verification/inspection_report.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

#include "platform/encoding/codepage.h"
#include "shell/sql_error.h"

namespace zemra::verification {

namespace {

// kRule is the line of 80 '=' that closes each section heading and section; k2 is the two-space
// gap between columns.
const QString kRule(80, QLatin1Char('='));
const QString k2 = QStringLiteral("  ");

// A statement with its bound values.
struct Statement {
  QString sql;
  QVariantList params;
};

// The value as the report writes it: Null as nothing, numbers in plain
// decimal (a mark not entered is -1), dates as the workstation shows them.
QString text(const QSqlRecord& r, const QString& column) {
  // A column the query did not return gives empty text rather than an error.
  const int i = r.indexOf(column);
  if (i < 0) return {};
  const QVariant v = r.value(i);
  if (v.isNull()) return {};
  switch (r.field(i).metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      bool ok = false;
      // A double is parsed from its text and printed with up to 15 significant digits, so 35.0
      // shows as "35" and -1 as "-1"; text that does not parse is shown unchanged.
      const double d = v.toString().toDouble(&ok);
      return ok ? QString::number(d, 'g', 15) : v.toString();
    }
    case QMetaType::QDate:
      return QLocale::system().toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
      return QLocale::system().toString(v.toDateTime(), QLocale::ShortFormat);
    default:
      return v.toString();
  }
}

// Pads or cuts to exactly n characters: width("ABCDEF", 4) is "ABCD", and width("AB", 4) is "AB"
// followed by two spaces.
QString width(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
QString width(const QSqlRecord& r, const QString& column, int n) { return width(text(r, column), n); }
// Right-aligns a number in four columns, so 7 becomes three spaces then "7"; a longer number keeps
// only its last four digits, so 12345 shows as "2345".
QString rightIn4(qint64 n) { return (QStringLiteral("    ") + QString::number(n)).right(4); }

// The report file, line by line.
class ReportFile {
 public:
  explicit ReportFile(const QString& path) : file_(path) {
    // Truncate empties an existing report before the first line is written.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error(("Cannot write " + path + ": " + file_.errorString()).toStdString());
  }
  void line(const QString& s = {}) {
    // Each line is converted to the code page before CR LF is appended; a short write throws
    // instead of leaving a silently incomplete line.
    const QByteArray bytes = encoding::toCodePage(s) + "\r\n";
    if (file_.write(bytes) != bytes.size())
      throw std::runtime_error(("Cannot write " + file_.fileName() + ": " + file_.errorString()).toStdString());
  }

 private:
  QFile file_;
};

// The record condition: degree, exam, college and register-number range as
// bound clauses, each added when its box is not empty.
Statement recordCondition(const InspectionInputs& in) {
  Statement c;
  auto add = [&](const QString& clause, const QVariantList& values) {
    // Clauses are joined with " and " only after the first one. Degree and exam give " fdegree = ?
    // and fexamno = ?" with params {degree, exam}; no filled box gives empty sql.
    if (!c.sql.trimmed().isEmpty()) c.sql += QStringLiteral(" and ");
    c.sql += clause;
    c.params += values;
  };
  if (!in.degree.isEmpty()) add(QStringLiteral(" fdegree = ?"), {in.degree});
  if (!in.exam.isEmpty()) add(QStringLiteral(" fexamno = ?"), {in.exam});
  if (!in.college.isEmpty()) add(QStringLiteral(" fcollcode = ?"), {in.college});
  // The register range is added only when both boxes are filled; one box alone adds nothing.
  if (!in.regFrom.isEmpty() && !in.regTo.isEmpty())
    add(QStringLiteral(" fregno between ? and ?"), {in.regFrom, in.regTo});
  return c;
}

class Writer {
 public:
  Writer(const QSqlDatabase& db, ReportFile& out) : db_(db), out_(out) {}

  // Runs the statement and returns its rows.
  std::vector<QSqlRecord> rows(const Statement& st) {
    // All rows are read before any is written, so section can check for none before it writes a
    // heading.
    QSqlQuery q = shell::runSql(db_, st.sql, st.params);
    std::vector<QSqlRecord> all;
    while (q.next()) all.push_back(q.record());
    return all;
  }

  // A section in its frame: empty line, heading, rule, each row and an empty
  // line, rule. Returns whether rows were found; nothing is written when none.
  bool section(const std::vector<QSqlRecord>& rs, const QString& heading,
               const std::function<QString(const QSqlRecord&, qint64)>& rowLine,
               const QStringList& header = {}) {
    if (rs.empty()) return false;
    out_.line();
    out_.line(heading);
    out_.line(kRule);
    for (const QString& h : header) out_.line(h);
    qint64 n = 0;
    for (const QSqlRecord& r : rs) {
      // n counts from 1; the admission and RV/RT rows print it as a serial number.
      out_.line(rowLine(r, ++n));
      out_.line();
    }
    out_.line(kRule);
    return true;
  }

  void line(const QString& s = {}) { out_.line(s); }

 private:
  QSqlDatabase db_;
  ReportFile& out_;
};

QString frozenSubjects(Writer& w, const InspectionInputs& in) {
  // Frozen subjects apply only to I.A. Marks with a college given; otherwise the result is empty
  // and no subject is marked.
  if (in.type != kIaMarks || in.college.trimmed().isEmpty()) return {};
  const auto rs = w.rows({QStringLiteral("select * from colldeg where fdegree = ? and fcollcode = ?"),
                          {in.degree, in.college.trimmed()}});
  if (rs.empty()) return {};
  QString joined;
  // The ten status columns fmestatusa to fmestatusj of the first colldeg row are joined, and a
  // final '*' is appended so the last value can also match a code followed by '*'.
  for (char letter = 'a'; letter <= 'j'; ++letter)
    joined += text(rs.front(), QStringLiteral("fmestatus") + QLatin1Char(letter));
  return joined + QLatin1Char('*');
}

}  // namespace

QStringList inspectionTypes() {
  return {QStringLiteral("Application Form"), QStringLiteral("I.A. Marks"), QStringLiteral("Practical Marks"),
          QStringLiteral("Theory Marks"),     QStringLiteral("Admission"),  QStringLiteral("RV / RT")};
}

bool inspectionRefused(const InspectionInputs& in) {
  // The report type and the subject boxes play no part in the refusal.
  return in.degree.trimmed().isEmpty() && in.exam.trimmed().isEmpty() && in.regFrom.trimmed().isEmpty() &&
         in.regTo.trimmed().isEmpty() && in.college.trimmed().isEmpty();
}

int missingRegNoBox(const InspectionInputs& in) {
  // Because a lone register box adds no clause, an otherwise empty condition goes on to check it.
  // With only regTo filled the result is 2, and with only regFrom filled it is 3.
  if (!recordCondition(in).sql.trimmed().isEmpty()) return -1;
  if (in.regFrom.trimmed().isEmpty() == in.regTo.trimmed().isEmpty()) return -1;
  return in.regFrom.trimmed().isEmpty() ? 2 : 3;
}

void writeInspectionReport(const QSqlDatabase& db, const QString& path, const InspectionInputs& in) {
  const Statement cond = recordCondition(in);
  ReportFile out(path);
  Writer w(db, out);

  // The title is underlined with as many '~' as it has characters.
  out.line(in.typeText);
  out.line(QString(in.typeText.size(), QLatin1Char('~')));
  out.line();

  // 1, 2: the college and its portal logins other than type 40.
  if (!in.college.trimmed().isEmpty()) {
    const auto colleges = w.rows({QStringLiteral("select * from college where fcollcode = ?"), {in.college}});
    // Logins are listed only when the college row exists; when it has no logins, a single rule is
    // written in their place.
    if (w.section(colleges, QStringLiteral("College Info..."), [](const QSqlRecord& r, qint64) {
          return width(r, "fcollcode", 4) + k2 + width(r, "fcollname", 50) + k2 + text(r, "ftown");
        })) {
      const auto logins = w.rows(
          {QStringLiteral("select * from s_sysdb where college_code = ? and ifnull(user_type,0) <> 40"),
           {in.college}});
      // The login key is never shown.
      if (!w.section(logins, QStringLiteral("User Info..."), [](const QSqlRecord& r, qint64) {
            return width(r, "college_code", 4) + k2 + width(r, "sysusr", 20) + k2 + QStringLiteral("*****");
          }))
        w.line(kRule);
    } else {
      w.line(QStringLiteral("No College Info..."));
    }
  }

  // 3, 4: the degree and its subjects (frozen ones marked for I.A. Marks).
  if (!in.degree.trimmed().isEmpty()) {
    const QString frozen = frozenSubjects(w, in);
    const auto degrees = w.rows({QStringLiteral("select * from degree where fdegree = ?"), {in.degree}});
    if (w.section(degrees, QStringLiteral("Degree Info..."), [](const QSqlRecord& r, qint64) {
          return width(r, "fdegree", 5) + k2 + width(r, "fdescpn", 35) + k2 + text(r, "fexamno") + k2 +
                 text(r, "fexamname");
        })) {
      Statement st{QStringLiteral("select * from subject where fdegree = ?"), {in.degree}};
      if (!in.exam.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" and fexamno = ?");
        st.params << in.exam.trimmed();
      }
      const auto subjects = w.rows(st);
      if (!w.section(subjects, QStringLiteral("Subject Info..."), [&](const QSqlRecord& r, qint64) {
            QString s = width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 + text(r, "fcsubcode") + k2 +
                        width(text(r, "fsubname") + " - " + text(r, "fssubname"), 40) + k2 +
                        width(r, "fqpcode", 5);
            // A subject is marked when its code followed by '*' occurs in the joined frozen text.
            if (!frozen.isEmpty() && frozen.contains(text(r, "fcsubcode") + QLatin1Char('*'), Qt::CaseSensitive))
              s += k2 + QStringLiteral("Freezed");
            return s;
          })) {
        w.line(QStringLiteral("No Subject Info..."));
        w.line(kRule);
      }
    } else {
      w.line(QStringLiteral("No Degree Info..."));
    }
  }

  // Parameters are the condition's values followed by `more`, in the same order as the
  // placeholders: first the condition's, then the tail's.
  auto where = [&](const QString& head, const QString& tail = {}, const QVariantList& more = {}) {
    return Statement{head + cond.sql + tail, cond.params + more};
  };
  const QVariantList subjectRange{in.subFrom, in.subTo};

  // 5: students.
  if (in.type != kAdmission) {
    // Students are listed for every type except Admission.
    if (!w.section(w.rows(where(QStringLiteral("select * from student where "))), QStringLiteral("Student Info..."),
                   [](const QSqlRecord& r, qint64) {
                     return width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 + text(r, "fcollcode") + k2 +
                            text(r, "fregno") + k2 + text(r, "fname");
                   }))
      w.line(QStringLiteral("No Student Info..."));
  }

  // 6, 7: registration summary and subjects, for a range of real numbers.
  if (in.type == kApplicationForm && in.regFrom.trimmed().size() >= 7 && in.regTo.trimmed().size() >= 7) {
    // Registration sections are written only for Application Form, and only when both trimmed
    // register numbers are at least seven characters long.
    const auto sums = w.rows(where(QStringLiteral("select * from candsum where "),
                                   QStringLiteral(" order by fcollcode, fdegree, fregno")));
    if (!w.section(sums, QStringLiteral("Candsum Info..."), [](const QSqlRecord& r, qint64) {
          QString letters;
          for (char c = 'a'; c <= 'j'; ++c) {
            // A line break before G splits the ten exam letters into a row of six and a row of
            // four, each shown as letter-->appear/fee.
            if (c == 'g') letters += QLatin1Char('\n');
            letters += k2 + QChar(QLatin1Char(c)).toUpper() + QStringLiteral("-->") +
                       text(r, QStringLiteral("fappear") + QLatin1Char(c)) + QLatin1Char('/') +
                       text(r, QStringLiteral("fexamfee") + QLatin1Char(c));
          }
          return width(r, "fdegree", 5) + k2 + text(r, "fcollcode") + k2 + text(r, "fregno") + k2 + letters + k2 +
                 "Cntr : " + text(r, "fcntrcode") + k2 + "Date / Tot : " + text(r, "frecptdate") + "/" +
                 text(r, "ftotalfee") + k2 + "Year / ExType : " + text(r, "fyear") + "/" + text(r, "fexamtype");
        }))
      w.line(QStringLiteral("No Candsum Info..."));

    const auto details =
        w.rows(where(QStringLiteral("select * from canddet where "),
                     QStringLiteral(" and fsubcode between ? and ? order by fcollcode, fdegree, fregno, fsubcode"),
                     subjectRange));
    // The header is handed to section, so it appears only when canddet rows exist, after the
    // heading rule.
    const QString header = width("Deg.", 5) + k2 + "E" + k2 + "Coll" + k2 + "Reg.No. " + k2 + "Sub. " + k2 +
                           width("Passmth", 8) + k2 + "I" + k2 + "P" + k2 + "T" + k2 + "Year/Ex";
    if (!w.section(
            details, QStringLiteral("Canddet Info..."),
            [](const QSqlRecord& r, qint64) {
              return width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 + width(r, "fcollcode", 4) + k2 +
                     width(r, "fregno", 8) + k2 + width(r, "fsubcode", 5) + k2 + width(r, "fpassmth", 8) + k2 +
                     width(r, "finserted", 1) + k2 + width(r, "fpresent", 1) + k2 + width(r, "fthpr", 1) + k2 +
                     text(r, "fyear") + "/" + text(r, "fexamtype");
            },
            {header, kRule}))
      w.line(QStringLiteral("No Candsum Info..."));
  }

  // 8, 9: mark slots, and the tagged practical centres of the own college.
  if (in.type == kIaMarks || in.type == kPracticalMarks) {
    // marks_pr rows carry a second college, focollcode, which is printed and used in the ordering;
    // their mark column is fmarks11 instead of fmarks.
    const bool practical = in.type == kPracticalMarks;
    const Statement st =
        practical ? where(QStringLiteral("select * from marks_pr where "),
                          QStringLiteral(" and fsubcode between ? and ? order by fcollcode, focollcode, fdegree, "
                                         "fexamno, fregno"),
                          subjectRange)
                  : where(QStringLiteral("select * from marks where "),
                          QStringLiteral(" and fsubcode between ? and ? order by fcollcode, fdegree, fexamno, fregno"),
                          subjectRange);
    if (!w.section(w.rows(st), QStringLiteral("Marks Info..."), [practical](const QSqlRecord& r, qint64) {
          QString s = width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 + text(r, "fcollcode") + k2;
          if (practical) s += text(r, "focollcode") + k2;
          return s + text(r, "fregno") + k2 + text(r, "fsubcode") + k2 + text(r, practical ? "fmarks11" : "fmarks");
        }))
      w.line(QStringLiteral("No Marks Info..."));
    if (practical && !in.college.trimmed().isEmpty()) {
      // Lists the degree, exam and college combinations in which the selected college appears as
      // focollcode.
      const auto tagged = w.rows({QStringLiteral("select distinct fdegree, fexamno, fcollcode, focollcode from marks_pr "
                                                 "where focollcode = ? order by fdegree, fexamno, fcollcode, focollcode"),
                                  {in.college}});
      if (!w.section(tagged, QStringLiteral("Tagged Info..."), [](const QSqlRecord& r, qint64) {
            return width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 + text(r, "fcollcode") + k2 +
                   text(r, "focollcode");
          }))
        w.line(QStringLiteral("No Marks Info..."));
    }
  }

  // 10, 11: admissions and revaluation applications; a row without a register
  // number counts as "0" in the range.
  const bool degreeOrCollege = !in.degree.trimmed().isEmpty() || !in.college.trimmed().isEmpty();
  // Admission and RV/RT need a degree or a college; an exam or register range alone writes nothing
  // for them.
  if ((in.type == kAdmission || in.type == kRvRt) && degreeOrCollege) {
    Statement admission = cond;
    // Every "fregno" in the condition is wrapped, so a null register number compares as "0"; for
    // example, the range "0" to "9999999" then also takes rows without a register number.
    admission.sql.replace(QStringLiteral("fregno"), QStringLiteral("ifnull(fregno,'0')"));
    if (in.type == kAdmission) {
      const auto rs = w.rows({QStringLiteral("select * from studadm where ") + admission.sql +
                                  QStringLiteral(" order by fdegree, fcollcode"),
                              admission.params});
      if (!w.section(rs, QStringLiteral("Student Admission Info..."), [](const QSqlRecord& r, qint64 n) {
            return rightIn4(n) + k2 + width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 +
                   width(r, "fcollcode", 4) + k2 + text(r, "fslno") + k2 + width(r, "fname", 25) + k2 +
                   width(r, "ffatname", 25) + k2 + width(r, "fdob", 15);
          }))
        w.line(QStringLiteral("No Student Admission Info..."));
    } else {
      const auto rs = w.rows({QStringLiteral("select * from mresult_detail where ") + admission.sql +
                                  QStringLiteral(" order by fdegree, fcollcode"),
                              admission.params});
      if (!w.section(rs, QStringLiteral("RV / RT Info..."), [](const QSqlRecord& r, qint64 n) {
            return rightIn4(n) + k2 + width(r, "fdegree", 5) + k2 + text(r, "fexamno") + k2 +
                   width(r, "fcollcode", 4) + k2 + text(r, "fregno") + k2 + width(r, "fsubcode", 5) + k2 +
                   width(r, "fcorrtype", 2) + k2 + width(r, "famount", 7) + k2 + width(r, "fappno", 7) + k2 +
                   width(r, "fappdate", 15);
          }))
        w.line(QStringLiteral("No RV / RT Info..."));
    }
  }
}

}  // namespace zemra::verification
