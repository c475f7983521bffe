/*
 * Produces the theory marks-not-entered report in two steps: first a work table tmptabs1 of
 * scripts (faculty, centre, QP code, packet, serial) still lacking a mark for the chosen
 * valuation, then an 80-column text file. The live form compares valuation N-1 with valuation N
 * directly in tabdetl. The five-valuation form first lines up valuations 1 to 5 in tmpdvtabs1 to
 * 5. Both end in finishReport, which adds college and subject names, optionally keeps only
 * deviated scripts, queries the table and passes the rows to ReportWriter. All SQL runs on the
 * main connection, and the work tables are dropped or truncated at the start of every run.
 */
#include "marks_control/report_theory.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "marks_control/pending_counts.h"
#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::marks_control {

namespace {

QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

QSqlQuery exec(const QString& sql, const QVariantList& values = {}) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

// The range condition of the work-table statements and its values.
const char* kRange =
    " where ifnull(ffaccode,'') = ? and ifnull(fcollcode,'') between ? and ?"
    " and ifnull(fqpcode,'') between ? and ? and ifnull(fpacket,'') between ? and ?";
// The same test as kRange without the faculty and without the leading where; it takes six values
// instead of seven.
const char* kRangeWithoutFaculty =
    " ifnull(fcollcode,'') between ? and ? and ifnull(fqpcode,'') between ? and ?"
    " and ifnull(fpacket,'') between ? and ?";

// Values in placeholder order: faculty (unless withFaculty is false), then centre, QP and packet
// from/to. Callers append the valuation number when the statement adds one more placeholder.
QVariantList rangeValues(const TheoryReportInputs& in, bool withFaculty = true) {
  QVariantList v;
  if (withFaculty) v << bound(in.faculty);
  v << bound(in.centreFrom) << bound(in.centreTo) << bound(in.qpFrom) << bound(in.qpTo) << bound(in.packetFrom)
    << bound(in.packetTo);
  return v;
}

// Uses up to 15 significant digits, so whole numbers print without a decimal point: 2.0 gives "2".
QString number(double v) { return QString::number(v, 'g', 15); }

// Valuation N-1 against valuation N into tmptabs1.
void buildLiveWorkTable(const TheoryReportInputs& in) {
  const QString range = QString::fromLatin1(kRange);
  exec(QStringLiteral("drop table if exists tmptabs1"));
  // Valuation 1 has nothing earlier to compare with. The table is just the valuation-1 rows with
  // no total mark (null or -1), and all comparison steps are skipped.
  if (in.valNo == QLatin1String("1")) {
    exec(QStringLiteral("create table tmptabs1 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno,"
                        " 'F' as fdel from tabdetl") +
             range + QStringLiteral(" and ifnull(fvalno,'') = '1' And ifnull(ftotmarks, -1) <= -1"),
         rangeValues(in));
    exec(QStringLiteral("CREATE INDEX tmptabs1_idx ON tmptabs1 (ffaccode, fqpcode, fpacket, fslno)"));
    return;
  }
  // Valuation "3" gives "2". Text without a leading number gives 0 - 1, which is "-1".
  const QString previous = number(leadingNumber(in.valNo) - 1);
  // tmptabs1 starts as the scripts marked in the previous valuation, each with fdel 'F'.
  exec(QStringLiteral("create table tmptabs1 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno,"
                      " 'F' as fdel from tabdetl") +
           range + QStringLiteral(" and ifnull(fvalno,'') = ? And ifnull(ftotmarks, -1) > -1"),
       rangeValues(in) << previous);
  exec(QStringLiteral("CREATE INDEX tmptabs1_idx ON tmptabs1 (ffaccode, fqpcode, fpacket, fslno)"));
  exec(QStringLiteral("drop table if exists tmptabs2"));
  // tmptabs2 holds the scripts already marked in valuation N.
  exec(QStringLiteral("create table tmptabs2 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno"
                      " from tabdetl") +
           range + QStringLiteral(" and ifnull(fvalno,'') = ? And ifnull(ftotmarks, -1) > -1"),
       rangeValues(in) << bound(in.valNo));
  exec(QStringLiteral("CREATE INDEX tmptabs2_idx ON tmptabs2 (ffaccode, fqpcode, fpacket, fslno)"));
  exec(QStringLiteral("drop table if exists tmptabs3"));
  // tmptabs3 holds every packet of valuation N whether marked or not; it is used only for its
  // centre code.
  exec(QStringLiteral("create table tmptabs3 select distinct ffaccode, fcollcode, fqpcode, fpacket from tabdetl") +
           range + QStringLiteral(" and ifnull(fvalno,'') = ?"),
       rangeValues(in) << bound(in.valNo));
  exec(QStringLiteral("CREATE INDEX tmptabs3_idx ON tmptabs3 (ffaccode, fqpcode, fpacket)"));
  // Scripts already marked in N are flagged for deletion and take N's centre code. In the summary
  // form the match is by packet only, so one marked script clears its whole packet; the detailed
  // form also matches the serial.
  exec(QStringLiteral("update tmptabs1, tmptabs2 set tmptabs1.fdel = 'T', tmptabs1.fcollcode = tmptabs2.fcollcode"
                      " where tmptabs1.ffaccode = tmptabs2.ffaccode and tmptabs1.fqpcode = tmptabs2.fqpcode"
                      " and tmptabs1.fpacket = tmptabs2.fpacket ") +
       (in.summary ? QString() : QStringLiteral(" and tmptabs1.fslno = tmptabs2.fslno")));
  // A packet present in valuation N passes its centre code to every row of that packet, including
  // rows not yet marked.
  exec(QStringLiteral("update tmptabs1, tmptabs3 set tmptabs1.fcollcode = tmptabs3.fcollcode"
                      " where tmptabs1.ffaccode = tmptabs3.ffaccode and tmptabs1.fqpcode = tmptabs3.fqpcode"
                      " and tmptabs1.fpacket = tmptabs3.fpacket"));
  // What remains is the set of scripts marked in N-1 but not yet in N.
  exec(QStringLiteral("delete from tmptabs1 where fdel = 'T'"));
}

// Valuations 1 to 5 side by side in the staging tables, then tmptabs1.
void buildFiveValuationWorkTable(const TheoryReportInputs& in) {
  const QString range = QString::fromLatin1(kRange);
  const QString rangeNoFaculty = QString::fromLatin1(kRangeWithoutFaculty);
  // Truncate empties the five staging tables without recreating them, so their columns come from
  // the database and must match the insert lists below.
  for (int t = 1; t <= 5; ++t) exec(QStringLiteral("truncate table tmpdvtabs%1").arg(t));
  // One row per script: fv1 is valuation 1's total mark, and fv2 to fv5 start at -1 until filled.
  const QString first =
      QStringLiteral("insert into tmpdvtabs1 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno,"
                     " ftotmarks as fv1, -1 as fv2, -1 as fv3, -1 as fv4, -1 as fv5, fvalno, 'F', 0, null, null, null"
                     "  from tabdetl") +
      range;
  // Copies the marked scripts of valuation v into tmpdvtabs v. When withFaculty is false it uses
  // the test without faculty, which takes six values.
  const auto later = [&](int v, bool withFaculty) {
    exec(QStringLiteral("insert into tmpdvtabs%1 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno,"
                        " ftotmarks as v%1, fvalno from tabdetl")
                 .arg(v) +
             (withFaculty ? range : QStringLiteral(" where ") + rangeNoFaculty) +
             QStringLiteral(" and fvalno = '%1' and ifnull(ftotmarks, -1) > -1").arg(v),
         rangeValues(in, withFaculty));
  };
  // Writes valuation v's mark into fv v of each matching script and takes over its centre code.
  // Scripts with no marked row in v keep -1.
  const auto take = [&](int v) {
    exec(QStringLiteral("update tmpdvtabs1, tmpdvtabs%1 set tmpdvtabs1.fv%1 = tmpdvtabs%1.v%1,"
                        " tmpdvtabs1.fcollcode = tmpdvtabs%1.fcollcode"
                        " where tmpdvtabs1.ffaccode = tmpdvtabs%1.ffaccode and tmpdvtabs1.fqpcode = tmpdvtabs%1.fqpcode"
                        " and tmpdvtabs1.fpacket = tmpdvtabs%1.fpacket and tmpdvtabs1.fslno = tmpdvtabs%1.fslno")
             .arg(v));
  };
  // For valuation "1", only unmarked first-valuation scripts are loaded, and valuations 2 and 3
  // are not merged.
  if (in.valNo == QLatin1String("1")) {
    exec(first + QStringLiteral(" and fvalno = '1' and ifnull(ftotmarks, -1) = -1"), rangeValues(in));
  } else {
    exec(first + QStringLiteral(" and fvalno = '1' and ifnull(ftotmarks, -1) > -1"), rangeValues(in));
    later(2, true);
    later(3, false);
    take(2);
    take(3);
  }
  // Valuations 4 and 5 are loaded only when the total is "4"; otherwise fv4 and fv5 stay at -1.
  if (in.totVal == QLatin1String("4")) {
    later(4, true);
    later(5, false);
    take(4);
    take(5);
  }
  // Keeps the scripts marked in every earlier valuation but not in the requested one; for example,
  // "3" needs fv1 > -1, fv2 > -1 and fv3 <= -1. For "1" or any other text the condition is empty,
  // and every row in range is kept.
  QString condition;
  if (in.valNo == QLatin1String("2"))
    condition = QStringLiteral(" and fv1 > -1 and fv2 <= -1");
  else if (in.valNo == QLatin1String("3"))
    condition = QStringLiteral(" and fv1 > -1 and fv2 > -1 and fv3 <= -1");
  else if (in.valNo == QLatin1String("4"))
    condition = QStringLiteral(" and fv1 > -1 and fv2 > -1 and fv3 > -1 and fv4 <= -1");
  else if (in.valNo == QLatin1String("5"))
    condition = QStringLiteral(" and fv1 > -1 and fv2 > -1 and fv3 > -1 and fv4 > -1 and fv5 <= -1");
  exec(QStringLiteral("drop table if exists tmptabs1"));
  // The result has the same columns as the live form's tmptabs1, so finishReport can treat both
  // forms alike.
  exec(QStringLiteral("create table tmptabs1 select distinct ffaccode, fcollcode, fqpcode, fpacket, fslno, fvalno,"
                      " 'F' as fdel from tmpdvtabs1") +
           range + QStringLiteral(" ") + condition,
       rangeValues(in));
}

// The valuation after the last of the total valuations reports deviated
// scripts only.
bool deviationRule(const TheoryReportInputs& in) {
  // True for valuation 3 of a two-valuation total, or valuation 5 of a four-valuation total.
  return (in.totVal == QLatin1String("2") && in.valNo == QLatin1String("3")) ||
         (in.totVal == QLatin1String("4") && in.valNo == QLatin1String("5"));
}

// A line of L characters centred in 80: half the spare width, halves rounded
// to the even number.
QString centred(const QString& line) {
  // For example, a 31-character line leaves 49 spare, and 24 is even, so it stays 24. A
  // 33-character line leaves 47, and 23 is odd, so it becomes 24. Lines of 80 characters or more
  // get no blanks.
  const int spare = std::max<int>(0, 80 - int(line.size()));
  int blanks = spare / 2;
  if (spare % 2 == 1 && blanks % 2 == 1) ++blanks;
  return QString(blanks, QLatin1Char(' ')) + line;
}

// Right-aligns in four characters and keeps only the last four: "7" gives "   7", and "12345"
// gives "2345".
QString right4(const QString& v) { return (QStringLiteral("    ") + v).right(4); }

class ReportWriter {
 public:
  ReportWriter(const TheoryReportInputs& in, const QString& instTitle) : in_(in), title_(instTitle) {}

