#include "pg_admission/merit_list_report.h"

#include "pg_admission/merit_computation.h"

namespace zemra::pg_admission::merit {

namespace {

QString text(const QSqlRecord& r, const char* name) {
  const QVariant v = r.value(QLatin1String(name));
  return v.isNull() ? QString() : v.toString();
}
double number(const QSqlRecord& r, const QString& name) { return r.value(name).toDouble(); }
// A number cell; an empty value (overall totals that could not be made)
// leaves the cell empty instead of stopping the list.
QVariant numberCell(const QSqlRecord& r, const char* name) {
  const QVariant v = r.value(QLatin1String(name));
  return v.isNull() ? QVariant() : QVariant(v.toDouble());
}
QString general(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString listSelection(ListMode mode, const QString& instCode, const QString& course, const QString& university,
                      QVariantList& params) {
  params.clear();
  if (mode == ListMode::Merit)
    return QStringLiteral("select *, ") + scoreColumns() + QStringLiteral(" from tmpentcandlist") +
           meritOrderClause();
  const QString head = QStringLiteral("select a.*, ") + scoreColumns(QStringLiteral("a"));
  if (mode == ListMode::OpenRound && instCode == QLatin1String("042")) {
    QString sql = head + QStringLiteral(" from entcandlist a where a.fdegree = ?");
    params << course;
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
  params << course;
  if (mode == ListMode::OpenRound)
    return head + QStringLiteral(
                      ", b.fcollcode from entcandlist a left outer join entseatallot b"
                      " on a.fappno = b.fappno and a.fdegree = b.fdegree inner join entstudadm e on a.fappno = e.fappno"
                      " inner join entstudint d on e.fmobileno = d.fmobile"
                      " where a.fdegree = ? and d.finterested = 'F' and ifnull(a.freject,'') <> 'T' order by a.frank");
  return head + QStringLiteral(
                    ", b.fcollcode from entcandlist a left outer join entseatallot b"
                    " on a.fappno = b.fappno and a.fdegree = b.fdegree"
                    " where a.fdegree = ? and ifnull(a.freject,'') <> 'T' order by a.frank");
}

QString listTitle(const QString& instCode, const QString& description, const QString& university, ListMode mode,
                  bool earlier) {
  const QString consolidated = QStringLiteral("Consolidated List of Applicants for the Admission to ") + description +
                               QStringLiteral(" for the Academic year 2021-22 (") + university + QLatin1Char(')');
  if (earlier)
    return instCode == QLatin1String("048")
               ? QStringLiteral("Provisional Merit List for the Admission to ") + description +
                     QStringLiteral(" for the Academic year 2021-22")
               : consolidated;
  if (instCode == QLatin1String("042") || instCode == QLatin1String("048")) {
    QString t = QStringLiteral("Provisional Merit List for the Admission to ") + description.left(30) +
                QStringLiteral(" for the Academic year 2021-22 (2nd Round)");
    if (mode == ListMode::OpenRound) t += QStringLiteral(" (Open Round)");
    return t;
  }
  return consolidated;
}

std::vector<ListColumn> listColumns(const QString& instCode, ListMode mode, bool earlier) {
  using C = ListColumn;
  const bool c023 = instCode == QLatin1String("023");
  const bool c042 = instCode == QLatin1String("042");
  std::vector<C> cols{C::SlNo, C::AppNo, C::Name};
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
  if (c042 || instCode == QLatin1String("048")) cols.insert(cols.end(), {C::OverallSec, C::OverallMax, C::OverallPer});
  if (!c042) cols.insert(cols.end(), {C::EntMarks, C::DegreePer50, C::EntMarks50, C::Final});
  cols.push_back(C::Rank);
  if (mode != ListMode::Merit) {
    if (c042)
      cols.insert(cols.end(), {C::AllottedCollegeBlank, C::AllottedCat});
    else
      cols.push_back(C::AllottedCollege);
    cols.insert(cols.end(), {C::Signature, C::DateTime});
  }
  return cols;
}

void writeListHeadings(MeritSheetWriter& w, const std::vector<ListColumn>& columns, bool boldSecondRow) {
  using C = ListColumn;
  w.startHeadings(boldSecondRow);
  for (C c : columns) {
    switch (c) {
      case C::SlNo: w.addHeadingColumn(QStringLiteral("Sl. No."), 5); break;
      case C::AppNo: w.addHeadingColumn(QStringLiteral("App. No."), 12); break;
      case C::Name: w.addHeadingColumn(QStringLiteral("Name of the Candidate"), 25, true); break;
      case C::Univ: w.addHeadingColumn(QStringLiteral("Univ."), 5.5); break;
      case C::RegNo: w.addHeadingColumn(QStringLiteral("Reg. No."), 9); break;
      case C::Cat: w.addHeadingColumn(QStringLiteral("Cat."), 5.5); break;
      case C::SpCat: w.addHeadingColumn(QStringLiteral("Sp. Cat."), 8); break;
      case C::HK: w.addHeadingColumn(QStringLiteral("HK"), 5); break;
      case C::QualDegree: w.addHeadingColumn(QStringLiteral("Qual. Degree"), 6); break;
      case C::Semesters:
        w.addGroupHeading(QStringLiteral("Marks in Cognate Subject"),
                          {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
                           QStringLiteral("V"), QStringLiteral("VI")},
                          7);
        break;
      case C::TotObt: w.addHeadingColumn(QStringLiteral("Tot. Obt. Marks"), 6); break;
      case C::TotMax: w.addHeadingColumn(QStringLiteral("Tot. Max. Marks"), 6); break;
      case C::Per: w.addHeadingColumn(QStringLiteral("Per. (%)"), 6); break;
      case C::Attempt: w.addHeadingColumn(QStringLiteral("Attempt"), 6); break;
      case C::Eff: w.addHeadingColumn(QStringLiteral("Eff (%)"), 6); break;
      case C::OverallSec: w.addHeadingColumn(QStringLiteral("Overall Sec."), 6); break;
      case C::OverallMax: w.addHeadingColumn(QStringLiteral("Overall Max."), 6); break;
      case C::OverallPer: w.addHeadingColumn(QStringLiteral("Overall Per."), 6); break;
      case C::EntMarks: w.addHeadingColumn(QStringLiteral("Ent. Marks"), 6); break;
      case C::DegreePer50: w.addHeadingColumn(QStringLiteral("Degree Per. (50%)"), 6); break;
      case C::EntMarks50: w.addHeadingColumn(QStringLiteral("Ent. Marks (50%)"), 6); break;
      case C::Final: w.addHeadingColumn(QStringLiteral("Tot. Marks (for 100)"), 6); break;
      case C::Rank: w.addHeadingColumn(QStringLiteral("Rank"), 5); break;
      case C::AllottedCollege: w.addHeadingColumn(QStringLiteral("Allotted College"), 5); break;
      case C::AllottedCollegeBlank: w.addHeadingColumn(QStringLiteral("Allotted College"), 7); break;
      case C::AllottedCat: w.addHeadingColumn(QStringLiteral("Allotted Cat."), 7); break;
      case C::Signature: w.addHeadingColumn(QStringLiteral("Signature"), 14); break;
      case C::DateTime: w.addHeadingColumn(QStringLiteral("Date & Time"), 10); break;
    }
  }
}

void writeListRow(MeritSheetWriter& w, const std::vector<ListColumn>& columns, const QSqlRecord& row, ListMode mode,
                  int rank, const QString& hkText) {
  using C = ListColumn;
  // Semester marks: entered marks, or for the university's own students the
  // valuation marks with the entered ones where the valuation has nothing.
  const bool own = text(row, "funivstud") == QLatin1String("Y");
  double obt[6], max[6];
  const char* const letters[] = {"a", "b", "c", "d", "e", "f"};
  for (int i = 0; i < 6; ++i) {
    const QString l = QLatin1String(letters[i]);
    const double enteredObt = number(row, QStringLiteral("f%1mo").arg(l));
    const double enteredMax = number(row, QStringLiteral("f%1mm").arg(l));
    if (!own) {
      obt[i] = enteredObt;
      max[i] = enteredMax;
      continue;
    }
    obt[i] = number(row, QStringLiteral("fmarks%1").arg(l));
    max[i] = number(row, QStringLiteral("fmaxmarks%1").arg(l));
    if (obt[i] == 0) {
      obt[i] = enteredObt;
      if (max[i] == 0) max[i] = enteredMax;
    }
  }
  w.nextRow();
  for (C c : columns) {
    switch (c) {
      case C::SlNo: w.put(w.serial()); break;
      case C::AppNo: w.put(text(row, "fappno")); break;
      case C::Name: w.put(text(row, "fname")); break;
      case C::Univ: w.put(text(row, "funiv")); break;
      case C::RegNo: w.put(text(row, "fregno")); break;
      case C::Cat: w.put(text(row, "fcategory")); break;
      case C::SpCat: {
        const QString sp = text(row, "fspcat");
        w.put(sp.trimmed().isEmpty() ? QString() : sp.left(sp.size() - 2));
        break;
      }
      case C::HK: w.put(text(row, "fhk") == QLatin1String("Yes") ? hkText : QString()); break;
      case C::QualDegree: w.put(text(row, "fqdegree")); break;
      case C::Semesters:
        for (int i = 0; i < 6; ++i) w.put(general(obt[i]) + QLatin1Char('/') + general(max[i]));
        break;
      case C::TotObt: w.put(numberCell(row, "ftotsec")); break;
      case C::TotMax: w.put(numberCell(row, "ftotmax")); break;
      case C::Per: w.put(numberCell(row, "fper")); break;
      case C::Attempt: w.put(numberCell(row, "fnoatt")); break;
      case C::Eff: w.put(numberCell(row, "feffper")); break;
      case C::OverallSec: w.put(numberCell(row, "fototsec")); break;
      case C::OverallMax: w.put(numberCell(row, "fototmax")); break;
      case C::OverallPer: w.put(numberCell(row, "foper")); break;
      case C::EntMarks: w.put(numberCell(row, "fentmarks")); break;
      case C::DegreePer50: w.put(numberCell(row, "feffper50")); break;
      case C::EntMarks50: w.put(numberCell(row, "fentmarks50")); break;
      case C::Final: w.put(numberCell(row, "ffinalper")); break;
      case C::Rank:
        if (mode == ListMode::Merit)
          w.put(double(rank));
        else
          w.put(numberCell(row, "frank"));
        break;
      case C::AllottedCollege: w.put(text(row, "fcollcode")); break;
      case C::AllottedCollegeBlank:
      case C::AllottedCat:
      case C::Signature:
      case C::DateTime: w.skip(); break;
    }
  }
  w.endRow();
}

}  // namespace zemra::pg_admission::merit
