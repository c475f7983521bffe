// The qualifying-marks upload from the SQL Server examination database. No
// SQL Server runs here: the statements go to a recording stand-in that
// answers the queries from canned rows and refuses a select-into of a table
// that exists (as SQL Server does), while the web side runs on the test
// MariaDB server. The ODBC connection itself is tried only as far as its
// failure: the message shown and that the password stays out of it.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "pg_admission/pg_marks_exam_database.h"
#include "pg_admission/pg_marks_exam_upload.h"
#include "pg_admission/pg_marks_exam_window.h"
#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using namespace zemra::pg_admission;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// What the stand-in saw and what it answers.
struct ExamScript {
  // Every SQL text the fake received, in order, including the "use <db>" line that open adds. That
  // line makes an empty list mean open was never called.
  QStringList statements;
  // Parallel to statements: open and record each push exactly one entry, empty for open and
  // select. Index i of both therefore describes the same call, which the Reset test relies on to
  // pair inserts with their bound values.
  std::vector<QVariantList> params;
  // Last connection text given to open. Tests compare it whole to check the driver, server, user
  // and password formatting.
  QString connectionText;
  // Changed by exec on a select-into or "drop table", and by open, which forgets #tmpstud. It is
  // not cleared between cases that reuse one fixture.
  std::set<QString> tables;                        // tables that exist (select-into refuses them)
  std::vector<QVariantList> stagedMarks;           // select ... from entvalmarks
  std::vector<QVariantList> attempts;              // select ... from #tmpstud
  QString failOn;                                  // a statement containing this fails...
  QString failText;                                // ...with this description
  int failTimes = 0;                               // ...this many times
};

// Talks to no server. Each exec and select is logged into the shared script. exec models
// select-into and drop table against the tables set, so the upload's drop-and-recreate steps are
// exercised, and select answers from canned rows picked by a substring of the query.
class FakeExamDatabase : public ExamDatabase {
 public:
  // Holds a reference only: the script must outlive the fake. The fixture's script_ does, since it
  // lives as long as the fixture.
  explicit FakeExamDatabase(ExamScript& s) : s_(s) {}
  // Bypasses record, so failOn never fires on open, and the database name is logged as a "use"
  // line.
  void open(const QString& connectionText, const QString& database) override {
    s_.connectionText = connectionText;
    s_.statements << "use " + database;
    s_.params.push_back({});
    s_.tables.erase("#tmpstud");  // temporary tables end with the old connection
  }
  void exec(const QString& sql, const QVariantList& params) override {
    // Logging comes first, so a scripted failure throws before any table bookkeeping. A
    // select-into that fails this way leaves tables unchanged.
    record(sql, params);
    // Captures the target of "select ... into X from ...": "select a into #tmpstud from t" yields
    // "#tmpstud". It is static, so it is compiled once.
    static const QRegularExpression into(QStringLiteral(" into (\\S+) from "));
    const auto m = into.match(sql);
    if (sql.startsWith("select ") && m.hasMatch()) {
      const QString t = m.captured(1);
      // Refusing an existing target forces the upload to drop its work table before making it
      // again. Ten letters therefore produce nine drops of tmpentvalmarks.
      if (s_.tables.count(t))
        throw ExamDbError("There is already an object named '" + t + "' in the database.");
      s_.tables.insert(t);
    }
    // mid(11) strips the 11 characters of "drop table ", so "drop table #tmpstud" erases
    // "#tmpstud".
    if (sql.startsWith("drop table ")) s_.tables.erase(sql.mid(11));
  }
  // Logged with empty params. Any query other than the two reads below gets an empty result.
  std::vector<QVariantList> select(const QString& sql) override {
    record(sql, {});
    if (sql.contains("from entvalmarks order by")) return s_.stagedMarks;
    if (sql.contains("from #tmpstud order by")) return s_.attempts;
    return {};
  }

