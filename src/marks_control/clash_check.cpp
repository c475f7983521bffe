/*
 * Groups the theory papers of one degree and exam into clash-free date groups and reports them.
 * buildClashGroups recreates tmpclash1 and reads the papers that at least one candidate sits. It
 * puts each paper into the first existing group where no candidate of the paper also sits a listed
 * paper, and otherwise opens a new group DATEnn. runClashCheck asks for "degree,exam" and runs the
 * build, showing its status in main-window panel 1. It then writes tmpclash1 into a workbook saved
 * as the CLASH report. A static flag stops a second check from starting while one is running.
 */
#include "marks_control/clash_check.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <functional>

#include "platform/dialogs/dialogs.h"
#include "platform/spreadsheet/workbook.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/report_files.h"
#include "shell/sql_error.h"

namespace zemra::marks_control {

using dialogs::Dialogs;

namespace {

// A null string is bound as empty text, not as SQL NULL, so the comparisons and the concat in the
// group update always get text.
QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

QSqlQuery exec(const QString& sql, const QVariantList& values = {}) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

}  // namespace

int buildClashGroups(const QString& degree, const QString& exam,
                     const std::function<void(const QString&)>& status) {
  // The table is rebuilt on each check. Its key (fdegree, fexamno, fdate) makes each group label
  // unique within the degree and exam.
  exec(QStringLiteral("drop table if exists tmpclash1"));
  exec(QStringLiteral("create table tmpclash1(fdegree varchar(5), fexamno varchar(1), fdate varchar(10),"
                      " fsubcode varchar(500), fqpcode varchar(500), fsubshort varchar(500),"
                      " PRIMARY KEY(fdegree, fexamno, fdate))"));
  // The join with canddet keeps only papers that some candidate sits, and distinct lists each
  // once. Papers whose fintass is 'T' are left out; a null fintass is kept.
  QSqlQuery papers = exec(
      QStringLiteral("select distinct s.fdegree, s.fexamno, s.fsubcode, s.fsubshort, s.fqpcode from subject s, canddet d"
                     " where s.fdegree = d.fdegree and s.fexamno = d.fexamno and s.fsubcode = d.fsubcode"
                     " and s.fdegree = ? and s.fexamno = ? and s.ftheory = 'T' and ifnull(fintass,'') <> 'T'"
                     " order by s.fdegree, s.fexamno, s.fsubcode"),
      {bound(degree), bound(exam)});
  struct Item {
    QString code, qp, shortName;
  };
  std::vector<Item> items;
  // A null QP code or short name becomes "", so the joined lists in the group row never get a null
  // part.
  while (papers.next())
    items.push_back({papers.value(2).toString(), papers.isNull(4) ? QString("") : papers.value(4).toString(),
                     papers.isNull(3) ? QString("") : papers.value(3).toString()});
  int serial = 1;
  QElapsedTimer sinceRepaint;
  sinceRepaint.start();
  for (const Item& item : items) {
    // The status text is repainted about ten times a second; the operator's
    // input waits until the check ends.
    if (sinceRepaint.elapsed() >= 100) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      sinceRepaint.restart();
    }
    status(QStringLiteral("Checking for ...") + degree + ", " + exam + ", " + item.code + ", " + item.qp + ", " +
           item.shortName);
    // The groups are read again for every paper because the previous paper may have opened one.
    // They are ordered by their joined code list, not by label, and first-fit tries them in that
    // order.
    QSqlQuery groups = exec(QStringLiteral("select fdate, fsubcode from tmpclash1 where fdegree = ? and fexamno = ?"
                                           " order by fdegree, fexamno, fsubcode"),
                            {bound(degree), bound(exam)});
    std::vector<std::pair<QString, QString>> existing;
    while (groups.next()) existing.emplace_back(groups.value(0).toString(), groups.value(1).toString());
    bool placed = false;
    for (const auto& [label, list] : existing) {
      // A candidate of the item who also sits a paper whose code occurs in the
      // group's joined list makes the group clash.
      QSqlQuery clash = exec(
          QStringLiteral("select distinct fdegree from canddet where fdegree = ? and fexamno = ? and fsubcode = ?"
                         " and fregno in(select fregno from canddet where fdegree = ? and fexamno = ?"
                         " and instr(?,fsubcode) > 0)"),
          {bound(degree), bound(exam), bound(item.code), bound(degree), bound(exam), bound(list)});
      // A row back means a candidate of this paper also sits a paper whose code occurs as text
      // inside the group's list. For example, a list "CS101,CS205" also holds the code "CS10", so
      // that group is passed over.
      if (clash.next()) continue;
      // Joins the paper to the first group without a clash, adding its code, QP code and short
      // name after a comma.
      exec(QStringLiteral("update tmpclash1 set fsubcode = concat(fsubcode,',',?), fqpcode = concat(fqpcode,',',?),"
                          " fsubshort = concat(fsubshort,',',?) where fdegree = ? and fexamno = ? and fdate = ?"),
           {bound(item.code), bound(item.qp), bound(item.shortName), bound(degree), bound(exam), bound(label)});
      placed = true;
      break;
    }
    if (!placed) {
      // The label is built from the serial at width at least two: 1 gives "DATE01", 12 gives
      // "DATE12" and 100 gives "DATE100".
      exec(QStringLiteral("insert into tmpclash1(fdegree, fexamno, fdate, fsubcode, fqpcode, fsubshort)"
                          " values(?, ?, ?, ?, ?, ?)"),
           {bound(degree), bound(exam), QStringLiteral("DATE%1").arg(serial, 2, 10, QLatin1Char('0')),
            bound(item.code), bound(item.qp), bound(item.shortName)});
      ++serial;
    }
  }
  // Every paper read goes into one group, so this is also the number of papers placed.
  return int(items.size());
}

