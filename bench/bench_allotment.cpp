// Benchmark of the seat allotment at university scale: for each size, a
// generated case (20 courses, 30 colleges, 3,600 seat rows, 30 options per
// applicant) is written into the database given, and one form of the
// allotment runs over the whole course range with Reset All; the time of the
// run, its passes and the rows it leaves are printed. With --reference the
// statement-by-statement live run that the engine replaced runs on the same
// case first (only sensible for the small sizes).
//
//   bench_allotment --socket SOCK --db NAME [--sizes 1000,3000,10000,30000]
//                   [--form live|option|collegewise|quota] [--reference SIZE,...]
//                   [--runs N] [--window 0|1] [--misleading-stats 0|1]
//
// The college-wise forms (collegewise: installation "048", round 1; quota:
// "042", round 3) run on a generated merit list, options and seat rows of the
// same 20 courses and 30 colleges over the whole course and college range
// with Reset All; --reference runs the statement-by-statement college-wise
// allotment on the same case first. With --window 1 they run through their
// window: the installation's window class, shown (QT_QPA_PLATFORM, offscreen
// when there is no display), its boxes filled and "&Allot" pressed with every
// question answered Yes, so that the progress captions and the window loop's
// turns are part of the time. The "042" window allots one course per press:
// one press per course, the times added.
//
// --runs N runs the program N times per size, each time on the case generated
// afresh (the server samples its statistics of the new rows anew, as it does
// for a new admission's data), and prints every run's time, the best, the
// worst and worst/best. --misleading-stats 1 gives the server, for the
// college-wise forms, statistics of the options' keys that lead it astray
// (as a sample taken while the rows were being written can): a course and
// college look almost unique, an application number and course very common.
// The server takes them from its engine-independent statistics tables; the
// benchmark writes them for its database after generating each case and
// removes them at its start.
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "../tests/pg_admission/allot_reference.h"
#include "../tests/pg_admission/collegewise_reference.h"
#include "lib/allot_case_gen.h"
#include "pg_admission/allot_collegewise.h"
#include "pg_admission/allot_engine.h"
#include "pg_admission/allot_intake_window.h"
#include "pg_admission/allot_quota_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"

using namespace zemra;

namespace {

QString scalar(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql) || !q.next()) return "?";
  return q.value(0).toString();
}

struct Figures {
  double seconds = 0;
  int maxPass = 0, passes = 0;
  QString rows;
};

Figures measure(const QSqlDatabase& db, const std::function<void(const std::function<void(const QString&)>&)>& run) {
  Figures f;
  int lastPass = 0;
  const auto caption = [&](const QString& t) {
    static const QString head = "Checking for selected degree range...";
    if (t.startsWith(head)) {
      lastPass = t.mid(head.size()).toInt();
      ++f.passes;
      f.maxPass = std::max(f.maxPass, lastPass);
    }
  };
  QElapsedTimer clock;
  clock.start();
  run(caption);
  f.seconds = clock.elapsed() / 1000.0;
  f.rows = QStringLiteral("allotments %1, history %2, shifted %3, pending seats %4")
               .arg(scalar(db, "select count(*) from entseatallot where fallotround = 1"),
                    scalar(db, "select count(*) from entseatrecord where fallotround = 1"),
                    scalar(db, "select count(*) from entseatrecord where fseatstatus like 'Shifted%'"),
                    scalar(db, "select sum(fpendseats) from entseatmatrix"));
  return f;
}

// The times of the runs of one size: each, then the best, the worst and
// worst / best.
void printSpread(const std::vector<double>& seconds) {
  if (seconds.size() < 2) return;
  const auto [best, worst] = std::minmax_element(seconds.cbegin(), seconds.cend());
  std::printf("  %zu runs: best %.1f s, worst %.1f s, worst/best %.2f\n", seconds.size(), *best, *worst,
              *best > 0 ? *worst / *best : 0.0);
  std::fflush(stdout);
}