 private:
  // Shared by exec and select. It logs the call, then throws failText for a statement containing
  // failOn while failTimes is positive. Each throw uses up one, so times 1 fails only the first
  // matching statement.
  void record(const QString& sql, const QVariantList& params) {
    s_.statements << sql;
    s_.params.push_back(params);
    if (!s_.failOn.isEmpty() && sql.contains(s_.failOn) && s_.failTimes > 0) {
      --s_.failTimes;
      throw ExamDbError(s_.failText);
    }
  }
  ExamScript& s_;
};

// ASSERT_TRUE in a void helper returns from the helper, not from the test. The file is flushed and
// closed when f leaves scope.
void writeTextFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// WVelmarch.INI with the server and the password scrambled as the office stores it.
void writeSecondSettings(const QString& folder, const QString& server, const QString& password) {
  // The password goes through encoding::scramble and its dereferenced result is stored as
  // PASSWORD. The whole text is then converted with toCodePage and written with CRLF line ends, so
  // readExamServerLogin has to undo both steps.
  const QString stored = *encoding::scramble(password);
  writeTextFile(folder + "/WVelmarch.INI",
                encoding::toCodePage("[APATH]\r\nSERVERNAME=" + server + "\r\nPASSWORD=" + stored + "\r\n"));
}

// Checks only the SQL text, never a server. The Db box and the letter together name both tables,
// so ("MARKS2", "C") reads MARKS2..marksC and joins MARKS2..resultC. Marks are summed with grace
// marks, a null counting as 0. Subject codes are compared on their first four characters, and only
// passed results with passed marks count. Students are filtered on ftotpass, while the attempts
// query does without that filter and selects into #tmpstud.
TEST(PgMarksExamStatements, MarksTablesComeFromTheDbBoxAndTheLetter) {
  const QString sql = exam_sql::letterMarks("MARKS2", "C");
  EXPECT_TRUE(sql.contains("from MARKS2..marksC m1 ")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("inner join MARKS2..resultC r1 ")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("sum(isnull(m1.fmarks,0) + isnull(m1.fgracemark,0))"));
  EXPECT_TRUE(sql.contains("left(m1.fsubcode,4) = s1.fsubcode"));
  EXPECT_TRUE(sql.contains("r1.fresult = 'P' and m1.fpass = 'T'"));
  // Ten letters, A to J; the upload test expects one marks query for each.
  EXPECT_EQ(exam_sql::examLetters().join(""), "ABCDEFGHIJ");
  EXPECT_TRUE(exam_sql::studentsOfRun("EXAM").contains("from EXAM..student where ftotpass = 'ABCDEF'"));
  EXPECT_FALSE(exam_sql::attemptsOfRun("EXAM").contains("ftotpass"));
  EXPECT_TRUE(exam_sql::attemptsOfRun("EXAM").contains("isnull(fnoattj,0) as fnoattj, fdeleted into #tmpstud"));
}

// An empty box is accepted. Dots, semicolons, spaces, quotes and brackets each cause the name to
// be refused.
TEST(PgMarksExamStatements, DbBoxNamesArePlainNamesOnly) {
  const struct {
    const char* box;
    bool accepted;
  } cases[] = {
      {"", true}, {"MARKS22", true}, {"EXAM_1", true},
      {"A..B", false}, {"X;DROP", false}, {"A B", false}, {"M'", false}, {"[EXAM]", false},
  };
  // The box text is streamed after the check, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(exam_sql::isPlainDatabaseName(c.box), c.accepted) << c.box;
}

