/*
 * Turns the office's ABREC receipts into a staging file, then loads it and merges it into
 * colldesp. Each ABREC row passes through despatchLine, which drops rows with a blank key and
 * normalises the college and the two counts. The load empties tmpabrec, bulk-loads the file and
 * updates the matching colldesp rows in one transaction. The -1 marker for a missing count is then
 * turned back into null. The portal push is a separate single insert.
 */
#include "verification/despatch_upload.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::verification::verify_three {

using shell::runSql;

QString despatchCount(const QVariant& value) {
  // Null and empty text both give "-1", the marker the merge turns into null; numeric variants use
  // up to 15 significant digits, so 12.0 is written "12".
  if (value.isNull()) return QStringLiteral("-1");
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
      return QString::number(value.toDouble(), 'g', 15);
    default:
      break;
  }
  const QString text = value.toString();
  if (text.isEmpty()) return QStringLiteral("-1");
  // Only the leading number of a text is kept: " 12abc" gives "12" and ".5x" gives "0.5"; text
  // with no leading number gives "0".
  static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
  const QRegularExpressionMatch m = leading.match(text);
  if (!m.hasMatch()) return QStringLiteral("0");
  return QString::number(m.captured(1).toDouble(), 'g', 15);
}

QString despatchCollege(const QString& code) {
  // For example, "0123" becomes "123" and "01234" becomes "234"; "A123" stays unchanged.
  return code.startsWith(QLatin1Char('0')) ? code.right(3) : code;
}

QStringList despatchLine(const QString& qpcode, const QString& college, const QVariant& receiptDate,
                         const QString& bundle, const QVariant& firstCount, const QVariant& secondCount) {
  if (qpcode.trimmed().isEmpty() || college.trimmed().isEmpty() || bundle.trimmed().isEmpty()) return {};
  QString date;
  // A date-typed value is written yyyy-MM-dd, any other non-null value as its text, and a null
  // value leaves the date empty.
  if (receiptDate.metaType().id() == QMetaType::QDate)
    date = receiptDate.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  else if (!receiptDate.isNull())
    date = receiptDate.toString();
  // The trailing "F" fills the fdeleted column named in the load.
  return {qpcode, despatchCollege(college), date, bundle, despatchCount(firstCount), despatchCount(secondCount),
          QStringLiteral("F")};
}

bool despatchTableFound(const QString& programFolder) {
  dbase::Folder folder;
  QString error;
  return folder.open(QDir(programFolder).filePath(QStringLiteral("DBFS")), &error) &&
         folder.hasTable(QStringLiteral("ABREC"));
}

qint64 writeDespatchStagingFile(const QString& programFolder, const std::function<void(const QString&)>& progress,
                                QList<dbase::UnreadableValue>* unreadable) {
  dbase::Folder folder;
  QString error;
  if (!folder.open(QDir(programFolder).filePath(QStringLiteral("DBFS")), &error)) throw dbase::Error(error);
  // A despatch row on the web is matched by question paper, college and bundle.
  folder.requireReadable(QStringLiteral("ABREC"),
                         {QStringLiteral("FQPCODE"), QStringLiteral("FCOLLCODE"), QStringLiteral("FBUNDLENO")});
  dbase::Cursor c = folder.select(QStringLiteral("SELECT * FROM ABREC ORDER BY FCOLLCODE, FQPCODE, FBUNDLENO"));
  const qint64 total = c.rowCount();
  // Because this returns before the writer exists, an empty ABREC leaves no staging file.
  if (total == 0) return 0;
  shell::PipeFileWriter out(QDir(programFolder).filePath(QStringLiteral("CSV/tmpabrec.csv")));
  while (c.next()) {
    const QString qp = c.text(QStringLiteral("fqpcode"));
    if (!qp.trimmed().isEmpty() && progress) progress(QStringLiteral("Creating CSV file...QPCode : ") + qp);
    const QStringList line =
        despatchLine(qp, c.text(QStringLiteral("fcollcode")), c.value(QStringLiteral("frecddate")),
                     c.text(QStringLiteral("fbundleno")), c.value(QStringLiteral("fspresent")),
                     c.value(QStringLiteral("fapresent")));
    if (!line.isEmpty()) out.writeRow(line);
  }
  out.close();
  if (unreadable) *unreadable = folder.unreadableValues();
  return total;
}

namespace {

void mergeDespatchStagingFile(const QSqlDatabase& db, const QString& stagingPath) {
  runSql(db, QStringLiteral("delete from tmpabrec"));
  shell::loadPipeFile(db, stagingPath, QStringLiteral("tmpabrec"),
                          QStringLiteral("fqpcode, fcollcode, frecdate, fbundleno, fspresent, fapresent, fdeleted"));
  // Only bundles already in colldesp change; a staged row that matches no qpcode, college and
  // bundle number is ignored.
  runSql(db, QStringLiteral("update colldesp q, tmpabrec x set q.frecdate = x.frecdate, q.fspresent = x.fspresent, "
                            "q.fapresent = x.fapresent where q.fqpcode = x.fqpcode and q.fcollcode = x.fcollcode "
                            "and q.fbuno = x.fbundleno"));
  runSql(db, QStringLiteral("update colldesp set fspresent = null where fspresent = -1"));
  runSql(db, QStringLiteral("update colldesp set fapresent = null where fapresent = -1"));
}

}  // namespace

void loadDespatchStagingFile(const QSqlDatabase& db, const QString& stagingPath) {
  // The work table is emptied, reloaded and merged in one transaction: a
  // refused load leaves the work table and the despatch rows as they were.
  shell::inOneTransaction(db, [&] { mergeDespatchStagingFile(db, stagingPath); });
}


void pushStudentsToPortal(const QSqlDatabase& db, const QString& instCode) {
  // "insert ignore" skips a row whose key is already present; 900 and null are fixed values for
  // the last two columns.
  runSql(db, QStringLiteral("insert ignore into tarnova3_comexam.pushstud select ?, fregno, fdegree, fcollcode, fname,"
                            " fsex, fdob, fcaste, ffatname, fmotname,900,null from student"),
         {instCode});
}

}  // namespace zemra::verification::verify_three
