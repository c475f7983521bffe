#pragma once
// Waiting on the web database. Every wait of the shared connection for the
// server (an answer to read, room to write) goes through here, so that a
// server that stops answering never freezes the program in silence:
//   - after a moment without an answer a small window "Waiting for the web
//     database" shows how long the program has waited, with a button that
//     stops the run;
//   - a wait longer than the installation's StatementTimeoutSeconds ends the
//     statement;
//   - while it waits, no timer of any window runs (their statements would go
//     out on the same connection in the middle of this one): the timers fall
//     due again once the statement is over;
// either way the statement fails, and runSql reports it with a message that
// says what happened instead of the client library's "Lost connection".
#include <QSqlDatabase>
#include <QString>

namespace zemra::shell::server_wait {

// Puts the waits of an open MariaDB connection under this watch; false when
// the connection is not one this can watch (it keeps only its time-outs).
bool attach(const QSqlDatabase& db);

// How the last wait that failed a statement ended, since the last call of
// clear(): the operator's message, or empty when no wait failed.
QString failureMessage();
void clear();
// Whether a wait that was stopped or ran out has left the watched connection
// dead since it was attached (it still counts as open).
bool connectionLost();

// Object name of the waiting window and of its stop button (tests).
inline constexpr const char* kWindowName = "ServerWait";
inline constexpr const char* kStopButtonName = "cmdStop";

}  // namespace zemra::shell::server_wait