  // Expects q to sit on the first row already, since finishReport calls next(), so the do-while
  // prints that row before advancing. Columns are found by name, so the aliases in finishReport
  // decide what fqpcode and fcollcode hold. A column that is absent, such as fslno in the summary,
  // prints as empty.
  int write(QSqlQuery& q, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw ReportFileFailure(int(f.error()), f.errorString());
    const QSqlRecord rec = q.record();
    const auto col = [&](const char* name) { return rec.indexOf(QLatin1String(name)); };
    const int cQp = col("fqpcode"), cColl = col("fcollcode"), cPkt = col("fpacket"), cSl = col("fslno"),
              cCollName = col("fcollname"), cSubName = col("fsubname");
    const auto text = [&](int c) { return c < 0 || q.isNull(c) ? QString() : q.value(c).toString(); };
    heading();
    int counter = 1;
    int serial = 0;
    bool firstGroup = true;
    QString group;
    do {
      // A page takes 50 counted lines after its heading. It then ends with a rule and a form-feed
      // character, a new heading follows, and the counter restarts at 1.
      if (counter > 50) {
        line(rule() + QChar(12));
        counter = 1;
        heading();
      }
      const QString qp = text(cQp);
      // A new group starts whenever the fqpcode column changes. Every group after the first is
      // preceded by a blank line, and the caption with its tilde underline counts as two lines.
      if (firstGroup || qp != group) {
        if (!firstGroup) {
          line(QString());
          counter += 1;
        }
        const QString g = (in_.qpWise ? QStringLiteral("Q.P. code : ") : QStringLiteral(" Center : ")) + qp +
                          QStringLiteral(" - ") + text(cSubName);
        line(g);
        line(QString(g.size(), QLatin1Char('~')));
        counter += 2;
        group = qp;
        firstGroup = false;
      }
      // The serial runs on across groups and pages, and its final value is what write() returns.
      ++serial;
      // For example, serial 7, college "12" and packet "3" give "   7    12  " followed by the
      // name padded or cut to 50 characters, then "     3".
      QString d = right4(QString::number(serial)) + QStringLiteral("  ") + right4(text(cColl)) +
                  QStringLiteral("  ") + text(cCollName).leftJustified(50, QLatin1Char(' '), true) +
                  QStringLiteral("  ") + right4(text(cPkt));
      if (!in_.summary) d += QStringLiteral("  ") + right4(text(cSl));
      line(d);
      counter += 1;
    } while (q.next());
    line(rule());
    line(QStringLiteral("End of Report"));
    line(QString(13, QLatin1Char('~')) + QChar(12));
    // The whole report is buffered in out_ and converted to the code page in one write.
    if (f.write(encoding::toCodePage(out_)) < 0) throw ReportFileFailure(int(f.error()), f.errorString());
    f.close();
    return serial;
  }

