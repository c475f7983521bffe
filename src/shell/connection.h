#pragma once
// The one shared connection to the institution's web database. openConnection()
// replaces it by a freshly opened one built from the institution profile; a
// failure shows "Error in connecting to database!!" and ends the program.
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
// Closes the shared connection (operations that close it at their end).
void closeConnection();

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

}  // namespace zemra::shell
