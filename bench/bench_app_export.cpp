// Benchmark of the whole application export, beside the raw bulk loads of its
// staging files in the same run.
//
//   gen_office_folder OFFICE --students 300000 --options 3000000
//   scripts/db start DATADIR PORT
//   scripts/db create DATADIR tarnova3_STEM
//   bench_app_export OFFICE --socket DATADIR/mysqld.sock --port PORT --stem STEM [--work DIR] [--first-only]
//                    [--statement-limit SECONDS] [--second-untick BOX,...]
//
// 1. The application export of OFFICE into the empty institution database
//    tarnova3_STEM, every box ticked but "Common Time table" (that box makes
//    the run write the timetable file and end there): degrees, subjects,
//    colleges, students with photo links, push to the student portal,
//    registration summary and detail, malpractice flags, active marks and the
//    odd/even resets (answered Yes). Row ranges take the whole folder.
// 2. The same export again, now into the filled database.
// 3. The reference: every staging file the export left in the CSV folder,
//    loaded once with LOAD DATA LOCAL INFILE on the same connection into an
//    empty copy ("create table ... like") of the table it feeds.
// Each figure gets its time and its peak resident memory (VmHWM, reset before
// each figure); the phases' own times are printed as well, for profiling.
// The program folder (installation settings, CSV folder) is DIR, or a
// temporary folder. --first-only stops after the first export (for profiling).
// --statement-limit sets the server's max_statement_time for the exports'
// connections (the benchmark server's global value, put back at the end): a
// statement that runs longer fails its export, which is then reported with
// the phases it finished, and the benchmark goes on. --second-untick leaves
// boxes of the second export unticked (malpractice, colleges, ...), to time
// the rest of it when one phase is the whole story.
#include "export/app_export_run.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace zemra;

// Staging files of the run and the table each one feeds, with the column
// lists the phases load them with. The college logins' file is not here: the
// export deletes it right after its load (it holds initial keys).
struct Staged {
  const char* file;
  const char* table;
  const char* columns;
};
const Staged kStaged[] = {
    {"DEGREEEXP.csv", "degree",
     "fdegree, fdescpn, fexamno, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, fmeyear, fmeexamtyp, fexamdate"},
    {"SUBJECTEXP.csv", "subject",
     "fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fshortname, ftheory, fintass, "
     "fretain, fmandatory, fcsubcode, fdoe, fsession, fqpcode, fsubshort, fsuspend"},
    {"COLLEGEEXP.csv", "college",
     "fcollcode, fcollname, ftown, fcolladd1, fcolladd2, fcolladd3, fcolladd4, fexamcntr, fdeleted"},
    {"STUDENTEXP.csv", "student",
     "fregno, fstudid, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fcaste, fsex, fgender, fdob, fslno, "
     "fdeleted"},
    {"CANDSUMEXP.csv", "candsum",
     "fdegree, fexamno, fcollcode, fregno, fappeara, fappearb, fappearc, fappeard, fappeare, fappearf, fappearg, "
     "fappearh, fappeari, fappearj, fexamfeea, fexamfeeb, fexamfeec, fexamfeed, fexamfeee, fexamfeef, fexamfeeg, "
     "fexamfeeh, fexamfeei, fexamfeej, frecptnoa, frecptnob, frecptnoc, frecptnod, frecptnoe, frecptnof, frecptnog, "
     "frecptnoh, frecptnoi, frecptnoj, fremarks, fyear, fexamtype, fcntrcode, ffreshexam, fdeleted"},
    {"CANDDETEXP.csv", "canddet",
     "fdegree, fexamno, fcollcode, fregno, fsubcode, fpassmth, fyear, fexamtype, fthpr, fdeleted"},
};