// Each password is written scrambled, read back and placed in the connection text. Surrounding
// spaces are trimmed, and an empty one gives "Pwd=;". A value holding ";" is wrapped in braces
// with every "}" doubled, so "b}c" becomes "{b}}c}" and cannot add an attribute.
TEST(PgMarksExamLogin, SettingsPasswordIsUnscrambledAndKeptInItsKey) {
  QTemporaryDir dir;
  const struct {
    const char* password;
    const char* expectedPwd;  // as it stands in the connection text
  } cases[] = {
      {"Secret1", "Pwd=Secret1;"},
      {"", "Pwd=;"},
      {"  padded ", "Pwd=padded;"},
      {"a;Server=evil", "Pwd={a;Server=evil};"},
      {"b}c", "Pwd={b}}c};"},
  };
  for (const auto& c : cases) {
    // The same INI file is overwritten for each case, with the server kept fixed.
    writeSecondSettings(dir.path(), "EXAMSRV\\SQL", c.password);
    const ExamServerLogin login = readExamServerLogin(dir.path() + "/WVelmarch.INI");
    EXPECT_EQ(login.server, "EXAMSRV\\SQL");
    // Driver is wrapped in braces, and every case here expects Uid=SA between the server and the
    // password.
    const QString text = examConnectionText("SQL Server", login.server, login.password);
    EXPECT_EQ(text, QString("Driver={SQL Server};Server=EXAMSRV\\SQL;Uid=SA;") + c.expectedPwd) << c.password;
  }
  // The server name is quoted the same way: a name with ";" or "}" adds no attribute.
  const struct {
    const char* server;
    const char* expected;
  } servers[] = {
      {"EXAMSRV\\SQL", "Server=EXAMSRV\\SQL;Uid=SA;"},
      {"srv;Uid=admin", "Server={srv;Uid=admin};Uid=SA;"},
      {"srv};Driver={Other", "Server={srv}};Driver={Other};Uid=SA;"},
      {"a{b", "Server={a{b};Uid=SA;"},
  };
  // The server gets the same quoting: "srv};Driver={Other" becomes "{srv}};Driver={Other}", so no
  // second driver appears. "a{b" is only wrapped, since just "}" is doubled.
  for (const auto& c : servers) {
    SCOPED_TRACE(c.server);
    EXPECT_EQ(examConnectionText("SQL Server", c.server, "pw"),
              QString("Driver={SQL Server};") + c.expected + "Pwd=pw;");
  }
  // No file: everything empty.
  const ExamServerLogin none = readExamServerLogin(dir.path() + "/missing.INI");
  EXPECT_TRUE(none.server.isEmpty());
  EXPECT_TRUE(none.password.isEmpty());
  // A stored code lower than the stored length cannot be unscrambled.
  writeTextFile(dir.path() + "/WVelmarch.INI", QByteArray("[APATH]\r\nPASSWORD=ab\x02\r\n"));
  // The upload test expects this same failure to be shown as "Invalid procedure call or argument"
  // before any statement is sent.
  EXPECT_THROW(readExamServerLogin(dir.path() + "/WVelmarch.INI"), ExamDbError);
}

// Uses the program's real ODBC class, not the fake. Each open must throw: a successful open fails
// the test. The thrown description must be non-empty and free of the password.
TEST(PgMarksExamLogin, FailedOdbcOpenReportsWithoutThePassword) {
  // An ODBC driver that is not registered, and FreeTDS (when installed) to a
  // port where no SQL Server listens.
  const char* drivers[] = {"No Such Driver", "FreeTDS"};
  for (const char* driver : drivers) {
    SCOPED_TRACE(driver);
    OdbcExamDatabase exam;
    try {
      // The server text contains ";", so examConnectionText wraps it in braces, as in the servers
      // cases above.
      exam.open(examConnectionText(driver, "127.0.0.1;Port=1", "TopSecret9"), "EXAM");
      FAIL() << "opened a connection to nowhere";
    } catch (const ExamDbError& e) {
      EXPECT_FALSE(e.description().isEmpty());
      EXPECT_FALSE(e.description().contains("TopSecret9")) << e.description().toStdString();
    }
  }
}