 private:
  static QString rule() { return QString(80, QLatin1Char('=')); }
  void line(const QString& s) { out_ += s + QStringLiteral("\r\n"); }
  // Six centred title lines, a rule, two column-header lines and another rule. Callers never add
  // these to the counter, so the 50-line page limit counts body lines only.
  void heading() {
    line(centred(title_));
    line(centred(QStringLiteral("Faculty : ") + in_.faculty));
    line(centred(QStringLiteral("Marks not entered report (Valuation - ") + in_.valNo + QStringLiteral(") ") +
                 (in_.summary ? QStringLiteral(" - Summary ") : QStringLiteral(" - Detailed "))));
    line(centred(QStringLiteral("Center Range : ") + in_.centreFrom + QStringLiteral(" - ") + in_.centreTo));
    line(centred(QStringLiteral("Q.P Range : ") + in_.qpFrom + QStringLiteral(" - ") + in_.qpTo));
    line(centred(QStringLiteral("Packet Range : ") + in_.packetFrom + QStringLiteral(" - ") + in_.packetTo));
    line(rule());
    QString h = in_.qpWise ? QStringLiteral("Sl.   Coll  College") : QStringLiteral("Sl.   Q.P   Subject");
    h = h.leftJustified(64, QLatin1Char(' ')) + QStringLiteral("Pkt  ");
    if (!in_.summary) h += QStringLiteral(" Sl. No.");
    line(h);
    line(QStringLiteral("No.   Code").leftJustified(64, QLatin1Char(' ')) + QStringLiteral("No.   "));
    line(rule());
  }

