#include "shell/server_wait.h"

#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlDriver>
#include <QVBoxLayout>
#include <QWidget>
#include <cerrno>
#include <poll.h>

#include "shell/install_checks.h"
#include "shell/session.h"

namespace zemra::shell::server_wait {
namespace {

// A wait shorter than this shows nothing: ordinary statements stay as quiet
// as they were.
constexpr int kShowAfterMs = 2000;
constexpr int kSliceMs = 100;

enum class End { None, TimedOut, Stopped };

struct State {
  bool waiting = false;  // a wait is running (a nested one only polls)
  bool stopRequested = false;
  End end = End::None;
  bool lost = false;  // a stopped or timed-out wait left the connection dead
  int limitSeconds = 0;
  QWidget* window = nullptr;
  QLabel* label = nullptr;
};

State& state() {
  static State s;
  return s;
}

void showWindow(State& s, qint64 waitedMs) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!s.window) {
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w->setObjectName(kWindowName);
    w->setWindowTitle(QStringLiteral("Waiting for the web database"));
    w->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(w);
    s.label = new QLabel(w);
    s.label->setObjectName(QStringLiteral("lblWait"));
    layout->addWidget(s.label);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), w);
    stop->setObjectName(kStopButtonName);
    QObject::connect(stop, &QPushButton::clicked, [] { state().stopRequested = true; });
    layout->addWidget(stop);
    s.window = w;
  }
  s.label->setText(QStringLiteral("The web database has not answered for %1 seconds (the run stops after %2).\n"
                                  "Stop ends the run now.")
                       .arg(waitedMs / 1000)
                       .arg(s.limitSeconds));
  if (!s.window->isVisible()) s.window->show();
}

void hideWindow(State& s) {
  if (s.window && s.window->isVisible()) s.window->hide();
}

// The client library's wait: the socket polled in short slices, the window
// kept alive in between. Returns what poll() would: > 0 ready, 0 timed out,
// -1 failed (here: stopped by the operator).
int waitForServer(my_socket socket, my_bool isRead, int timeoutMs) {
  State& s = state();
  const qint64 limitMs = qint64(s.limitSeconds) * 1000;
  const qint64 boundMs = timeoutMs >= 0 ? qMin<qint64>(timeoutMs, limitMs) : limitMs;
  pollfd p{};
  p.fd = socket;
  p.events = isRead ? POLLIN : POLLOUT;
  const bool outer = !s.waiting;
  s.waiting = true;
  if (outer) s.stopRequested = false;
  QElapsedTimer clock;
  clock.start();
  int rc = 0;
  for (;;) {
    rc = ::poll(&p, 1, kSliceMs);
    if (rc < 0 && errno == EINTR) continue;
    if (rc != 0) break;
    const qint64 waited = clock.elapsed();
    if (waited >= boundMs) {
      s.end = End::TimedOut;
      s.lost = true;
      errno = ETIMEDOUT;
      rc = 0;
      break;
    }
    if (outer && waited >= kShowAfterMs) {
      showWindow(s, waited);
      // The waiting window and the rest of the screen stay alive; timers
      // wait, so that no other window sends a statement on this connection.
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers, kSliceMs);
      if (s.stopRequested) {
        s.end = End::Stopped;
        s.lost = true;
        errno = EINTR;
        rc = -1;
        break;
      }
    }
  }
  if (outer) {
    hideWindow(s);
    s.waiting = false;
  }
  return rc;
}

}  // namespace

bool attach(const QSqlDatabase& db) {
  State& s = state();
  s.limitSeconds = statementTimeoutSeconds(session().install);
  s.lost = false;
  if (!db.driver()) return false;
  const QVariant handle = db.driver()->handle();
  const QByteArray type = handle.metaType().name();
  if (type != QMetaType::fromType<MYSQL*>().name() && type != "MYSQL*") return false;
  MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
  if (!mysql) return false;
  int (*wait)(my_socket, my_bool, int) = waitForServer;
  return mysql_optionsv(mysql, MARIADB_OPT_IO_WAIT, wait) == 0;
}

QString failureMessage() {
  switch (state().end) {
    case End::None: return {};
    case End::TimedOut:
      return QStringLiteral("The web database did not answer for %1 seconds; the run was stopped."
                            " Check the network and the database server, then run it again.")
          .arg(state().limitSeconds);
    case End::Stopped:
      return QStringLiteral("The run was stopped while it waited for the web database.");
  }
  return {};
}

void clear() { state().end = End::None; }

bool connectionLost() { return state().lost; }

}  // namespace zemra::shell::server_wait