// Skips when no test MariaDB server is given. It signs in a session, makes the CSV folder and
// writes the INI in the program folder. It also makes the window build FakeExamDatabase over
// script_ and seeds the web and staged data.
class PgMarksExamUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    QDir().mkpath(db_->programFolder() + "/CSV");
    writeSecondSettings(db_->programFolder(), "EXAMSRV", "Pa55word");
    // The lambda captures this, so every database the window opens writes into this fixture's
    // script_. TearDown clears the factory before the fixture goes away.
    ExamMarksWindow::setDatabaseFactory([this] { return std::make_unique<FakeExamDatabase>(script_); });
    win_ = std::make_unique<ExamMarksWindow>();
    win_->show();
    // x1 has six rows, but the Reset test expects only BSC R1 and BSC R2 to be sent. R3 has
    // funivstud 'N', the empty and null register numbers are left out, and the duplicate R1 is
    // sent once. R9 gives one old row in each web table.
    db_->exec(
        "insert into x1(fqdegree, fqregno, funivstud) values ('BSC', 'R1', 'Y'), ('BSC', 'R2', 'Y'), "
        "('BA', 'R3', 'N'), ('BA', '', 'Y'), ('BA', null, 'Y'), ('BSC', 'R1', 'Y');"
        "insert into entvalmarks(fdegree, fexamno, fregno, fsubcode, fmarks, fdeleted) "
        "values ('OLD', 'A', 'R9', 'OLD1', 1, 'F');"
        "insert into entattempt(fdegree, fregno, fnoatta, fdeleted) values ('OLD', 'R9', 1, 'F')");
    // Nine columns per staged row, in the order the web table receives them. Per the Reset test,
    // the upload appends fdeleted 'F', and R2's null new subject reads back as empty.
    script_.stagedMarks = {
        {"BSC", "A", "C01", "R1", "PHY1", 100, 78.5, "G1", "L"},
        {"BSC", "A", "C01", "R1", "CHE1", 100, 60, "G2", "O"},
        {"BSC", "B", "C01", "R2", "PHY2", 50, 42, QVariant(), "L"},
    };
    // Degree, register number, then ten counts. The Reset test expects R1 to give fnoatta 1 and
    // fnoattc 2, and R2 to give fnoattj 3 from its last count.
    script_.attempts = {
        {"BSC", "R1", 1, 1, 2, 0, 0, 0, 0, 0, 0, 0},
        {"BSC", "R2", 1, 0, 0, 0, 0, 0, 0, 0, 0, 3},
    };
  }
  // Returns early when SetUp skipped. The window goes first, then the factory is cleared so no
  // later window builds a fake over a dead script_, then the connection and test database.
  void TearDown() override {
    if (!db_) return;
    win_.reset();
    ExamMarksWindow::setDatabaseFactory({});
    shell::closeConnection();
    db_.reset();
    Dialogs::reset();
  }
  // Drives the window as a user would: it sets the institution, retypes the Db box in lower case
  // and sets Reset and attempts-only. After the click, results are checked at once with no
  // waiting. The Reset test's "from MARKS.." shows the lower-case box is upper-cased.
  void upload(const QString& instCode, bool reset, bool attemptsOnly, const QString& dbBox = "MARKS") {
    shell::session().profile.instCode = instCode;
    auto* box = win_->findChild<QLineEdit*>("text(0)");
    box->setFocus();
    box->selectAll();
    // Backspace after selectAll empties the box through key events rather than setText.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, dbBox.toLower());
    win_->findChild<QCheckBox*>("chk(0)")->setChecked(reset);
    win_->findChild<QCheckBox*>("chk(1)")->setChecked(attemptsOnly);
    QTest::mouseClick(win_->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  }
  int count(const QString& table) { return db_->scalar("select count(*) from " + table).toInt(); }
  // Counts statements containing part, so one statement counts once however often part appears in
  // it.
  int sent(const QString& part) {
    int n = 0;
    for (const QString& s : script_.statements) n += s.contains(part) ? 1 : 0;
    return n;
  }

  std::unique_ptr<test::TestDatabase> db_;
  std::unique_ptr<ExamMarksWindow> win_;
  ExamScript script_;
};