// Peak resident memory since the last reset, in MB.
void resetPeakMemory() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double peakMemoryMb() {
  QFile f("/proc/self/status");
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

struct Figure {
  double seconds = 0;
  double peakMb = 0;
  bool finished = true;
};

void writeInstallSettings(const QString& folder, const QString& socket, const QString& port, const QString& stem) {
  QFile in(QStringLiteral(ZEMRA_SOURCE_DIR "/config/ZemraInstall.ini"));
  if (!in.open(QIODevice::ReadOnly)) qFatal("cannot read config/ZemraInstall.ini");
  QString text = QString::fromUtf8(in.readAll());
  text.replace(QRegularExpression("(?m)^Port=.*$"), "Port=" + port + "\r");
  text.replace(QRegularExpression("(?m)^Socket=.*$"), "Socket=" + socket + "\r");
  text.replace(QRegularExpression("(?m)^Row999=.*$"), "Row999=999||root|" + stem + "|||d:\\|Local\r");
  QFile out(QDir(folder).filePath("ZemraInstall.ini"));
  if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write the installation settings");
  out.write(text.toUtf8());
}

// The session as start-up and sign-in leave it for institution row 999.
void signIn() {
  auto& s = shell::session();
  s.profile = {};
  s.profile.dbType = "MYSQL";
  s.profile.serverSetting = "999";
  s.profile.iniPath = s.programPath(shell::kSettingsFileName);
  shell::resolveInstitution(s.profile, s.install);
  s.user.userName = "ADMIN";
  s.user.userType = "admin";
  if (!shell::openConnection()) qFatal("cannot open the shared connection");
}

exporting::AppExportInputs everyBox(const QString& folder, const QStringList& unticked = {}) {
  exporting::AppExportInputs in;
  in.folder = folder;
  in.degreeFrom = "A";
  in.degreeTo = "ZZZZZ";
  in.examLetters = "ABCDEFGHIJ";
  in.regFrom = "0";
  in.regTo = "ZZZZZZZZZZZZ";
  in.degrees = in.subjects = in.colleges = in.students = in.candsum = in.canddet = true;
  in.updatePhoto = in.oddEven = in.malpractice = in.active = in.push = in.feePaid = true;
  in.timetable = false;  // would end the run after the timetable file
  const std::pair<const char*, bool*> boxes[] = {
      {"degrees", &in.degrees}, {"subjects", &in.subjects}, {"colleges", &in.colleges},
      {"students", &in.students}, {"candsum", &in.candsum}, {"canddet", &in.canddet},
      {"photo", &in.updatePhoto}, {"oddeven", &in.oddEven}, {"malpractice", &in.malpractice},
      {"active", &in.active}, {"push", &in.push}, {"feepaid", &in.feePaid}};
  for (const QString& name : unticked) {
    bool known = false;
    for (const auto& [box, ticked] : boxes)
      if (name == QLatin1String(box)) *ticked = false, known = true;
    if (!known) qFatal("unknown box %s", qPrintable(name));
  }
  return in;
}

QVariant scalar(const QString& sql) {
  QSqlQuery q(shell::mainConnection());
  if (!q.exec(sql) || !q.next()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
  return q.value(0);
}

void exec(const QString& sql) {
  QSqlQuery q(shell::mainConnection());
  if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QString tableCounts() {
  if (!shell::mainConnection().isOpen()) shell::openConnection();
  QStringList parts;
  for (const char* t : {"degree", "subject", "college", "student", "candsum", "canddet", "coptions"})
    parts << QStringLiteral("%1 %2").arg(t).arg(scalar(QStringLiteral("select count(*) from %1").arg(t)).toLongLong());
  return parts.join(", ");
}

Figure runExport(const QString& label, const QString& folder, const QStringList& unticked = {}) {
  // Each phase's time is printed as it ends.
  auto timed = [](const char* name, exporting::Phase phase) {
    return [name, phase](exporting::AppExportContext& ctx) {
      QElapsedTimer t;
      t.start();
      try {
        phase(ctx);
      } catch (...) {
        std::printf("    %-14s %8.2f s  (failed)\n", name, t.elapsed() / 1000.0);
        throw;
      }
      std::printf("    %-14s %8.2f s\n", name, t.elapsed() / 1000.0);
      std::fflush(stdout);
    };
  };
  exporting::AppExportPhases p = exporting::AppExportPhases::standard();
  p.malpractice = timed("malpractice", p.malpractice);
  p.degrees = timed("degrees", p.degrees);
  p.subjects = timed("subjects", p.subjects);
  p.colleges = timed("colleges", p.colleges);
  p.students = timed("students", p.students);
  p.push = timed("push", p.push);
  p.candsum = timed("candsum", p.candsum);
  p.canddet = timed("canddet", p.canddet);
  p.oddEvenResets = timed("oddEvenResets", p.oddEvenResets);

  dialogs::Dialogs::reset();
  dialogs::Dialogs::queueAnswer(dialogs::Answer::Yes);  // "Are you sure about updating odd / even information?"
  shell::SilentProgress progress;
  exporting::AppExportRun run(everyBox(folder, unticked), progress, p);
  resetPeakMemory();
  QElapsedTimer t;
  t.start();
  const exporting::AppExportEnd end = run.run();
  Figure f{t.elapsed() / 1000.0, peakMemoryMb()};
  if (end != exporting::AppExportEnd::Finished) {
    f.finished = false;
    std::printf("%-16s did not finish after %.2f s  peak %7.1f MB: %s\n", qPrintable(label), f.seconds, f.peakMb,
                qPrintable(dialogs::Dialogs::shownTexts().join(" | ")));
  } else {
    std::printf("%-16s %8.2f s  peak %7.1f MB\n", qPrintable(label), f.seconds, f.peakMb);
  }
  std::printf("    rows: %s\n", qPrintable(tableCounts()));
  std::fflush(stdout);
  return f;
}

Figure rawLoads() {
  if (!shell::mainConnection().isOpen()) shell::openConnection();
  const QSqlDatabase db = shell::mainConnection();
  for (const Staged& s : kStaged) {
    exec(QStringLiteral("drop table if exists bench_raw_%1").arg(s.table));
    exec(QStringLiteral("create table bench_raw_%1 like %1").arg(s.table));
  }
  resetPeakMemory();
  QElapsedTimer total;
  total.start();
  for (const Staged& s : kStaged) {
    const QString path = shell::stagingFilePath(QString::fromLatin1(s.file));
    if (!QFile::exists(path)) qFatal("the export left no %s", s.file);
    QElapsedTimer t;
    t.start();
    const qint64 rows = shell::loadPipeFile(db, path, QStringLiteral("bench_raw_%1").arg(s.table),
                                                QString::fromLatin1(s.columns));
    std::printf("    %-14s %8.2f s  %9lld rows\n", s.file, t.elapsed() / 1000.0, rows);
  }
  Figure f{total.elapsed() / 1000.0, peakMemoryMb()};
  std::printf("%-16s %8.2f s  peak %7.1f MB\n", "raw loads", f.seconds, f.peakMb);
  for (const Staged& s : kStaged) exec(QStringLiteral("drop table bench_raw_%1").arg(s.table));
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString office, socket, port, stem, work;
  bool firstOnly = false;
  int statementLimit = 0;
  QStringList secondUnticked;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const QString value = args.value(i + 1);
    if (a == "--socket") socket = value, ++i;
    else if (a == "--port") port = value, ++i;
    else if (a == "--stem") stem = value, ++i;
    else if (a == "--work") work = value, ++i;
    else if (a == "--first-only") firstOnly = true;
    else if (a == "--statement-limit") statementLimit = value.toInt(), ++i;
    else if (a == "--second-untick") secondUnticked = value.split(',', Qt::SkipEmptyParts), ++i;
    else if (office.isEmpty()) office = a;
  }
  static const QRegularExpression plain("^[A-Za-z0-9_]+$");
  if (office.isEmpty() || socket.isEmpty() || port.isEmpty() || !plain.match(stem).hasMatch()) {
    std::fprintf(stderr,
                 "usage: bench_app_export OFFICE --socket SOCK --port PORT --stem STEM [--work DIR] [--first-only]\n");
    return 2;
  }
  QTemporaryDir temporary;
  if (work.isEmpty()) work = temporary.path();
  QDir().mkpath(QDir(work).filePath("CSV"));
  writeInstallSettings(work, socket, port, stem);
  shell::session().reset();
  shell::session().setProgramFolder(work);
  shell::session().loadInstallSettings();
  dialogs::Dialogs::useScripted();
  signIn();
  if (scalar("select count(*) from student").toLongLong() != 0 || scalar("select count(*) from canddet").toLongLong() != 0)
    qFatal("tarnova3_%s is not empty: create it afresh with scripts/db create", qPrintable(stem));

  if (statementLimit > 0) exec(QStringLiteral("set global max_statement_time = %1").arg(statementLimit));
  const QString folder = QDir(office).absolutePath();
  std::printf("office folder %s, database tarnova3_%s\n", qPrintable(folder), qPrintable(stem));
  const Figure first = runExport("export (empty)", folder);
  Figure second;
  if (!firstOnly) {
    if (!secondUnticked.isEmpty())
      std::printf("second export without: %s\n", qPrintable(secondUnticked.join(", ")));
    second = runExport("export (filled)", folder, secondUnticked);
  }
  if (!shell::mainConnection().isOpen()) shell::openConnection();
  if (statementLimit > 0) exec(QStringLiteral("set global max_statement_time = 0"));
  if (firstOnly) return 0;
  const Figure raw = rawLoads();
  std::printf("first export / raw loads = %.2f%s; second export / raw loads = %.2f%s\n", first.seconds / raw.seconds,
              first.finished ? "" : " (did not finish)", second.seconds / raw.seconds,
              second.finished ? "" : " (did not finish)");
  shell::closeConnection();
  return 0;
}
