// The post-office payment import: the postal service's file of payments is
// staged in tmppostoffice, the pending post-office payments of one kind are
// marked as paid, and the payments that match no application are written to a
// mismatch report.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "download/import_run.h"
#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::download {

using dialogs::Dialogs;

namespace {

// box indexes ctx.in.chk. digit is the first character of a reference number of that kind, the
// value the matching queries compare with upper(left(frefno,1)).
struct Kind {
  int box;
  char digit;
};
// The first ticked box gives the kind: RV, App., DC, PM.
constexpr Kind kKinds[] = {{7, '2'}, {8, '1'}, {10, '3'}, {11, '4'}};

// The transaction date of a payment line: the whole field read as a day,
// month and year (the postal files write the day first, with "/", "-" or ".",
// the month as a number or its short name) or as year-month-day, optionally
// followed by a time of day. Anything else is no date.
QDate transactionDate(const QString& field) {
  // simplified collapses runs of blanks, so the date and an optional time split at the first
  // remaining space. A time that none of the six formats reads, such as "25:99", makes the whole
  // field no date; "10:15 AM" passes with "h:mm AP".
  const QString text = field.trimmed().simplified();
  const qsizetype blank = text.indexOf(QLatin1Char(' '));
  const QString datePart = blank < 0 ? text : text.left(blank);
  const QString timePart = blank < 0 ? QString() : text.mid(blank + 1);
  if (!timePart.isEmpty()) {
    bool isTime = false;
    for (const char* format : {"h:mm", "h:mm:ss", "h:mm AP", "h:mm:ss AP", "h:mm ap", "h:mm:ss ap"})
      isTime = isTime || QTime::fromString(timePart, QString::fromLatin1(format)).isValid();
    if (!isTime) return {};
  }
  // QLocale::c() reads "MMM" as English short month names whatever the system locale is. The first
  // format that yields a valid date wins.
  for (const char* format : {"dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "d-M-yyyy", "dd.MM.yyyy", "d.M.yyyy",
                             "yyyy-MM-dd", "yyyy/MM/dd", "dd-MMM-yyyy", "d-MMM-yyyy", "dd/MMM/yyyy", "d/MMM/yyyy"}) {
    const QDate d = QLocale::c().toDate(datePart, QString::fromLatin1(format));
    if (d.isValid()) return d;
  }
  return {};
}

// A payment line as the staging and the mismatch report keep it.
QString remarksOf(const QString& line) { return QString(line).replace(QLatin1Char('\''), QLatin1Char('`')); }

void exec(const QString& sql, const QVariantList& params = {}) {
  shell::runSql(shell::mainConnection(), sql, params);
}

// Stages the payment lines of the kind; returns the line counter (1 when the
// file had no line), or -1 when the header is wrong (the run then ends). The
// lines of the kind whose transaction date cannot be read are not staged and
// are collected in `unreadable`, so that the report lists them.
int stagePayments(const QString& paymentPath, const QString& stagingPath, char digit,
                  ImportSink& sink, QStringList& unreadable) {
  QFile payments(paymentPath);
  if (!payments.open(QIODevice::ReadOnly))
    throw DownloadError(QStringLiteral("Cannot open ") + QDir::toNativeSeparators(paymentPath) +
                        QStringLiteral(": ") + payments.errorString());
  // Name and remarks (fields 5 and 7) carry "`" in place of "'".
  shell::PipeFileWriter staging(stagingPath, shell::Backquoted::fields({4, 6}));
  int counter = 1;
  while (!payments.atEnd()) {
    sink.setCaption(QString::fromLatin1(kImportCaption) + QString::number(counter));
    QByteArray raw = payments.readLine();
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    const QString line = encoding::fromCodePage(raw).trimmed();
    if (counter == 1) {
      // Only the first line is checked, by its first nine characters, so a wrong header stops the
      // run before any row is staged.
      if (line.left(9).trimmed() != QLatin1String("REFERENCE")) {
        Dialogs::message(QStringLiteral("Invalid data format"), {}, dialogs::Icon::Warning);
        return -1;
      }
    } else {
      // Inside the body, an empty line aborts the whole import with its line number.
      if (line.isEmpty())
        throw DownloadError(QStringLiteral("Line %1 of the post office file is empty").arg(counter));
      // Each ",," is collapsed to "," before splitting, so field positions are counted after that
      // collapse.
      const QStringList fields = QString(line).replace(QStringLiteral(",,"), QStringLiteral(","))
                                     .split(QLatin1Char(','));
      // Kind 4 takes every line; the other kinds take only lines whose trimmed, upper-cased
      // reference starts with their digit.
      const bool ofKind = digit == '4' || fields[0].trimmed().toUpper().startsWith(QLatin1Char(digit));
      if (ofKind) {
        // The length check applies only to lines of the kind, so short lines of other kinds are
        // skipped without error.
        if (fields.size() < 7)
          throw DownloadError(
              QStringLiteral("Line %1 of the post office file has fewer than seven fields").arg(counter));
        const QDate date = transactionDate(fields[6]);
        // The staged fields follow the load's column list: reference, register number, the fixed
        // degree "XXXXX", amount (field 3), name (field 5), the date as yyyy-MM-dd, the whole line
        // as remarks, and fupdated "F", which the match queries clear.
        if (date.isValid())
          staging.writeRow(QStringList{fields[0].trimmed().toUpper(), fields[1].trimmed().toUpper(),
                                       QStringLiteral("XXXXX"), fields[2].trimmed(),
                                       fields[4].trimmed(), date.toString(QStringLiteral("yyyy-MM-dd")),
                                       line, QStringLiteral("F")});
        else
          unreadable << remarksOf(line);
      }
    }
    ++counter;
  }
  staging.close();
  return counter;
}

// Kind 2. The first update pays only rows with no acknowledgement date yet. The second clears
// fupdated for every matching post-office reference, paid earlier or now, so only references with
// no such res_stud row stay "F" for the mismatch report.
void matchServices(const QString& today) {
  exec(QStringLiteral(
           "update res_stud, tmppostoffice set res_stud.fpaymentremarks = tmppostoffice.fremarks,"
           " res_stud.fpaymentstatus = 'success', res_stud.fpaymentconfirm = 'success',"
           " res_stud.fackdate = tmppostoffice.ftrandate, funivrecdate = ?,"
           " fackuser = concat('Quorin-', ?), fchallanno = '124'"
           " where res_stud.appno = tmppostoffice.frefno and ifnull(res_stud.fackdate,'') = ''"
           " and res_stud.fpaymentype = 'POSTOFFICE' and upper(left(tmppostoffice.frefno,1)) = '2'"),
       {today, shell::session().user.userName});
  exec(QStringLiteral(
      "update res_stud, tmppostoffice set tmppostoffice.fupdated = null"
      " where res_stud.appno = tmppostoffice.frefno and res_stud.fpaymentype = 'POSTOFFICE'"
      " and upper(left(tmppostoffice.frefno,1)) = '2'"));
}

// Kinds 3 and 4 follow the same two steps on the given table, with the digit bound as a parameter.
void matchTransactions(const QString& table, char digit) {
  // The table name comes from the fixed pair dctran / servtran.
  const QString kindDigit = QString(QLatin1Char(digit));
  exec(QStringLiteral("update %1, tmppostoffice set %1.fpayremarks = tmppostoffice.fremarks,"
                      " %1.fpaystatus = 'success', %1.fpaydate = tmppostoffice.ftrandate"
                      " where %1.fappno = tmppostoffice.frefno and ifnull(%1.fpaydate,'') = ''"
                      " and %1.fpaytype = 'POSTOFFICE' and upper(left(tmppostoffice.frefno,1)) = ?")
           .arg(table),
       {kindDigit});
  exec(QStringLiteral("update %1, tmppostoffice set tmppostoffice.fupdated = null"
                      " where %1.fappno = tmppostoffice.frefno and %1.fpaytype = 'POSTOFFICE'"
                      " and upper(left(tmppostoffice.frefno,1)) = ?")
           .arg(table),
       {kindDigit});
}

// Examination applications: payments, registration fees, subject presence,
// new registration subjects on the operator's word, and the fee lines.
// Returns false when the program ended on a failed reconnection.
bool matchApplications(const QString& today) {
  // fdeleted 'P' is used below as a temporary mark. Clearing any marks left over from an earlier
  // run keeps them from hiding rows from the canddet insert.
  exec(QStringLiteral("update appcanddet ad set ad.fdeleted = 'F' where ad.fdeleted = 'P'"));
  // Only summaries with an empty payment status are paid, so a repeated file does not overwrite an
  // earlier acknowledgement. frecptdate gets today and fackdate the transaction date.
  exec(QStringLiteral(
           "update appcandsum, tmppostoffice set appcandsum.fpaymentremarks = tmppostoffice.fremarks,"
           " appcandsum.fpaymentstatus = 'success', appcandsum.fpaymentconfirm = 'success',"
           " appcandsum.frecptdate = ?, appcandsum.fackdate = tmppostoffice.ftrandate,"
           " appcandsum.fackuser = 'Quorin-po' where appcandsum.appno = tmppostoffice.frefno"
           " and appcandsum.fpaymentype = 'POSTOFFICE' and upper(left(tmppostoffice.frefno,1)) = '1'"
           " and ifnull(appcandsum.fpaymentstatus,'') = ''"),
       {today});
  // Matched references leave the mismatch report whether or not this run paid them.
  exec(QStringLiteral(
      "update appcandsum, tmppostoffice set tmppostoffice.fupdated = null"
      " where appcandsum.appno = tmppostoffice.frefno and appcandsum.fpaymentype = 'POSTOFFICE'"
      " and upper(left(tmppostoffice.frefno,1)) = '1'"));

  // For each fee letter A to J, a positive amount already in candsum is kept and a zero or empty
  // one takes the application's. Example: candsum 0 and application 150 gives 150; candsum 200
  // keeps 200. The total fee is always taken from the application.
  QString fees = QStringLiteral("update candsum c, appcandsumview a, tmppostoffice p, appcandsum s set ");
  for (char letter = 'A'; letter <= 'J'; ++letter)
    fees += QStringLiteral(" c.FEXAMFEE%1=if(ifnull(c.FEXAMFEE%1,0) <=0,ifnull(a.FEXAMFEE%1,0),"
                           "ifnull(c.FEXAMFEE%1,0)), ")
                .arg(QChar(letter));
  fees += QStringLiteral(" c.FTOTALFEE = a.FTOTALFEE, c.frecptdate = ?"
                         " where a.fdegree = c.fdegree and a.fregno = c.fregno"
                         " and c.fdegree = s.fdegree and c.fregno = s.fregno and s.appno = p.frefno"
                         " and upper(left(p.frefno,1)) = '1'");
  exec(fees, {today});

  // Presence and the inserted flag are copied only for subject rows the application marks present
  // ('P').
  exec(QStringLiteral(
      "update canddet d, appcandsum a, tmppostoffice p, appcanddet ad set"
      " d.fpresent = ad.fpresent, d.finserted = ad.finserted"
      " where a.appno = p.frefno and a.fdegree = d.fdegree and a.fregno = d.fregno"
      " and a.fdegree = ad.fdegree and a.fregno = ad.fregno and a.appno = ad.appno"
      " and d.fdegree = ad.fdegree and d.fexamno = ad.fexamno and d.fregno = ad.fregno"
      " and d.fsubcode = ad.fsubcode and a.fpaymentype = 'POSTOFFICE' and ad.fpresent = 'P'"
      " and upper(left(p.frefno,1)) = '1'"));

  if (!reconnect()) return false;
  // Application subject rows that already exist in canddet are marked 'P', so the optional insert
  // below adds only the subjects canddet lacks.
  exec(QStringLiteral(
      "update appcanddet ad, canddet d set ad.fdeleted = 'P'"
      " where d.fdegree = ad.fdegree and d.fexamno = ad.fexamno and d.fregno = ad.fregno"
      " and d.fsubcode = ad.fsubcode and ad.appno in(select p.frefno from tmppostoffice p"
      " where p.frefno like '1%')"));
  // The insert runs only on Yes; on No, canddet is left as it is, and the marks are still cleared
  // afterwards.
  if (Dialogs::message(QStringLiteral("Do you want to insert records into canddet"), {},
                       dialogs::Icon::None, dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
    exec(QStringLiteral(
        "insert ignore into canddet(fdegree, fexamno, fcollcode, fregno, fsubcode, finserted,"
        " fpresent, fyear, fexamtype)"
        " select distinct ad.fdegree, ad.fexamno, cs.fcollcode, ad.fregno, ad.fsubcode,"
        " ad.finserted, ad.fpresent, ad.fyear, ad.fexamtype"
        " from appcanddet ad, candsum cs where ad.fdegree = cs.fdegree and ad.fregno = cs.fregno"
        " and ifnull(ad.fdeleted,'') <> 'P'"
        " and ad.appno in(select p.frefno from tmppostoffice p where upper(left(p.frefno,1)) = '1')"
        " and ad.finserted = 'T'"));
  exec(QStringLiteral("update appcanddet ad set ad.fdeleted = 'F' where ad.fdeleted = 'P'"));

  exec(QStringLiteral("drop table if exists tmpstudfeepo"));
  // tmpstudfeepo holds the references and register numbers of this file's applications, which
  // limit the fee totals below.
  exec(QStringLiteral(
      "create table tmpstudfeepo select distinct p.frefno, s.fdegree, s.fexamno, s.fcollcode,"
      " s.fregno from tmppostoffice p, appcandsum s"
      " where p.frefno = s.appno and upper(left(p.frefno,1)) = '1'"));
  exec(QStringLiteral("drop table if exists tmpstudfeeupd"));
  // Fee lines are summed per degree, exam, college, register number and fee code over acknowledged
  // applications. Selection is by register number only, so other acknowledged applications of the
  // same candidate are summed too. Each total starts with fdeleted 'F', meaning no studfee row for
  // it yet.
  exec(QStringLiteral(
      "create table tmpstudfeeupd select f.fdegree, f.fexamno, f.fcollcode, f.fregno, f.ffeecode,"
      " sum(ifnull(f.famount,0)) as famount, 'F' as fdeleted"
      " from appstudfee f, appcandsum s"
      " where f.appno = s.appno and f.fdegree = s.fdegree and f.fregno = s.fregno"
      " and ifnull(s.fackdate,'') <> ''"
      " and s.fregno in(select p.fregno from tmpstudfeepo p where upper(left(p.frefno,1)) = '1')"
      " group by f.fdegree, f.fexamno, f.fcollcode, f.fregno, f.ffeecode"));
  exec(QStringLiteral(
      "CREATE INDEX tmpstudfeeupd1_idx ON tmpstudfeeupd(fdegree, fexamno, fcollcode, fregno,"
      " ffeecode)"));
  // Totals whose studfee row exists become 'T'. Those rows take the new amount only when it is
  // positive, and the totals still 'F' are inserted as new rows.
  exec(QStringLiteral(
      "update studfee s, tmpstudfeeupd x set x.fdeleted = 'T' Where s.fdegree = x.fdegree"
      " And s.fexamno = x.fexamno and s.fcollcode = x.fcollcode And s.fregno = x.fregno"
      " and s.ffeecode = x.ffeecode"));
  exec(QStringLiteral(
      "update studfee s, tmpstudfeeupd x set s.famount = x.famount where s.fdegree = x.fdegree"
      " And s.fexamno = x.fexamno And s.fcollcode = x.fcollcode And s.fregno = x.fregno"
      " and s.ffeecode = x.ffeecode and x.famount > 0"));
  exec(QStringLiteral(
      "insert into studfee(fdegree, fexamno, fcollcode, fregno, ffeecode, famount)"
      " select fdegree, fexamno, fcollcode, fregno, ffeecode, famount from tmpstudfeeupd"
      " where fdeleted = 'F'"));
  return true;
}

// The payments matched to no application, then the lines whose transaction
// date could not be read (applied to nothing either).
void writeMismatchReport(ImportContext& ctx, char digit, const QStringList& unreadable) {
  // References of the kind still "F" are the payments no match query touched; they are listed in
  // reference order.
  QSqlQuery rows = openRows(
      QStringLiteral("select fremarks from tmppostoffice where ifnull(fupdated,'') = 'F'"
                     " and upper(left(frefno,1)) = ? order by frefno"),
      {QString(QLatin1Char(digit))});
  // With no unmatched rows and no unreadable lines, no report file is written and no message is
  // shown.
  if (rows.size() <= 0 && unreadable.isEmpty()) return;
  ctx.sink.setCaption(QString::fromLatin1(kImportCaption) +
                      QStringLiteral(" Generating mismatch report"));
  // The report path replaces the staging path in the run's state.
  const QString path = importFilePath(QStringLiteral("PO_MISMATCH"));
  ctx.state.importFilePath = path;
  OfficeFile report(path);
  report.writeLine(QStringLiteral(
      "SL NO.,REFERENCE NUMBER,NAME OF CANDIDATE,REGISTRATION NUMBER,CENTRE/DEGREE CODE,AMOUNT,"
      "MOBILE NUMBER,Receipt Number,Post Office,Pincode,Transaction Date,Trans Serial,Account Date"));
  // One serial number runs across both lists, so unreadable lines are numbered after the unmatched
  // payments.
  int serial = 0;
  while (rows.next())
    report.writeLine(QString::number(++serial) + QLatin1Char(',') + valueText(rows.value(0)));
  for (const QString& line : unreadable) report.writeLine(QString::number(++serial) + QLatin1Char(',') + line);
  report.close();
  Dialogs::message(QStringLiteral("Mismatch report saved in ") + QDir::toNativeSeparators(path), {},
                   dialogs::Icon::Information);
}

}  // namespace

// The first ticked box in kKinds order decides the kind. With App. and DC both ticked, App. wins
// and digit '1' is used. With none ticked, the run returns without a message.
void runPostOfficeImport(ImportContext& ctx) {
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (!kind && ctx.in.chk[k.box]) kind = &k;
  if (!kind) return;

  const QString paymentPath =
      Dialogs::openFile({}, shell::session().programFolder(), QStringLiteral("*.txt (*.txt)"));
  if (paymentPath.isEmpty()) {
    Dialogs::message(QStringLiteral("Select valid file"), {}, dialogs::Icon::Information);
    return;
  }
  // Refusing hands the focus back to the first box, and the file is never read.
  if (!Dialogs::askYesNo(QStringLiteral("Are you sure about importing the post office file"))) {
    ctx.sink.focusFirstBox();
    return;
  }
  ctx.sink.setCaption(QStringLiteral("Import Utility...") +
                      QDir::toNativeSeparators(QFileInfo(paymentPath).absoluteFilePath()));
  const QString stagingPath = shell::stagingFilePath(QStringLiteral("POSTOFF.csv"));
  // The staging path stays in the run's state unless a mismatch report replaces it.
  ctx.state.importFilePath = stagingPath;
  QStringList unreadable;
  const int counter = stagePayments(paymentPath, stagingPath, kind->digit, ctx.sink, unreadable);
  // The bad header has already been reported, so the run just ends.
  if (counter < 0) return;

  // counter above 1 means at least the header was read. A header with no payments is still
  // uploaded, which empties tmppostoffice. An empty file goes straight to the closing message.
  if (counter > 1) {
    ctx.sink.setCaption(QString::fromLatin1(kImportCaption) +
                        QStringLiteral(" Uploading to server, please wait"));
    if (!reconnect()) return;
    // The last import's payments are replaced, or kept when the load is refused.
    shell::inOneTransaction(shell::mainConnection(), [&] {
      exec(QStringLiteral("delete from tmppostoffice"));
      shell::loadPipeFile(stagingPath, QStringLiteral("tmppostoffice"),
                          QStringLiteral("frefno, fregno, fdegree, famount, fname, ftrandate,"
                                         " fremarks, fupdated"));
    });
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    switch (kind->digit) {
      case '2': matchServices(today); break;
      case '1':
        if (!matchApplications(today)) return;
        break;
      case '3': matchTransactions(QStringLiteral("dctran"), '3'); break;
      default: matchTransactions(QStringLiteral("servtran"), '4'); break;
    }
    // The report reads fupdated, so it must come after the matching.
    writeMismatchReport(ctx, kind->digit, unreadable);
  }
  ctx.sink.setCaption(QString::fromLatin1(kImportCaption));
  QString done = QStringLiteral("Updated Successfully");
  // When any line was left unapplied, the closing message becomes a warning that gives the count.
  if (!unreadable.isEmpty())
    done += QStringLiteral("\n\n%1 payment line(s) without a readable transaction date were not applied;"
                           " they are listed in the mismatch report.")
                .arg(unreadable.size());
  Dialogs::message(done, {}, unreadable.isEmpty() ? dialogs::Icon::Information : dialogs::Icon::Warning);
}

}  // namespace zemra::download
