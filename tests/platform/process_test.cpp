// The command runner: the captured text (non-empty lines, each with CR LF),
// the exit status, no shell between the caller and the program, and the
// failures the callers have to handle. The report viewer: started with the
// file, never waited for, its failures told as notes.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/process/run_and_capture.h"
#include "platform/process/viewer.h"

using zemra::process::CapturedRun;
using zemra::process::runAndCapture;
using zemra::process::StartFailure;

namespace {

// Whether the process is alive: its /proc entry exists and it is not a zombie
// waiting to be reaped. A killed process may take a moment to be marked.
bool runsOn(const QString& pid) {
  QElapsedTimer clock;
  clock.start();
  do {
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray fields = stat.readAll();
    const qsizetype close = fields.lastIndexOf(')');
    if (close < 0 || fields.mid(close + 2, 1) == "Z" || fields.mid(close + 2, 1) == "X") return false;
    QThread::msleep(20);
  } while (clock.elapsed() < 5000);
  return true;
}

}  // namespace

TEST(RunAndCapture, CapturedLines) {
  struct Case {
    const char* what;
    QString format;  // printf's format: what the program writes
    QString expected;
  } cases[] = {
      {"nothing written", "", ""},
      {"empty line dropped", "a\\n\\nb\\n", "a\r\nb\r\n"},
      {"last line without line end", "x\\nlast", "x\r\nlast\r\n"},
      {"line of blanks kept", "   \\n", "   \r\n"},
      {"CR LF line ends", "x\\r\\n\\r\\ny\\r\\n", "x\r\ny\r\n"},
      {"only line ends", "\\n\\n\\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CapturedRun run = runAndCapture("printf", {c.format});
    EXPECT_EQ(run.output, c.expected);
    EXPECT_TRUE(run.succeeded());
  }
}

TEST(RunAndCapture, ExitStatusAndStandardError) {
  // The upload looks for "Completed" in the text; the status tells the rest.
  CapturedRun run = runAndCapture("sh", {"-c", "echo 'upload: Completed 1 file'; echo oops >&2; exit 3"});
  EXPECT_EQ(run.output, "upload: Completed 1 file\r\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(run.succeeded());

  run = runAndCapture("sh", {"-c", "kill -9 $$"});
  EXPECT_TRUE(run.crashed);
  EXPECT_FALSE(run.succeeded());
}

TEST(RunAndCapture, ArgumentsReachTheProgramUnchanged) {
  // No shell: quotes, semicolons and substitutions are plain text.
  const QString tricky = "a; echo injected $(id) `id` 'q' \"d\"";
  EXPECT_EQ(runAndCapture("printf", {"%s\\n", tricky}).output, tricky + "\r\n");
  // The command-line form groups with double quotes and still runs no shell.
  EXPECT_EQ(runAndCapture("printf \"%s|%s\\n\" \"a b\" ;c").output, "a b|;c\r\n");
}

TEST(RunAndCapture, LargeOutputIsReadWhileTheProgramRuns) {
  // More than a pipe holds: the runner must drain it, not wait for the end first.
  const CapturedRun run = runAndCapture("seq", {"1", "200000"});
  EXPECT_TRUE(run.succeeded());
  EXPECT_EQ(run.output.count("\r\n"), 200000);
  EXPECT_TRUE(run.output.startsWith("1\r\n2\r\n"));
  EXPECT_TRUE(run.output.endsWith("\r\n200000\r\n"));
}

TEST(RunAndCapture, FailuresToStartAndTimeLimit) {
  EXPECT_THROW(runAndCapture("/nonexistent/zemra-no-such-program", {}), StartFailure);
  EXPECT_THROW(runAndCapture("", {}), StartFailure);
  EXPECT_THROW(runAndCapture(QString("   ")), StartFailure);

  QElapsedTimer clock;
  clock.start();
  // The program starts a program of its own; the limit stops both.
  const CapturedRun run = runAndCapture("sh", {"-c", "echo started; sleep 20 & echo $!; wait"}, 300);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(run.timedOut);
  EXPECT_FALSE(run.succeeded());
  const QStringList lines = run.output.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "started");
  EXPECT_FALSE(runsOn(lines[1])) << "the started program is left running";
}

TEST(Viewer, StartedWithTheFileAndNotWaitedForItsFailureIsANote) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString record = dir.filePath("args.txt");
  // A viewer that takes its time and then fails, as xdg-open does on a
  // machine without a program for the file's type.
  const QString script = dir.filePath("viewer.sh");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\nsleep 2\nexit 3\n").arg(record).toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString file = dir.filePath("CLASH001.xlsx");

  QStringList notes;
  const auto note = [&notes](const QString& n) { notes << n; };
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(zemra::process::startViewer(script + " --calc", file, note), "");
  EXPECT_LT(clock.elapsed(), 1500);
  EXPECT_EQ(zemra::process::viewersRunning(), 1);
  EXPECT_TRUE(notes.isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notes.isEmpty(); }, 15000));
  EXPECT_EQ(notes, QStringList{"The viewer could not open " + file + " (exit status 3)"});
  EXPECT_EQ(zemra::process::viewersRunning(), 0);
  QFile args(record);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()), "--calc\n" + file + "\n");

  // A viewer that opens the file and ends well leaves no note.
  notes.clear();
  EXPECT_EQ(zemra::process::startViewer("true", file, note), "");
  EXPECT_TRUE(QTest::qWaitFor([] { return zemra::process::viewersRunning() == 0; }, 15000));
  EXPECT_TRUE(notes.isEmpty());
  // One that cannot be started says so at once; no command starts nothing.
  EXPECT_TRUE(zemra::process::startViewer(dir.filePath("no-such-viewer"), file, note)
                  .startsWith("The viewer could not be started for " + file + ": "));
  EXPECT_EQ(zemra::process::startViewer("", file, note), "");
  EXPECT_EQ(zemra::process::viewersRunning(), 0);
  EXPECT_TRUE(notes.isEmpty());
}