  // A reference, so the writer must not outlive the inputs it was built with.
  const TheoryReportInputs& in_;
  QString title_;
  QString out_;
};

// Names, the report query and the file, shared by both forms.
int finishReport(const TheoryReportInputs& in, const QString& path, const QString& instTitle) {
  const bool deviated = deviationRule(in);
  if (deviated) {
    // fdev is added only under the deviation rule, and the select then requires 'T'. Scripts with
    // no deviated tabsummary row stay null and are left out.
    exec(QStringLiteral("alter table tmptabs1 add fdev varchar(1)"));
    exec(QStringLiteral("update tmptabs1, tabsummary set tmptabs1.fdev='T' where tmptabs1.fqpcode = tabsummary.fqpcode"
                        " and tmptabs1.fpacket = tabsummary.fpacket and tmptabs1.fslno = tabsummary.fslno"
                        " and tabsummary.fdeviation = 'T'"));
  }
  exec(QStringLiteral("alter table tmptabs1 add fcollname varchar(200)"));
  exec(QStringLiteral("alter table tmptabs1 add fsubname varchar(200)"));
  // The college name is stored as "name, town".
  exec(QStringLiteral("update tmptabs1, college set tmptabs1.fcollname = concat(college.fcollname, ', ', college.ftown)"
                      " where tmptabs1.fcollcode = college.fcollcode"));
  exec(QStringLiteral("update tmptabs1, masqp set tmptabs1.fsubname = masqp.fsubname"
                      " where tmptabs1.fqpcode = masqp.fqpcode"));
  // The detailed form adds fslno to the select and the ordering. The summary leaves it out, so
  // distinct reduces each packet to one line.
  const QString serial = in.summary ? QString() : QStringLiteral(" ,fslno");
  // In the centre-wise form, fcollcode and fqpcode swap names, and so do fcollname and fsubname.
  // ReportWriter's group column then holds the centre code with the college name, and each detail
  // line holds the QP code with the subject name.
  const QString sql =
      (in.qpWise ? QStringLiteral("select distinct fcollcode, fqpcode, fpacket")
                 : QStringLiteral("select distinct fcollcode as fqpcode, fqpcode as fcollcode, fpacket")) +
      serial +
      (in.qpWise ? QStringLiteral(", fcollname, fsubname from tmptabs1")
                 : QStringLiteral(", fcollname as fsubname, fsubname as fcollname from tmptabs1")) +
      QStringLiteral(" where ifnull(ffaccode,'') = ? ") + (deviated ? QStringLiteral(" and fdev = 'T'") : QString()) +
      QStringLiteral(" order by fqpcode, fcollcode, fpacket") + serial;
  QSqlQuery q = exec(sql, {bound(in.faculty)});
  // No rows means 0 and no file.
  if (!q.next()) return 0;
  ReportWriter w(in, instTitle);
  return w.write(q, path);
}

}  // namespace