// Statistics of entoptions' keys that mislead the server: written into the
// engine-independent statistics tables, which the server prefers to its own
// samples (use_stat_tables=PREFERABLY_FOR_QUERIES); none when `on` is false.
void setMisleadingStats(const QSqlDatabase& db, bool on) {
  QSqlQuery q(db);
  q.exec("delete from mysql.index_stats where db_name = database() and table_name = 'entoptions'");
  if (on) {
    // Per prefix of PRIMARY (fappno, fdegree, fcollcode) and of the key
    // (fdegree, fcollcode): the rows a value of the prefix stands for.
    q.exec("insert into mysql.index_stats (db_name, table_name, index_name, prefix_arity, avg_frequency) "
           "values (database(), 'entoptions', 'PRIMARY', 1, 15000), (database(), 'entoptions', 'PRIMARY', 2, 15000), "
           "(database(), 'entoptions', 'PRIMARY', 3, 1), (database(), 'entoptions', 'entoptions_course', 1, 1), "
           "(database(), 'entoptions', 'entoptions_course', 2, 1), (database(), 'entoptions', 'entoptions_course', 3, 1)");
  }
  q.exec("flush tables");
}

// One press of a window's "&Allot", every question answered Yes; false with
// the messages shown when it did not end with "Seat Allotment Completed!!".
bool pressAllot(QWidget& window, int questions, QString& shown) {
  dialogs::Dialogs::reset();
  for (int i = 0; i < questions; ++i) dialogs::Dialogs::queueAnswer(dialogs::Answer::Yes);
  window.findChild<QPushButton*>("cmdupdate")->click();
  const QStringList texts = dialogs::Dialogs::shownTexts();
  shown = texts.join(" / ");
  return !texts.isEmpty() && texts.last() == QLatin1String("Seat Allotment Completed!!");
}

void setBox(QWidget& window, int i, const QString& text) {
  window.findChild<QLineEdit*>(QStringLiteral("text(%1)").arg(i))->setText(text);
}

// The college-wise allotment through its window, over every course and
// college with Reset All; the seconds from the first press to the last end.
double runThroughWindow(const QSqlDatabase& db, bool quota) {
  QElapsedTimer clock;
  QString shown;
  if (!quota) {
    // PGASEATALLOTWQX: round text(3), courses text(2) to text(4), colleges
    // text(0) to text(1). Its grid is left empty: the rebuild of the grid's
    // course and college ("0", "0") makes 19 rows without seats, which no
    // option names; they are removed after the run, so that the rows left
    // compare with those of the run without the window.
    pg_admission::AllotIntakeWindow window;
    window.show();
    setBox(window, 3, "1");
    setBox(window, 2, "0");
    setBox(window, 4, "ZZZZZ");
    setBox(window, 0, "0");
    setBox(window, 1, "ZZZZZ");
    window.findChild<QCheckBox*>("chk(0)")->setChecked(true);
    clock.start();
    const bool done = pressAllot(window, 1, shown);
    const double seconds = clock.elapsed() / 1000.0;
    QSqlQuery(db).exec("delete from entseatmatrix where fdegree = '0' and fcollcode = '0'");
    if (!done) throw std::runtime_error(("the window showed: " + shown).toStdString());
    return seconds;
  }
  // PGASEATALLOTQVH: one course per press (text(2), copied into text(4)),
  // round 3, colleges "0" to "ZZZZZ"; Reset All asks a second question.
  QStringList courses;
  QSqlQuery q(db);
  q.exec("select distinct fdegree from entoptions order by fdegree");
  while (q.next()) courses << q.value(0).toString();
  pg_admission::AllotQuotaWindow window;
  window.show();
  setBox(window, 3, "3");
  setBox(window, 0, "0");
  setBox(window, 1, "ZZZZZ");
  window.findChild<QCheckBox*>("chk(0)")->setChecked(true);
  double seconds = 0;
  for (const QString& course : courses) {
    setBox(window, 2, course);
    setBox(window, 4, course);
    clock.start();
    const bool done = pressAllot(window, 2, shown);
    seconds += clock.elapsed() / 1000.0;
    if (!done && !shown.endsWith(QLatin1String("No Records Found!!")))
      throw std::runtime_error(("the window showed: " + shown).toStdString());
  }
  return seconds;
}