void runClashCheck() {
  // The flag is cleared by Done's destructor, so it resets on every return and when an exception
  // leaves the function.
  static bool running = false;
  if (running) return;
  running = true;
  struct Done {
    ~Done() { running = false; }
  } done;
  const std::optional<QString> answer = Dialogs::input(QStringLiteral("Enter Degree and Semester separated by comma(,)"));
  // A cancelled or empty answer becomes empty text and gets the warning below.
  const QString typed = answer.value_or(QString()).toUpper();
  const qsizetype comma = typed.indexOf(QLatin1Char(','));
  if (typed.isEmpty() || comma < 0) {
    Dialogs::warning(QStringLiteral("Invalid Degree, Exam"));
    return;
  }
  const QString degree = typed.left(comma);
  // Neither part is trimmed. "BSC, 3" gives degree "BSC" and exam " 3", and the exam keeps at most
  // ten characters after the first comma.
  const QString exam = typed.mid(comma + 1, 10);
  shell::MainWindow* main = shell::MainWindow::instance();
  QString report;
  try {
    const int papers = buildClashGroups(degree, exam, [main](const QString& text) {
      if (main) main->setPanelText(1, text);
    });
    // With no papers, there is nothing to show and no workbook is made.
    if (papers == 0) {
      Dialogs::info(QStringLiteral("Completed!!"));
      return;
    }
    spreadsheet::Workbook book;
    spreadsheet::Sheet& sheet = book.activeSheet();
    sheet.formatWholeSheet(11);
    sheet.setRowBold(1);
    sheet.setValue(1, 1, degree + QStringLiteral(", ") + exam);
    sheet.merge(1, 1, 1, 6);
    sheet.setRowBold(2);
    const char* headings[] = {"Degree", "Sem", "Date", "Sub Code", "QP Code", "Sub Short"};
    // Row 1 holds the merged title, row 2 the headings, and the groups follow from row 3.
    for (int c = 1; c <= 6; ++c) sheet.setValue(2, c, QString::fromLatin1(headings[c - 1]));
    sheet.setColumnWidth(1, 10);
    sheet.setColumnWidth(2, 10);
    sheet.setColumnWidth(3, 15);
    sheet.setColumnAlign(3, spreadsheet::HAlign::Centre);
    for (int c = 4; c <= 6; ++c) {
      sheet.setColumnWidth(c, 40);
      sheet.setColumnAlign(c, spreadsheet::HAlign::Left);
    }
    // select * takes tmpclash1's six columns in their created order, which matches the headings.
    QSqlQuery q = exec(QStringLiteral("select * from tmpclash1 order by fdate"));
    std::vector<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      for (int c = 0; c < 6; ++c) row << q.value(c);
      rows.push_back(row);
    }
    sheet.copyRows(3, 1, rows);
    report = shell::saveReport(book, QStringLiteral("CLASH"));
  } catch (const shell::SqlFailure& f) {
    // A failure ends the check with a warning and no report. tmpclash1 keeps whatever was built
    // before the failure.
    Dialogs::warning(f.description() + QLatin1Char(' ') + f.number());
    return;
  } catch (const spreadsheet::WriteFailure& f) {
    Dialogs::warning(f.description());
    return;
  }
  // This is reached only when the build and the save both succeeded.
  shell::handOverReport(report, QStringLiteral("Completed!!"), dialogs::Icon::Information);
}

}  // namespace zemra::marks_control