double leadingNumber(const QString& text) {
  // Reads the number at the start of the text, skipping leading whitespace and allowing a sign and
  // a decimal point: " 3rd" gives 3, "2.5x" gives 2.5, and "abc" gives 0.
  static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
  const auto m = lead.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

QString nextReportPath() {
  // Tries REP001.Prn upward in the program folder and returns the first name not on disk. The name
  // is only checked here; the file is created when the report is written.
  for (int n = 1; n <= 999; ++n) {
    const QString path = shell::session().programPath(QStringLiteral("REP%1.Prn").arg(n, 3, 10, QLatin1Char('0')));
    if (!QFileInfo::exists(path)) return path;
  }
  // Thrown with error number 67 when all 999 names are taken.
  throw ReportFileFailure(67, QStringLiteral("Too many files (REP001.Prn to REP999.Prn all exist)"));
}

int writeTheoryReport(const TheoryReportInputs& in, const QString& path, const QString& instTitle) {
  // Builds tmptabs1 by the live comparison of valuation N-1 with valuation N.
  buildLiveWorkTable(in);
  return finishReport(in, path, instTitle);
}

int writeFiveValuationReport(const TheoryReportInputs& in, const QString& path, const QString& instTitle) {
  // Builds tmptabs1 from the five-valuation staging tables.
  buildFiveValuationWorkTable(in);
  return finishReport(in, path, instTitle);
}

}  // namespace zemra::marks_control