// Reset for institution 023. The connection text comes from the INI, with "use EXAM" sent first.
// The own-student list is inserted as bound values, one marks query goes out per letter, the web
// rows are replaced by the staged ones, and a pipe-separated CSV is written.
TEST_F(PgMarksExamUploadTest, ResetRebuildsTheApplicantListAndLoadsMarksAndAttempts) {
  upload("023", true, false);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(win_->windowTitle(), "Export Utility . . .");
  EXPECT_EQ(script_.connectionText, "Driver={SQL Server};Server=EXAMSRV;Uid=SA;Pwd=Pa55word;");
  EXPECT_EQ(script_.statements.first(), "use EXAM");
  // The listed own students, once each, as bound values.
  std::vector<QVariantList> inserted;
  // statements and params share indices; the cast is needed because QStringList is indexed by int.
  for (size_t i = 0; i < script_.params.size(); ++i)
    if (script_.statements[int(i)].startsWith("insert into tmpentstud")) inserted.push_back(script_.params[i]);
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0], (QVariantList{"BSC", "R1"}));
  EXPECT_EQ(inserted[1], (QVariantList{"BSC", "R2"}));
  // Ten letters, each from its own marks table; from the second on the
  // existing work table is dropped and made again.
  EXPECT_EQ(sent("..marksA m1"), 1);
  EXPECT_EQ(sent("..marksJ m1"), 1);
  EXPECT_EQ(sent("from MARKS..marksE m1"), 1);
  // Ten select-intos, nine drops: only the first letter finds no tmpentvalmarks, and without each
  // drop the fake would throw.
  EXPECT_EQ(sent("drop table tmpentvalmarks"), 9);
  EXPECT_EQ(sent("drop table #tmpstud"), 1);  // the attempts phase makes it anew
  // Reset replaced the web rows by the staged ones.
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fcollcode, fregno, fsubcode, fmaxmarks, fmarks, fnewsub, "
                      "fsubtype, fdeleted from entvalmarks order by fregno, fsubcode"),
            (std::vector<QStringList>{{"BSC", "A", "C01", "R1", "CHE1", "100", "60", "G2", "O", "F"},
                                      {"BSC", "A", "C01", "R1", "PHY1", "100", "78.5", "G1", "L", "F"},
                                      {"BSC", "B", "C01", "R2", "PHY2", "50", "42", "", "L", "F"}}));
  // The third count maps to fnoattc and the last to fnoattj.
  EXPECT_EQ(db_->rows("select fdegree, fregno, fnoatta, fnoattc, fnoattj, fdeleted from entattempt order by fregno"),
            (std::vector<QStringList>{{"BSC", "R1", "1", "2", "0", "F"}, {"BSC", "R2", "1", "0", "3", "F"}}));
  QFile csv(db_->programFolder() + "/CSV/entvalmarks.csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // The first CSV line follows the staged order (PHY1 before CHE1), not the sorted query above,
  // and ends with the added 'F' and CRLF.
  EXPECT_EQ(csv.readLine(), QByteArray("BSC|A|C01|R1|PHY1|100|78.5|G1|L|F\r\n"));
}

// Without Reset the R9 rows stay. Marks become 3 staged + 1 = 4 unless attempts-only, which leaves
// 1. Attempts are added only for 023 (2 + 1 = 3); 001 and 048 keep the single old row.
TEST_F(PgMarksExamUploadTest, InstitutionDecidesWhetherAttemptsAreUploaded) {
  const struct {
    const char* code;
    bool attemptsOnly;
    int marksRows;     // web entvalmarks afterwards (1 old row kept without Reset)
    int attemptRows;   // web entattempt afterwards (1 old row)
  } cases[] = {
      {"023", false, 4, 3}, {"001", false, 4, 1}, {"048", false, 4, 1},
      {"023", true, 1, 3},  {"001", true, 1, 1},  {"048", true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.attemptsOnly ? " attempts only" : ""));
    // Each case starts from the R9 rows alone. The fake's log is cleared, while its tables set
    // carries over.
    db_->exec("delete from entvalmarks where fregno <> 'R9'; delete from entattempt where fregno <> 'R9'");
    Dialogs::reset();
    script_.statements.clear();
    script_.params.clear();
    upload(c.code, false, c.attemptsOnly);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
    EXPECT_EQ(count("entvalmarks"), c.marksRows);
    EXPECT_EQ(count("entattempt"), c.attemptRows);
    EXPECT_EQ(sent("insert into tmpentstud"), 0);  // no Reset: the last list is used
    // Attempts-only skips the marks phase, so no letter query is sent.
    EXPECT_EQ(sent("..marks"), c.attemptsOnly ? 0 : 10);
  }
}

