/*
 * Decides, for each institution code and list mode, which rows a merit-list sheet shows, its title
 * and its columns, and writes the headings and rows. listSelection gives the SQL and its bound
 * values. listColumns gives the column sequence that writeListHeadings and writeListRow both walk,
 * so headings and cells line up as long as both treat each column alike. Merit mode reads the work
 * table tmpentcandlist and takes the running rank from the caller; the open-round modes read
 * entcandlist and print its stored frank. Every selection includes the scoreColumns values.
 */
#include "pg_admission/merit_list_report.h"

#include "pg_admission/merit_computation.h"

namespace zemra::pg_admission::merit {

namespace {

QString general(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString listSelection(ListMode mode, const QString& instCode, const QString& course, const QString& university,
                      QVariantList& params) {
  // Cleared first so a reused list never carries values from an earlier call.
  params.clear();
  // The work table holds only the course computed last, so merit mode needs no bound values.
  if (mode == ListMode::Merit)
    return QStringLiteral("select *, ") + scoreColumns() + QStringLiteral(" from tmpentcandlist") +
           meritOrderClause();
  const QString head = QStringLiteral("select a.*, ") + scoreColumns(QStringLiteral("a"));
  // For "042", the open round leaves out rejected applicants and anyone with a successful seat
  // payment.
  if (mode == ListMode::OpenRound && instCode == QLatin1String("042")) {
    QString sql = head + QStringLiteral(" from entcandlist a where a.fdegree = ?");
    params << course;
    // The university "OU" takes every row except funiv 'QVH'; any other university must match
    // funiv exactly.
    if (university == QLatin1String("OU")) {
      sql += QStringLiteral(" and ifnull(a.funiv,'') <> 'QVH'");
    } else {
      sql += QStringLiteral(" and a.funiv = ?");
      params << university;
    }
    return sql + QStringLiteral(" and ifnull(a.freject,'') <> 'T'"
                                " and a.fappno not in(select fappno from entseatallot where fpaymentstatus = 'success')"
                                " order by a.frank");
  }
  // The single placeholder of both remaining selections is the course.
  params << course;
  // Lists only applicants whose master mobile number matches an entstudint row with finterested
  // 'F'.
  if (mode == ListMode::OpenRound)
    return head + QStringLiteral(
                      ", b.fcollcode from entcandlist a left outer join entseatallot b"
                      " on a.fappno = b.fappno and a.fdegree = b.fdegree inner join entstudadm e on a.fappno = e.fappno"
                      " inner join entstudint d on e.fmobileno = d.fmobile"
                      " where a.fdegree = ? and d.finterested = 'F' and ifnull(a.freject,'') <> 'T' order by a.frank");
  // The left join keeps applicants without an allotment, with fcollcode null.
  return head + QStringLiteral(
                    ", b.fcollcode from entcandlist a left outer join entseatallot b"
                    " on a.fappno = b.fappno and a.fdegree = b.fdegree"
                    " where a.fdegree = ? and ifnull(a.freject,'') <> 'T' order by a.frank");
}

QString listTitle(const QString& instCode, const QString& description, const QString& university, ListMode mode,
                  bool earlier) {
  // Used for every case that does not return early below.
  const QString consolidated = QStringLiteral("Consolidated List of Applicants for the Admission to ") + description +
                               QStringLiteral(" for the Academic year 2021-22 (") + university + QLatin1Char(')');
  // The earlier set ignores mode: "048" gets the provisional title and every other code gets the
  // consolidated one.
  if (earlier)
    return instCode == QLatin1String("048")
               ? QStringLiteral("Provisional Merit List for the Admission to ") + description +
                     QStringLiteral(" for the Academic year 2021-22")
               : consolidated;
  // These two codes cut the description to 30 characters and name the round.
  if (instCode == QLatin1String("042") || instCode == QLatin1String("048")) {
    QString t = QStringLiteral("Provisional Merit List for the Admission to ") + description.left(30) +
                QStringLiteral(" for the Academic year 2021-22 (2nd Round)");
    if (mode == ListMode::OpenRound) t += QStringLiteral(" (Open Round)");
    return t;
  }
  return consolidated;
}

// Example: "023", Merit, not earlier gives SlNo, AppNo, Name, Cat, SpCat, HK, QualDegree,
// Semesters, TotObt, TotMax, Per, Attempt, Eff, EntMarks, DegreePer50, EntMarks50, Final, Rank.
// That is 18 entries, with Semesters taking six sheet columns.
std::vector<ListColumn> listColumns(const QString& instCode, ListMode mode, bool earlier) {
  using C = ListColumn;
  const bool c023 = instCode == QLatin1String("023");
  const bool c042 = instCode == QLatin1String("042");
  std::vector<C> cols{C::SlNo, C::AppNo, C::Name};
  // The earlier set depends only on the institution code, not on mode.
  if (earlier) {
    cols.insert(cols.end(), {C::RegNo, C::Cat, C::SpCat, C::HK, C::QualDegree, C::Semesters, C::TotObt, C::TotMax,
                             C::Per});
    if (c023)
      cols.insert(cols.end(), {C::Attempt, C::Eff});
    else
      cols.insert(cols.end(), {C::OverallSec, C::OverallMax, C::OverallPer});
    cols.insert(cols.end(), {C::EntMarks, C::DegreePer50, C::EntMarks50, C::Final, C::Rank});
    return cols;
  }
  if (c042) cols.push_back(C::Univ);
  cols.insert(cols.end(), {C::Cat, C::SpCat, C::HK, C::QualDegree});
  if (mode == ListMode::Merit) cols.push_back(C::Semesters);
  cols.insert(cols.end(), {C::TotObt, C::TotMax, C::Per});
  if (c023) cols.insert(cols.end(), {C::Attempt, C::Eff});
  // "023" shows attempts and effective percentage; "042" and "048" show the overall totals
  // instead. A code that is none of these gets neither.
  if (c042 || instCode == QLatin1String("048")) cols.insert(cols.end(), {C::OverallSec, C::OverallMax, C::OverallPer});
  // "042" lists have no entrance-mark or final-score columns.
  if (!c042) cols.insert(cols.end(), {C::EntMarks, C::DegreePer50, C::EntMarks50, C::Final});
  cols.push_back(C::Rank);
  // The open-round modes add allotment, signature and date columns after Rank.
  if (mode != ListMode::Merit) {
    if (c042)
      cols.insert(cols.end(), {C::AllottedCollegeBlank, C::AllottedCat});
    else
      cols.push_back(C::AllottedCollege);
    cols.insert(cols.end(), {C::Signature, C::DateTime});
  }
  return cols;
}

// The column set must be the one passed to writeListRow, so each heading sits over its data.
void writeListHeadings(ListSheetWriter& w, const std::vector<ListColumn>& columns) {
  using C = ListColumn;
  for (C c : columns) {
    switch (c) {
      case C::SlNo: w.heading(QStringLiteral("Sl. No."), 5); break;
      case C::AppNo: w.heading(QStringLiteral("App. No."), 12); break;
      case C::Name: w.heading(QStringLiteral("Name of the Candidate"), 25, true); break;
      case C::Univ: w.heading(QStringLiteral("Univ."), 5.5); break;
      case C::RegNo: w.heading(QStringLiteral("Reg. No."), 9); break;
      case C::Cat: w.heading(QStringLiteral("Cat."), 5.5); break;
      case C::SpCat: w.heading(QStringLiteral("Sp. Cat."), 8); break;
      case C::HK: w.heading(QStringLiteral("HK"), 5); break;
      case C::QualDegree: w.heading(QStringLiteral("Qual. Degree"), 6); break;
      // One entry takes six columns, matching the six cells writeListRow puts for it.
      case C::Semesters:
        w.groupHeading(QStringLiteral("Marks in Cognate Subject"),
                          {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
                           QStringLiteral("V"), QStringLiteral("VI")},
                          7);
        break;
      case C::TotObt: w.heading(QStringLiteral("Tot. Obt. Marks"), 6); break;
      case C::TotMax: w.heading(QStringLiteral("Tot. Max. Marks"), 6); break;
      case C::Per: w.heading(QStringLiteral("Per. (%)"), 6); break;
      case C::Attempt: w.heading(QStringLiteral("Attempt"), 6); break;
      case C::Eff: w.heading(QStringLiteral("Eff (%)"), 6); break;
      case C::OverallSec: w.heading(QStringLiteral("Overall Sec."), 6); break;
      case C::OverallMax: w.heading(QStringLiteral("Overall Max."), 6); break;
      case C::OverallPer: w.heading(QStringLiteral("Overall Per."), 6); break;
      case C::EntMarks: w.heading(QStringLiteral("Ent. Marks"), 6); break;
      case C::DegreePer50: w.heading(QStringLiteral("Degree Per. (50%)"), 6); break;
      case C::EntMarks50: w.heading(QStringLiteral("Ent. Marks (50%)"), 6); break;
      case C::Final: w.heading(QStringLiteral("Tot. Marks (for 100)"), 6); break;
      case C::Rank: w.heading(QStringLiteral("Rank"), 5); break;
      case C::AllottedCollege: w.heading(QStringLiteral("Allotted College"), 5); break;
      case C::AllottedCollegeBlank: w.heading(QStringLiteral("Allotted College"), 7); break;
      case C::AllottedCat: w.heading(QStringLiteral("Allotted Cat."), 7); break;
      case C::Signature: w.heading(QStringLiteral("Signature"), 14); break;
      case C::DateTime: w.heading(QStringLiteral("Date & Time"), 10); break;
    }
  }
}

// The row must come from a listSelection query of the same mode, since scoreColumns and the other
// named columns are read from it.
void writeListRow(ListSheetWriter& w, const std::vector<ListColumn>& columns, const QSqlRecord& row, ListMode mode,
                  int rank, const QString& hkText) {
  using C = ListColumn;
  const SemesterMarks marks = semesterMarksOf(row);
  w.nextRow();
  for (C c : columns) {
    switch (c) {
      case C::SlNo: w.put(double(w.serial())); break;
      case C::AppNo: w.put(textOf(row, "fappno")); break;
      case C::Name: w.put(textOf(row, "fname")); break;
      case C::Univ: w.put(textOf(row, "funiv")); break;
      case C::RegNo: w.put(textOf(row, "fregno")); break;
      case C::Cat: w.put(textOf(row, "fcategory")); break;
      case C::SpCat: w.put(specialCategories(row)); break;
      // Any fhk value other than "Yes" leaves the cell empty.
      case C::HK: w.put(textOf(row, "fhk") == QLatin1String("Yes") ? hkText : QString()); break;
      case C::QualDegree: w.put(textOf(row, "fqdegree")); break;
      case C::Semesters:
        for (int i = 0; i < 6; ++i) w.put(semesterCell(marks.obtained[i], marks.maximum[i], general));
        break;
      case C::TotObt: w.put(marksOf(row, "ftotsec")); break;
      case C::TotMax: w.put(marksOf(row, "ftotmax")); break;
      case C::Per: w.put(marksOf(row, "fper")); break;
      case C::Attempt: w.put(marksOf(row, "fnoatt")); break;
      case C::Eff: w.put(marksOf(row, "feffper")); break;
      case C::OverallSec: w.put(marksOf(row, "fototsec")); break;
      case C::OverallMax: w.put(marksOf(row, "fototmax")); break;
      case C::OverallPer: w.put(marksOf(row, "foper")); break;
      case C::EntMarks: w.put(marksOf(row, "fentmarks")); break;
      case C::DegreePer50: w.put(marksOf(row, "feffper50")); break;
      case C::EntMarks50: w.put(marksOf(row, "fentmarks50")); break;
      case C::Final: w.put(marksOf(row, "ffinalper")); break;
      // The work table has no stored rank, so merit mode prints the caller's running rank; the
      // other modes print entcandlist's frank.
      case C::Rank:
        if (mode == ListMode::Merit)
          w.put(double(rank));
        else
          w.put(marksOf(row, "frank"));
        break;
      case C::AllottedCollege: w.put(textOf(row, "fcollcode")); break;
      // These columns are left blank but still take a column, so the cells after them stay under
      // their headings.
      case C::AllottedCollegeBlank:
      case C::AllottedCat:
      case C::Signature:
      case C::DateTime: w.skip(); break;
    }
  }
  w.nextSerial();
}

}  // namespace zemra::pg_admission::merit