// The college-wise allotments: the time of each run and the rows it leaves.
int benchCollegeWise(const QSqlDatabase& db, bool quota, const QList<int>& sizes, const QList<int>& reference,
                     int runs, bool throughWindow, bool misleadingStats) {
  pg_admission::CollegeAllotmentInput in;
  in.scheme = quota ? pg_admission::CollegeAllotmentInput::Scheme::Quota042
                    : pg_admission::CollegeAllotmentInput::Scheme::Intake048;
  in.round = quota ? "3" : "1";
  in.firstCourse = in.firstCollege = "0";
  in.lastCourse = in.lastCollege = "ZZZZZ";
  in.resetAll = true;
  // What the run left: counts, and a digest of every listed row in the order
  // written (all columns but the insertion time and number) and of every
  // seat row, so that runs leaving the same rows print the same digest.
  const auto left = [&db] {
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QStringList columns = pg_admission::candListCopiedColumns(true);
    columns << "fallotquota" << "fallotcoll" << "fallotcatcode" << "fmoduser" << "ftype" << "fround"
            << "fallotreserve";
    for (const QString& sql :
         {"select " + columns.join(", ") + " from entcandlist_new order by fallotno",
          QStringLiteral("select fdegree, fcollcode, fcatcode, freserve, fquota, ftotseats, fallotseats, "
                         "fpendseats, fcanseats from entseatmatrix "
                         "order by fdegree, fcollcode, fcatcode, freserve, fquota")}) {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      if (!q.exec(sql)) return QStringLiteral("(cannot read: %1)").arg(q.lastError().text());
      while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
          digest.addData((q.value(i).isNull() ? QStringLiteral("\\N") : q.value(i).toString()).toUtf8() + '|');
    }
    return QStringLiteral("listed %1, pending seats %2, rows digest %3")
        .arg(scalar(db, "select count(*) from entcandlist_new"), scalar(db, "select sum(fpendseats) from entseatmatrix"),
             QString::fromLatin1(digest.result().toHex().left(12)));
  };
  for (int n : sizes) {
    tools::CollegeCasePlan plan;
    plan.form = quota ? tools::CollegeCasePlan::Form::Quota : tools::CollegeCasePlan::Form::Intake;
    plan.applicants = n;
    plan.seed = 7;
    QElapsedTimer gen;
    gen.start();
    const auto sum = tools::generateCollegeCase(db, plan);
    std::printf("applicants %d: %lld merit rows, %lld options, %lld seat rows, %lld seats (generated in %.1f s)\n",
                n, sum.courseRows, sum.options, sum.seatRows, sum.seats, gen.elapsed() / 1000.0);
    std::fflush(stdout);
    const auto generate = [&] {
      tools::generateCollegeCase(db, plan);
      setMisleadingStats(db, misleadingStats);
    };
    setMisleadingStats(db, misleadingStats);
    std::vector<double> times;
    try {
      if (reference.contains(n)) {
        QElapsedTimer clock;
        clock.start();
        test::ReferenceCollegeAllotment run(db, in, [](const QString&) {});
        run.run();
        const double seconds = clock.elapsed() / 1000.0;
        std::printf("  reference: %.1f s; %s\n", seconds, qPrintable(left()));
        std::fflush(stdout);
        generate();
      }
      for (int r = 0; r < runs; ++r) {
        if (r > 0) generate();
        double seconds = 0;
        if (throughWindow) {
          seconds = runThroughWindow(db, quota);
        } else {
          QElapsedTimer clock;
          clock.start();
          pg_admission::CollegeAllotment run(db, in, [](const QString&) {});
          run.run();
          seconds = clock.elapsed() / 1000.0;
        }
        times.push_back(seconds);
        std::printf("  %s %.1f s; %s\n", throughWindow ? "window: " : "program:", seconds, qPrintable(left()));
        std::fflush(stdout);
      }
    } catch (const std::exception& e) {
      std::printf("  failed: %s\n", e.what());
      return 1;
    }
    printSpread(times);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The windows need a screen; without a display they draw offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString socket, name, form = "live";
  QList<int> sizes{1000, 3000, 10000, 30000}, reference;
  int runs = 1;
  bool throughWindow = false, misleadingStats = false;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString a = args[i], v = args[i + 1];
    if (a == "--socket") socket = v;
    else if (a == "--db") name = v;
    else if (a == "--form") form = v;
    else if (a == "--runs") runs = std::max(1, v.toInt());
    else if (a == "--window") throughWindow = v == "1";
    else if (a == "--misleading-stats") misleadingStats = v == "1";
    else if (a == "--sizes" || a == "--reference") {
      QList<int>& list = a == "--sizes" ? sizes : reference;
      list.clear();
      for (const QString& s : v.split(',')) list << s.toInt();
    }
  }
  const QStringList forms{"live", "option", "collegewise", "quota"};
  if (socket.isEmpty() || name.isEmpty() || !forms.contains(form)) {
    std::fprintf(stderr,
                 "usage: bench_allotment --socket SOCK --db NAME [--sizes N,...] "
                 "[--form live|option|collegewise|quota] [--reference N,...] [--runs N] [--window 0|1] "
                 "[--misleading-stats 0|1]\n");
    return 2;
  }
  // A connection of the given name to the benchmark's database.
  const auto connect = [&](const QString& connection) {
    QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", connection);
    c.setDatabaseName(name);
    c.setUserName("root");
    c.setConnectOptions("UNIX_SOCKET=" + socket);
    if (!c.open()) std::fprintf(stderr, "cannot connect: %s\n", qPrintable(c.lastError().text()));
    return c.isOpen();
  };
  if (!connect("bench")) return 1;
  QSqlDatabase db = QSqlDatabase::database("bench");
  std::printf("form %s%s\n", qPrintable(form), throughWindow ? " through the window" : "");
  if (form == "collegewise" || form == "quota") {
    if (throughWindow) {
      // The windows work on the program's shared connection, as the run left it.
      if (!connect(shell::kMainConnectionName)) return 1;
      dialogs::Dialogs::useScripted();
    }
    return benchCollegeWise(db, form == "quota", sizes, reference, runs, throughWindow, misleadingStats);
  }
  for (int n : sizes) {
    tools::AllotCasePlan plan;
    plan.applicants = n;
    plan.seed = 7;
    plan.ssSeats = false;
    QElapsedTimer gen;
    gen.start();
    const auto sum = tools::generateAllotCase(db, plan);
    std::printf("applicants %d: %lld options, %lld seat rows, %lld seats (generated in %.1f s)\n", n,
                sum.options, sum.seatRows, sum.seats, gen.elapsed() / 1000.0);
    if (reference.contains(n)) {
      const Figures r = measure(db, [&](const auto& caption) {
        test::ReferenceIterativeAllotment run(db, {"U1", "1", "GEN", "A", "ZZZZZ", true}, caption);
        run.run();
      });
      std::printf("  reference: %.1f s, %d passes (longest phase %d); %s\n", r.seconds, r.passes, r.maxPass,
                  qPrintable(r.rows));
      tools::generateAllotCase(db, plan);
    }
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) try {
      if (r > 0) tools::generateAllotCase(db, plan);
      const Figures f = measure(db, [&](const auto& caption) {
        // Every applicant of the case takes part in the option-round form too.
        pg_admission::AllotmentRun run(db,
                                       form == "live" ? pg_admission::liveVariant()
                                                      : pg_admission::optionRoundVariant(),
                                       {"U1", "1", "GEN", "A", "ZZZZZ", true}, caption);
        // As the window does: the texts of single option rows only a few times a second.
        QElapsedTimer every;
        every.start();
        run.setRowCaptionDue([&every] {
          if (every.elapsed() < 50) return false;
          every.restart();
          return true;
        });
        run.run();
      });
      std::printf("  engine:    %.1f s, %d passes (longest phase %d); %s\n", f.seconds, f.passes, f.maxPass,
                  qPrintable(f.rows));
      std::fflush(stdout);
      times.push_back(f.seconds);
    } catch (const std::exception& e) {
      std::printf("  engine failed: %s\n", e.what());
      return 1;
    }
    printSpread(times);
  }
  return 0;
}
