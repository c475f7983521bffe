#pragma once
// The one shared connection to the institution's web database. openConnection()
// replaces it by a freshly opened one built from the institution profile; a
// failure shows "Error in connecting to database!!" and ends the program.
//
// Whatever window sends a statement finds the connection usable: one that an
// operation closed at its end, or that a wait for the server left dead (the
// operator stopped it, or it ran past the time limit), is opened afresh before
// the next statement on it (renewWhenSpent, called by runSql and Transaction).
#include <QSqlDatabase>
#include <QString>

namespace zemra::shell {

// Name under which Qt keeps the shared connection.
inline constexpr const char* kMainConnectionName = "MainConnection";

// Opens a new shared connection. Returns false only after the program has been
// ended (callers return at once).
bool openConnection();
// Makes the shared connection one to the given database on the same server
// with the same account (the backup database); errors are ignored.
void openConnectionTo(const QString& databaseName);
// The shared connection as the last openConnection() left it.
QSqlDatabase mainConnection();
// Closes the shared connection (operations that close it at their end); the
// next statement on it opens it again on the institution database.
void closeConnection();
// Before a statement on `db`: when it is the shared connection and an
// operation closed it, it is opened afresh on the institution database; when
// a stopped or timed-out wait left it dead, it is opened again as it was (the
// same database). A connection that cannot be opened stays closed, and due
// again at the next statement; the statement then fails with the reason.
void renewWhenSpent(const QSqlDatabase& db);

// What the profile's connection amounts to (host, database, user; the password
// is never part of a description).
struct ConnectionTarget {
  QString host;
  QString database;
  QString user;
  QString password;
  bool localAccount = false;
};
// The target for the current profile; the local account "root" (exactly)
// clears the profile's password and connects to this machine.
ConnectionTarget connectionTarget();
// What keeps the installation settings from naming the server of a target (a
// port that is not a port number, no host for the institution), in words for
// the operator; empty when they name one. Nothing is connected then.
QString connectionSettingsProblem(const ConnectionTarget& t);

}  // namespace zemra::shell