// The existing R1 PHY1 row keeps its marks 11 and the staged one is skipped. That leaves R9 + that
// row + R1 CHE1 + R2 PHY2 = 4.
TEST_F(PgMarksExamUploadTest, RowsPresentAlreadyAreSkippedNotReplaced) {
  db_->exec("insert into entvalmarks(fdegree, fexamno, fregno, fsubcode, fmarks, fdeleted) "
            "values ('BSC', 'A', 'R1', 'PHY1', 11, 'F')");
  upload("001", false, false);
  EXPECT_EQ(db_->scalar("select fmarks from entvalmarks where fregno = 'R1' and fsubcode = 'PHY1'").toString(),
            "11");
  EXPECT_EQ(count("entvalmarks"), 4);
}

// With no staged rows the upload warns and stops before reading attempts. No CSV is written, and
// the web tables keep their row even with Reset. The second upload shows attempts-only with no
// attempt rows ends the same way.
TEST_F(PgMarksExamUploadTest, EmptyStagingEndsWithNoDataBeforeAttempts) {
  script_.stagedMarks.clear();
  upload("023", true, false);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Data!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(sent("from #tmpstud order by"), 0);
  EXPECT_FALSE(QFile::exists(db_->programFolder() + "/CSV/entvalmarks.csv"));
  EXPECT_EQ(count("entvalmarks"), 1);  // web rows untouched
  EXPECT_EQ(count("entattempt"), 1);
  script_.attempts.clear();
  Dialogs::reset();
  upload("023", false, true);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Data!!"});
}

// With times 1, the #tmpstud insert fails once and succeeds when repeated. With 5, it is repeated
// only once before the description shows. Failures elsewhere show only their description. Every
// case checks the wait cursor.
TEST_F(PgMarksExamUploadTest, FailuresEndWithTheDescriptionAlone) {
  const struct {
    const char* failOn;
    const char* failText;
    int times;
    const char* message;  // empty: the upload succeeds after one repeat
  } cases[] = {
      // The work table in the way: dropped, statement repeated once.
      {"insert into #tmpstud select * from", "Cannot insert into #tmpstud now", 1, ""},
      // The same failure again: no endless repetition.
      {"insert into #tmpstud select * from", "Cannot insert into #tmpstud now", 5, "Cannot insert into #tmpstud now"},
      {"..marksC m1", "Invalid object name 'MARKS..marksC'.", 1, "Invalid object name 'MARKS..marksC'."},
      {"truncate table tmpentstud", "Login failed for user 'SA'.", 1, "Login failed for user 'SA'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failOn);
    Dialogs::reset();
    script_.failOn = c.failOn;
    script_.failText = c.failText;
    script_.failTimes = c.times;
    upload("023", true, false);
    // An empty message in the table means success is expected.
    const QString expected = *c.message ? QString(c.message) : QString("Exported Successfully");
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{expected});
    // No override cursor left means the wait cursor was restored on the failure path too.
    EXPECT_FALSE(QApplication::overrideCursor());
  }
}

// A refused Db box stops before any marks query. An INI password that cannot be unscrambled stops
// even before open.
TEST_F(PgMarksExamUploadTest, BadDbBoxOrSettingsStopBeforeTheExamDatabaseIsUsed) {
  upload("023", false, false, "A..B");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid database name in Db.!!"});
  EXPECT_EQ(sent("..marks"), 0);
  Dialogs::reset();
  script_.statements.clear();
  writeTextFile(db_->programFolder() + "/WVelmarch.INI", QByteArray("[APATH]\r\nPASSWORD=ab\x02\r\n"));
  upload("023", true, false);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid procedure call or argument"});
  // open logs a "use" line, so an empty log proves open was never called.
  EXPECT_TRUE(script_.statements.isEmpty());
}

