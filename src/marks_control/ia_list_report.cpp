#include "marks_control/ia_list_report.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "marks_control/report_workbook.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/report_files.h"
#include "shell/sql_error.h"

namespace zemra::marks_control {

using dialogs::Dialogs;

namespace {

QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

QSqlQuery exec(const QString& sql, const QVariantList& values = {}) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

// A failure the run reports like a database error: description and number.
struct RunFailure {
  QString description;
  QString number;
};

// One degree's sheet. Returns false when the degree has no I.A. subject with
// marks (the run ends there, with "No Records found to import!!").
bool fillDegreeSheet(spreadsheet::Sheet& sheet, const QString& degree, const QString& exam) {
  QSqlQuery subjects = exec(
      QStringLiteral("select distinct fcsubcode as fsubcode, fsubshort from subject where fdegree = ? and fexamno = ?"
                     " and fintass = 'T' and concat(fdegree,fexamno,fcsubcode) in(select concat(fdegree,fexamno,fsubcode)"
                     " from marks where fdegree = ? and fexamno = ?) order by fsubcode"),
      {bound(degree), bound(exam), bound(degree), bound(exam)});
  std::vector<std::pair<QString, QVariant>> list;
  while (subjects.next()) list.emplace_back(subjects.value(0).toString(), subjects.value(1));
  if (list.empty()) return false;
  exec(QStringLiteral("drop table if exists tmpiarep"));
  exec(QStringLiteral("drop temporary table if exists tmpiarep"));
  exec(QStringLiteral("create temporary table tmpiarep(Degree varchar(5), Exam varchar(1), USN varchar(20),"
                      " StudName varchar(200))"));
  exec(QStringLiteral("insert into tmpiarep(Degree, Exam, USN, StudName) select distinct m.fdegree, m.fexamno, m.fregno,"
                      " s.fname from marks m, student s where m.fdegree = s.fdegree and m.fregno = s.fregno"
                      " and m.fdegree = ? and m.fexamno = ? order by m.fdegree, m.fexamno, m.fregno"),
       {bound(degree), bound(exam)});
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
  // A subject row without a short name does not stop the list: its column is
  // named by the subject's code, unless another row of the same code has a
  // short name, whose column then serves the subject.
  const auto unnamed = [](const QVariant& shortName) { return shortName.toString().trimmed().isEmpty(); };
  QSet<QString> named;
  for (const auto& [code, shortName] : list)
    if (!unnamed(shortName)) named.insert(code);
  for (const auto& [code, shortName] : list) {
    if (unnamed(shortName) && named.contains(code)) continue;
    const QString column = iaListColumn(unnamed(shortName) ? code : shortName.toString());
    // The column name is built from data: only a plain name reaches the
    // statement, quoted, so that a name of digits is a name too.
    if (!plainName.match(column).hasMatch())
      throw RunFailure{QStringLiteral("Incorrect column name '%1'").arg(column), QStringLiteral("1166")};
    exec(QStringLiteral("alter table tmpiarep add `%1` varchar(10)").arg(column));
    // The mark as text, without the trailing zeros of its decimals (-1, 12.5).
    exec(QStringLiteral("update tmpiarep x, marks m set x.`%1` = case when instr(m.fmarks,'.') > 0 then"
                        " trim(trailing '.' from trim(trailing '0' from m.fmarks)) else m.fmarks end"
                        " where x.Degree = m.fdegree and x.exam = m.fexamno and x.USN = m.fregno and m.fsubcode = ?")
             .arg(column),
         {bound(code)});
  }
  QSqlQuery rows = exec(QStringLiteral("select * from tmpiarep"));
  std::vector<QVariantList> values;
  while (rows.next()) {
    QVariantList row;
    for (int c = 0; c < rows.record().count(); ++c) row << rows.value(c);
    values.push_back(row);
  }
  if (!values.empty()) {
    const QSqlRecord rec = rows.record();
    sheet.setRowBold(1);
    for (int c = 0; c < rec.count(); ++c) sheet.setValue(1, c + 1, rec.fieldName(c));
    sheet.copyRows(2, 1, values);
  }
  return true;
}

}  // namespace

QString iaListColumn(const QString& shortName) {
  return QString(shortName).remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('_'));
}

void runIaMarksList() {
  if (!shell::openConnection()) return;
  const QString pattern = Dialogs::input(QStringLiteral("Enter Degree")).value_or(QString(""));
  const QString exam = Dialogs::input(QStringLiteral("Enter Exam No.")).value_or(QString(""));
  std::optional<spreadsheet::Workbook> book;
  bool completed = false;
  std::optional<RunFailure> failure;
  try {
    QSqlQuery degrees =
        exec(QStringLiteral("select distinct fdegree, fexamno, fdescpn, fexamname from degree where fdegree like ?"
                            " and fexamno = ? order by fdegree desc"),
             {bound(pattern), bound(exam)});
    struct DegreeRow {
      QString degree, descpn, examName;
    };
    std::vector<DegreeRow> list;
    while (degrees.next())
      list.push_back({degrees.value(0).toString(), degrees.value(2).toString(), degrees.value(3).toString()});
    if (list.empty()) {
      Dialogs::info(QStringLiteral("No Data!!"));
      return;
    }
    book.emplace();
    completed = true;
    for (const DegreeRow& d : list) {
      spreadsheet::Sheet& sheet = book->addSheet(d.degree);
      spreadsheet::PageSetup page = reportPageSetup(QStringLiteral("CIE List - ") + d.examName + ", " + d.descpn);
      page.printTitleRows = QStringLiteral("$1:$1");
      page.landscape = true;
      page.topMargin = 0.9;
      page.zoom = 90;
      sheet.setPageSetup(page);
      sheet.formatWholeSheet(10);
      if (!fillDegreeSheet(sheet, d.degree, exam)) {
        completed = false;
        break;
      }
    }
  } catch (const shell::SqlFailure& f) {
    failure = RunFailure{f.description(), f.number()};
  } catch (const RunFailure& f) {
    failure = f;
  }
  // The sheets made so far are handed over whatever ended the run, the
  // closing message naming the file.
  QString closing = completed ? QStringLiteral("Completed!!") : QStringLiteral("No Records found to import!!");
  if (failure)
    closing = failure->number.isEmpty() ? failure->description
                                        : failure->description + QLatin1Char(' ') + failure->number;
  const dialogs::Icon icon = completed && !failure ? dialogs::Icon::Information : dialogs::Icon::Warning;
  QString report;
  try {
    if (book) report = shell::saveReport(*book, QStringLiteral("IALIST"));
  } catch (const spreadsheet::WriteFailure& f) {
    Dialogs::warning(failure ? closing : f.description());
    return;
  }
  shell::handOverReport(report, closing, icon);
}

}  // namespace zemra::marks_control
