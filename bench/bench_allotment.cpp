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
//
// The college-wise forms (collegewise: installation "048", round 1; quota:
// "042", round 3) run on a generated merit list, options and seat rows of the
// same 20 courses and 30 colleges over the whole course and college range
// with Reset All; --reference runs the statement-by-statement college-wise
// allotment on the same case first.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

#include "../tests/pg_admission/allot_reference.h"
#include "../tests/pg_admission/collegewise_reference.h"
#include "lib/allot_case_gen.h"
#include "pg_admission/allot_collegewise.h"
#include "pg_admission/allot_engine.h"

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

// The college-wise allotments: the time of each run and the rows it leaves.
int benchCollegeWise(const QSqlDatabase& db, bool quota, const QList<int>& sizes, const QList<int>& reference) {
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
    try {
      if (reference.contains(n)) {
        QElapsedTimer clock;
        clock.start();
        test::ReferenceCollegeAllotment run(db, in, [](const QString&) {});
        run.run();
        const double seconds = clock.elapsed() / 1000.0;
        std::printf("  reference: %.1f s; %s\n", seconds, qPrintable(left()));
        std::fflush(stdout);
        tools::generateCollegeCase(db, plan);
      }
      QElapsedTimer clock;
      clock.start();
      pg_admission::CollegeAllotment run(db, in, [](const QString&) {});
      run.run();
      const double seconds = clock.elapsed() / 1000.0;
      std::printf("  program:   %.1f s; %s\n", seconds, qPrintable(left()));
    } catch (const std::exception& e) {
      std::printf("  failed: %s\n", e.what());
      return 1;
    }
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString socket, name, form = "live";
  QList<int> sizes{1000, 3000, 10000, 30000}, reference;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString a = args[i], v = args[i + 1];
    if (a == "--socket") socket = v;
    else if (a == "--db") name = v;
    else if (a == "--form") form = v;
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
                 "[--form live|option|collegewise|quota] [--reference N,...]\n");
    return 2;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "bench");
  db.setDatabaseName(name);
  db.setUserName("root");
  db.setConnectOptions("UNIX_SOCKET=" + socket);
  if (!db.open()) {
    std::fprintf(stderr, "cannot connect: %s\n", qPrintable(db.lastError().text()));
    return 1;
  }
  std::printf("form %s\n", qPrintable(form));
  if (form == "collegewise" || form == "quota") return benchCollegeWise(db, form == "quota", sizes, reference);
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
    try {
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
    } catch (const std::exception& e) {
      std::printf("  engine failed: %s\n", e.what());
      return 1;
    }
    std::fflush(stdout);
  }
  return 0;
}
