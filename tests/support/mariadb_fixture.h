#pragma once
// A fresh institution database on the test MariaDB server for one test, made
// from db/institution (and tarnova3_comexam from db/comexam when missing),
// plus a program folder whose installation settings point at that server.
// The server is the private one scripts/test starts (ZEMRA_TEST_DB_SOCKET,
// ZEMRA_TEST_DB_PORT); tests skip when none is given.
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

namespace zemra::test {

class TestDatabase {
 public:
  // Takes a database tarnova3_<stem> of the server's pool of test databases,
  // no other test's while this one lives, with the tables of db/ and no rows.
  TestDatabase();
  ~TestDatabase();

  static bool serverGiven();

  QString stem() const { return stem_; }
  QString name() const { return "tarnova3_" + stem_; }
  // A root connection on the socket, default database this one.
  QSqlDatabase root() const;

  // Runs statements (several, separated by ";" at line ends); fails the test on error.
  void exec(const QString& sql) const;
  QVariant scalar(const QString& sql) const;
  // Every row as text values (NULL as "<null>").
  std::vector<QStringList> rows(const QString& sql) const;
  // Loads one of db/demo/*.sql style files (path relative to the source tree).
  void execFile(const QString& relativePath) const;
  // Makes the institution's backup database name() + "_bkp" afresh from
  // db/backup and returns its name. The test drops it when done.
  QString createBackup() const;

  // Empties the database as it is handed back at the end, and keeps it:
  // what the next test to take it would find.
  void renew();

  // Temporary program folder with ZemraInstall.ini pointing at the test server,
  // institution row 999 using this database. The session's program folder is
  // set to it and its settings loaded.
  QString programFolder() const { return dir_.path(); }
  // Fills the session's profile as start-up would for code "999" (or the code
  // given) and opens the shared connection on this database.
  void signInSession(const QString& serverSetting = "999", const QString& userName = "ADMIN",
                     const QString& userType = "admin");

 private:
  void makeAfresh();
  // Empties the database and drops what was added to it; false when its
  // tables differ from a new database's (it must be made afresh).
  bool clear();

  QString stem_;
  int slot_ = -1;
  QString rootConnection_;
  QString poolConnection_;
  QTemporaryDir dir_;
};

// Splits a file of SQL statements at ";" line ends.
QStringList splitStatements(const QString& text);
// Writes the installation settings for the test server into a folder; row 999
// gets the stem given.
void writeInstallSettings(const QString& folder, const QString& stem999);

}  // namespace zemra::test

#define ZEMRA_REQUIRE_DB()                                                         \
  do {                                                                              \
    if (!::zemra::test::TestDatabase::serverGiven())                                \
      GTEST_SKIP() << "no test MariaDB server (run the tests with scripts/test)";   \
  } while (0)
