#pragma once
// A signed-in institution database with its backup database, for the tests of
// the college services and of Close Data.
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <memory>

#include "marks_control/close_data.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

namespace zemra::test {

class CloseDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    shell::session().user.userKey = QStringLiteral("Key 1");
    bkp_ = db_->createBackup();
  }
  void TearDown() override {
    if (db_) {
      shell::closeConnection();
      db_->exec("drop database if exists " + bkp_);
      db_.reset();
    }
    dialogs::Dialogs::reset();
  }

  // The inputs of a close of degree pattern "BA%", exams A to J, 2024 / 1.
  static marks_control::CloseDataInputs inputs() {
    marks_control::CloseDataInputs in;
    in.degree = QStringLiteral("BA%");
    in.examFrom = QStringLiteral("A");
    in.examTo = QStringLiteral("J");
    in.year = QStringLiteral("2024");
    in.examType = QStringLiteral("1");
    return in;
  }
  // Runs a close on the shared connection switched to the backup database, as
  // the window does; the RV / RT question is answered with resetFees.
  marks_control::CloseOutcome close(const marks_control::CloseDataInputs& in, bool resetFees = false,
                                    QString* difference = nullptr) {
    shell::openConnectionTo(bkp_);
    marks_control::CloseDataRun run(shell::mainConnection(), db_->name(), in, QStringLiteral("ADMIN"),
                                    [resetFees] { return resetFees; });
    const auto outcome = run.run();
    if (difference) *difference = run.fieldsDifference();
    return outcome;
  }
  long count(const QString& sql) const { return db_->scalar(sql).toLongLong(); }
  QString live(const QString& t) const { return db_->name() + "." + t; }
  QString bkp(const QString& t) const { return bkp_ + "." + t; }

  std::unique_ptr<TestDatabase> db_;
  QString bkp_;
};

}  // namespace zemra::test