// With the factory cleared the window uses its ODBC class. One warning must appear without the INI
// password, and both web tables must be untouched.
TEST_F(PgMarksExamUploadTest, UnreachableSqlServerEndsWithItsErrorAndNoPassword) {
  ExamMarksWindow::setDatabaseFactory({});  // the program's ODBC connection
  upload("023", true, false);
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_FALSE(Dialogs::shownTexts().first().contains("Pa55word")) << Dialogs::shownTexts().first().toStdString();
  EXPECT_EQ(count("entvalmarks"), 1);
  EXPECT_EQ(count("entattempt"), 1);
  EXPECT_FALSE(QApplication::overrideCursor());
}

// With the CSV folder gone, one warning other than success appears, and the old R9 row survives
// despite Reset.
TEST_F(PgMarksExamUploadTest, MissingCsvFolderIsReportedAndResetKeepsTheWebRows) {
  QDir(db_->programFolder() + "/CSV").removeRecursively();
  upload("023", true, false);
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_NE(Dialogs::shownTexts().first(), "Exported Successfully");
  EXPECT_EQ(count("entvalmarks"), 1);
}

TEST_F(PgMarksExamUploadTest, ResetWithAFailingLoadKeepsTheWebRows) {
  // The load fails after Reset has removed the old rows: they come back.
  db_->exec("alter table entvalmarks drop column fnewsub");
  // Dropping fnewsub makes the web load fail after the marks are staged.
  upload("023", true, false);
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_TRUE(Dialogs::shownTexts().first().contains("fnewsub")) << Dialogs::shownTexts().first().toStdString();
  // Only the old R9 row remains.
  EXPECT_EQ(db_->rows("select fregno, fsubcode from entvalmarks"), (std::vector<QStringList>{{"R9", "OLD1"}}));
  EXPECT_EQ(count("entattempt"), 1);  // the attempts phase did not run
}

// N61 opens PGAUPDCUMMARKSWIN for 001, 023 and 048 but not 042, and PGAUPDCUMMARKS for 026. N62
// opens PGAGENMERIT only for 026.
TEST_F(PgMarksExamUploadTest, MenuOpensTheWindowsForTheirInstitutions) {
  // The fixture's window is dropped so the registry holds only what the menu opens.
  win_.reset();
  registerMarksWindows();
  const struct {
    const char* code;
    const char* entry;
    const char* window;
    bool opens;
  } cases[] = {
      {"001", "N61", "PGAUPDCUMMARKSWIN", true}, {"023", "N61", "PGAUPDCUMMARKSWIN", true},
      {"048", "N61", "PGAUPDCUMMARKSWIN", true}, {"042", "N61", "PGAUPDCUMMARKSWIN", false},
      {"026", "N61", "PGAUPDCUMMARKS", true},    {"026", "N62", "PGAGENMERIT", true},
      {"023", "N62", "PGAGENMERIT", false},
  };
  shell::MainWindow* main = shell::MainWindow::showMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.entry);
    // Closing every window first keeps a window from an earlier case from satisfying the lookup.
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = c.code;
    main->runCommand(c.entry);
    QWidget* w = shell::WindowRegistry::instance().window(c.window);
    EXPECT_EQ(w != nullptr, c.opens);
    if (!w) continue;
    EXPECT_EQ(w->objectName(), c.window);  // the real window, not the stand-in
    EXPECT_EQ(w->windowTitle(), QString(c.window) == "PGAGENMERIT" ? "Rank Generation . . ." : "Export Utility . . .");
    EXPECT_NE(w->findChild<QPushButton*>("cmdupdate"), nullptr);
  }
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
}

}  // namespace
