#include "pg_admission/seat_allotted_list.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "shell/sql_error.h"

namespace zemra::pg_admission {

std::vector<SeatAllottedGroup> seatAllottedGroups(const QSqlDatabase& db, const SeatAllottedRanges& ranges) {
  // The boxes are values of the statement, never part of its text.
  QSqlQuery q = shell::runSql(
      db,
      QStringLiteral(" select distinct d.fdegree, a.fcollcode, d.fdescpn, c.fshortname, c.fcollname"
                     " from entseatallot a, entdeg d, entcoll c"
                     " where replace(a.fdegree,'1','') = d.fdegree and a.fcollcode = c.fcollcode"
                     " and d.fdegree between ? and ?"
                     " and a.fcollcode between ? and ?"
                     " and a.fpaymentstatus = 'success' and ifnull(a.fcancel,'') <> 'T'"
                     " order by a.fcollcode desc, d.forder desc, d.fdegree desc"),
      {ranges.courseFrom, ranges.courseTo, ranges.collegeFrom, ranges.collegeTo});
  std::vector<SeatAllottedGroup> groups;
  while (q.next())
    groups.push_back({q.value(0).toString(), q.value(2).toString(), q.value(1).toString(), q.value(4).toString()});
  return groups;
}

std::vector<QVariantList> seatAllottedRows(const QSqlDatabase& db, const SeatAllottedGroup& group) {
  shell::runSql(db, QStringLiteral("drop table if exists tmpseatallotlist"));
  // The serial number is made in the same statement, in application-number
  // order. (A running user variable would count the rows in the order the
  // server happens to read them, not in the order of the sort.)
  shell::runSql(db,
                QStringLiteral("create table tmpseatallotlist "
                               " select row_number() over (order by a.fappno) as fslno, a.fappno, s.fname, s.fgender,"
                               " s.fcategory_ver, s.faadharno, a.fadmfee, s.fmobileno"
                               " from entseatallot a, entstudadm_all_rounds s"
                               " where a.fappno = s.fappno"
                               " and a.fpaymentstatus = 'success' and ifnull(a.fcancel,'') <> 'T'"
                               " and a.fcollcode = ? and replace(a.fdegree,'1','') = ?"
                               " order by a.fappno"),
                {group.college, group.course});
  QSqlQuery q = shell::runSql(db, QStringLiteral("select * from tmpseatallotlist order by fslno"));
  std::vector<QVariantList> rows;
  while (q.next()) {
    const QSqlRecord r = q.record();
    QVariantList row;
    for (int i = 0; i < r.count(); ++i) row << storedValue(r, i);
    rows.push_back(row);
  }
  return rows;
}

void writeSeatAllottedSheet(spreadsheet::Workbook& book, const SeatAllottedGroup& group,
                            const std::vector<QVariantList>& rows) {
  ListPage page{QStringLiteral("Statement of Students Admitted for the Academic Year 2020 - 21"), 0.8, 80};
  page.titleRows = 3;
  page.landscape = false;
  ListSheetWriter w(book, group.college + QLatin1Char('_') + group.course, page);
  spreadsheet::Sheet& sheet = w.sheet();
  // Two title rows over the eight columns, then one heading per column; the
  // headings are not merged down.
  sheet.setValue(1, 1, group.collegeName);
  sheet.merge(1, 1, 1, 8);
  sheet.setValue(2, 1, group.description);
  sheet.merge(2, 1, 2, 8);
  struct Column {
    const char* heading;
    double width;
  };
  static constexpr Column kColumns[] = {{"Sl. No.", 5},  {"App. No.", 12},   {"Name of the Candidate", 25},
                                        {"Gender", 8},   {"Category", 7},    {"Aadhar No.", 15},
                                        {"Fee Paid", 10}, {"Phone No.", 12}};
  for (int c = 1; c <= 8; ++c) {
    if (c == 3) sheet.setColumnAlign(c, spreadsheet::HAlign::Left);
    sheet.setValue(3, c, QString::fromLatin1(kColumns[c - 1].heading));
    sheet.setColumnWidth(c, kColumns[c - 1].width);
  }
  // The work table's rows in one block from A4, its serial numbers included.
  sheet.copyRows(4, 1, rows);
}

}  // namespace zemra::pg_admission
