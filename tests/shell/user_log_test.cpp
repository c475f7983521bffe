// The shared activity-log writer: the date and 12-hour time texts and the row
// it appends to userlog.
#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/user_log.h"
#include "support/mariadb_fixture.h"

using namespace zemra;

TEST(UserLogTime, TwelveHourClockWithLowerCaseAmPm) {
  struct Case {
    QTime time;
    const char* text;
  } cases[] = {
      {QTime(14, 5, 9), "02:05:09 pm"}, {QTime(0, 30, 0), "12:30:00 am"},
      {QTime(12, 0, 0), "12:00:00 pm"}, {QTime(9, 7, 5), "09:07:05 am"},
      {QTime(11, 59, 59), "11:59:59 am"}, {QTime(23, 59, 59), "11:59:59 pm"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::userLogTime(c.time), c.text) << c.text;
  EXPECT_EQ(shell::userLogDate(QDate(2024, 3, 7)), "2024-03-07");
}

TEST(UserLog, AppendsOneRowWithBoundValues) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession("999", "Clerk");
  const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9));
  shell::writeUserLog(shell::mainConnection(), "Clerk", "College Change : 10001 - 10020, C01", "CLCH",
                      at);
  // A quote is part of the text; an empty type is stored empty, not null.
  shell::writeUserLog(shell::mainConnection(), "Clerk", " Stop Service : O'Hara", QString(), at);
  // The session form: the signed-in user, now.
  shell::writeUserLog("Freeze : B.A. - a", "IAFR");

  const auto rows = db.rows("select fusername, fdate, ftime, flog1, flog2, ftype from userlog");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (QStringList{"Clerk", "2024-03-07", "02:05:09 pm",
                                  "College Change : 10001 - 10020, C01", "<null>", "CLCH"}));
  EXPECT_EQ(rows[1], (QStringList{"Clerk", "2024-03-07", "02:05:09 pm", " Stop Service : O'Hara",
                                  "<null>", ""}));
  EXPECT_EQ(rows[2][0], "Clerk");
  EXPECT_EQ(rows[2][1], shell::userLogDate(QDate::currentDate()));
  EXPECT_EQ(rows[2][3], "Freeze : B.A. - a");
  EXPECT_EQ(rows[2][5], "IAFR");

  // A database without the table: the failure reaches the caller.
  db.exec("drop table userlog");
  EXPECT_THROW(shell::writeUserLog("x", "RV"), shell::SqlFailure);
}
