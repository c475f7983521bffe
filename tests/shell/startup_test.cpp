// Start-up: the institution profile from SERVERNAME, the settings file cases,
// and the ways start-up ends the program.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/dialogs/dialogs.h"
#include "platform/ini/profile_file.h"
#include "shell/connection.h"
#include "shell/install_checks.h"
#include "shell/login_window.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Reads the installation file from the source tree's config folder, so the expected rows below
// follow that file and not a copy that a test has edited.
shell::InstallSettings shippedSettings() {
  return shell::InstallSettings::load(QStringLiteral(ZEMRA_SOURCE_DIR) + "/config/ZemraInstall.ini");
}

// Writes the APATH keys that start-up reads. An empty password writes no PASSWORD key, so any
// stored value stays as it was.
void writeVelmarch(const QString& folder, const QString& type, const QString& server,
                   const QString& password = {}) {
  const QString path = QDir(folder).filePath("Velmarch.INI");
  ini::writeValue(path, "APATH", "DBASEPATH", type);
  ini::writeValue(path, "APATH", "SERVERNAME", server);
  if (!password.isEmpty()) ini::writeValue(path, "APATH", "PASSWORD", password);
}

// Finds a visible top-level window by its object name, or returns nullptr. Windows hidden by
// closeTopLevels in an earlier case are skipped, so they are never found again.
QWidget* topLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// Hides each window so the next case starts with none showing. The windows are hidden rather than
// closed, so the widgets are not freed here.
void closeTopLevels() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) {
      // Clearing WA_DeleteOnClose keeps a later close of the hidden window from deleting it.
      w->setAttribute(Qt::WA_DeleteOnClose, false);
      w->hide();
    }
  }
}

}  // namespace

TEST(StartupProfile, InstitutionFromServerSetting) {
  // Each SERVERNAME goes through a settings file and is read as start-up
  // reads it; the expected rows are those of the shipped installation file.
  const shell::InstallSettings install = shippedSettings();
  QTemporaryDir dir;
  const QString path = dir.filePath("Velmarch.INI");
  // Every case expects one of these two addresses and the matching account from the installation
  // file. No case expects values taken from the row itself.
  const QString hosted = install.hostedServer(), fixed = install.fixedServer();
  struct Case {
    QString setting, code, variant, dbName, shortCode, title;
    bool fixedServer;  // the fixed-address server with its own account
  } cases[] = {
      {"003D", "003", "D", "tarnova3_inst003d", "inst003d", "Dunhaven Autonomous College (D)", false},
      {"003", "003", "", "tarnova3_inst003", "inst003", "University of Castrel", false},
      {"003U", "003", "U", "tarnova3_inst003u", "inst003u", "University of Elsmere (U)", false},
      {"003DX", "003", "X", "", "", "", false},  // variant X has no row
      {"003d", "003", "d", "", "", "", false},   // variant letters compare case-sensitively
      {"005A", "005", "A", "tarnova3_inst005a", "inst005a", "Glenmark Autonomous College (A)", false},
      {"005B", "005", "B", "", "", "", false},
      {"0085", "008", "5", "tarnova3_inst008", "inst008", "University of Harrowby", false},
      {"004", "004", "", "", "", "Arventa Institute of Technology", false},  // title only
      {"024", "024", "", "", "", "", false},                                 // no row
      {"025", "025", "", "", "", "Ulverdale Institute of Technology", true},
      {"999", "999", "", "tarnova3_local", "d:\\", "Local", false},
      {"", "", "", "", "", "", false},
      // Cut at 254 characters: the variant is the 254th character.
      {"003" + QString(250, 'Q') + "RSTUVW", "003", "R", "", "", "", false},
  };
  // The trace is cut to ten characters because the last case is more than 250 characters long.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.left(10).toStdString());
    // The spaces around the value test the trimming. In the last case the expected variant R is
    // the 254th character of the setting without the spaces. Had the two leading spaces counted
    // toward the cut, the 254th character would be a Q.
    ini::writeValue(path, "APATH", "SERVERNAME", "  " + c.setting + " ");
    // A fresh profile for each case keeps any field from the previous setting out of this one.
    shell::InstitutionProfile p;
    p.serverSetting = ini::ProfileText::load(path).value("APATH", "SERVERNAME");
    shell::resolveInstitution(p, install);
    // The code is the first three characters and the variant is the last one. For example, "003DX"
    // yields code 003 and variant X.
    EXPECT_EQ(p.instCode, c.code);
    EXPECT_EQ(p.instVariant, c.variant);
    EXPECT_EQ(p.dbName, c.dbName);
    EXPECT_EQ(p.instShortCode, c.shortCode);
    EXPECT_EQ(p.instTitle, c.title);
    // The table's own accounts never reach the connection, row 999's "root"
    // included.
    EXPECT_EQ(p.dbServer, c.fixedServer ? fixed : hosted);
    EXPECT_EQ(p.dbUser, c.fixedServer ? "tarnova3_vemo" : "admin");
    EXPECT_EQ(p.dbPassword, c.fixedServer ? install.fixedPassword() : install.hostedPassword());
    // Even a setting that finds no row gets a password. Start-up can therefore still reach the
    // server and fail later, on its first query.
    EXPECT_FALSE(p.dbPassword.isEmpty());
  }
}

TEST(StartupProfile, OverLongValueIsCutAt254) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Velmarch.INI");
  // 303 characters are written, which is longer than the limit.
  ini::writeValue(path, "APATH", "SERVERNAME", "003" + QString(300, 'Q'));
  // The section and key are given in lower case here but were written in upper case, so the lookup
  // must ignore the case of both names.
  const QString v = ini::readValue(path, "apath", "servername");
  EXPECT_EQ(v.size(), 254);
  shell::InstitutionProfile p;
  p.serverSetting = v;
  shell::resolveInstitution(p, shippedSettings());
  EXPECT_EQ(p.instCode, "003");
  // The 254th character falls inside the run of Q's, so the variant is Q. Code 003 has no Q row,
  // which leaves dbName empty.
  EXPECT_EQ(p.instVariant, "Q");
  EXPECT_TRUE(p.dbName.isEmpty());
}

// Each test gets a fresh session pointed at its own temporary folder. The folder holds an
// installation file but no Velmarch.INI, so each test decides whether that file exists.
class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs::reset();
    shell::session().reset();
    shell::session().setProgramFolder(dir_.path());
    test::writeInstallSettings(dir_.path(), "local");
  }
  void TearDown() override {
    closeTopLevels();
    shell::closeConnection();
    // Clearing the folder keeps later tests from resolving paths inside this test's temporary
    // directory, which is removed with the fixture.
    shell::session().setProgramFolder(QString());
    Dialogs::reset();
  }
  QTemporaryDir dir_;
};

TEST_F(StartupRun, WithoutSettingsFileOnlyTheSettingsDialogOpens) {
  // startProgram returns false whenever it stops before the sign-in window.
  EXPECT_FALSE(shell::startProgram());
  EXPECT_NE(topLevel("DbPathaccess"), nullptr);
  EXPECT_EQ(topLevel("FRMLOGIN"), nullptr);
  EXPECT_TRUE(Dialogs::shown().empty());
  EXPECT_FALSE(shell::mainConnection().isOpen());
  // Closing the dialog ends the program without a message.
  topLevel("DbPathaccess")->close();
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(StartupRun, WithoutSettingsFileOkWritesTheFileAndAsksForARestart) {
  EXPECT_FALSE(shell::startProgram());
  QWidget* dlg = topLevel("DbPathaccess");
  ASSERT_NE(dlg, nullptr);
  QApplication::setActiveWindow(dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
  auto* type = dlg->findChild<QComboBox*>("txtdbpath");
  ASSERT_EQ(type->currentText(), "ORACLE");  // activation chose the first type
  type->setCurrentText("SQLSRVR");
  QTest::keyClicks(dlg->findChild<QLineEdit*>("txtSrvrname"), "srv1");
  QTest::keyClicks(dlg->findChild<QLineEdit*>("txtPassword"), "abc");
  QTest::mouseClick(dlg->findChild<QPushButton*>("CmdOk"), Qt::LeftButton);
  const QString path = QDir(dir_.path()).filePath("Velmarch.INI");
  EXPECT_EQ(ini::readValue(path, "APATH", "DBASEPATH"), "SQLSRVR");
  EXPECT_EQ(ini::readValue(path, "APATH", "SERVERNAME"), "SRV1");
  // Each character of "abc" is moved up by the length, 3: 'a' (97) becomes 'd' (100).
  EXPECT_EQ(ini::readValue(path, "APATH", "PASSWORD"), "def");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "For the New changes to take Effect Restart the Application");
  // The restart notice has no icon and uses the program's title, unlike the error boxes.
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::None);
  EXPECT_EQ(Dialogs::shown()[0].title, Dialogs::appTitle());
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_EQ(topLevel("FRMLOGIN"), nullptr);
  EXPECT_FALSE(shell::mainConnection().isOpen());
}

TEST_F(StartupRun, EmptyDatabaseTypeAsksAndNoEnds) {
  writeVelmarch(dir_.path(), "", "999");
  // The queued No answers the question start-up asks, so the test does not wait for a click.
  Dialogs::queueAnswer(dialogs::Answer::No);
  EXPECT_FALSE(shell::startProgram());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Database type not specified. Define database type?");
  EXPECT_EQ(Dialogs::shown()[0].title, "Velmarch");
  EXPECT_EQ(Dialogs::shown()[0].buttons, dialogs::Buttons::YesNo);
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_EQ(topLevel("DbPathaccess"), nullptr);
}

TEST_F(StartupRun, EmptyDatabaseTypeYesShowsTheSettingsDialog) {
  writeVelmarch(dir_.path(), "", "999");
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  EXPECT_FALSE(shell::startProgram());
  EXPECT_NE(topLevel("DbPathaccess"), nullptr);
  EXPECT_FALSE(shell::mainConnection().isOpen());
}

TEST_F(StartupRun, StoredPasswordIsUnscrambled) {
  writeVelmarch(dir_.path(), "SQLSRVR", "SRV", "def");
  // No test server needed: the connection attempt fails after the password is read.
  shell::startProgram();
  // Reading reverses the scrambling: each character of "def" moves down by 3 and gives back "abc".
  EXPECT_EQ(shell::session().profile.saPassword, "abc");
}

TEST_F(StartupRun, PasswordThatCannotBeUnscrambledIsReported) {
  // Moving the first character, code 1, down by the length 2 would give -1. That cannot be a
  // character, so the stored value is refused.
  writeVelmarch(dir_.path(), "MYSQL", "999", QString(QChar(1)) + "b");
  EXPECT_FALSE(shell::startProgram());
  ASSERT_FALSE(Dialogs::shown().empty());
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::programEnded());
}

TEST(StartupDb, ServerSettingsFromStartToSignIn) {
  // The whole start-up on the test server. The row a setting should find is
  // pointed at the test database, so that finding it shows as a sign-in
  // window with the row's title; a setting that finds no full row connects
  // without a database, and the sign-in window's first query reports it.
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.execFile("db/demo/010_users.sql");
  const QString install = QDir(db.programFolder()).filePath("ZemraInstall.ini");
  struct Case {
    QString setting;
    QString row;    // key of the row pointed at the test database, or ""
    QString title;  // sign-in title; "" when start-up ends with the error
    QString user;   // the account the connection uses
  } cases[] = {
      {"003D", "Row003D", "Dunhaven Autonomous College (D)", "admin"},
      {"003", "Row003", "University of Castrel", "admin"},
      {"003U", "Row003U", "University of Elsmere (U)", "admin"},
      {"003DX", "", "", "admin"},
      {"0085", "Row008", "University of Harrowby", "admin"},
      {"004", "", "", "admin"},
      {"024", "", "", "admin"},
      {"025", "", "", "tarnova3_vemo"},
      {"999", "Row999", "Local", "admin"},
      {"", "", "", "admin"},
      // Cut to 254 characters, the last of which is the variant letter D.
      {"003" + QString(250, 'Q') + "DXYZ", "Row003D", "Dunhaven Autonomous College (D)", "admin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.left(10).toStdString());
    // The installation file is rewritten for each case. This undoes the row edited in the previous
    // case, so only this case's row points at the test database.
    test::writeInstallSettings(db.programFolder(), db.stem());
    if (!c.row.isEmpty()) {
      // A row has eight '|'-separated fields. Putting the test database's stem in field 3 makes a
      // found row show up as a sign-in window instead of a failure.
      QStringList f = ini::readValue(install, "InstitutionRows", c.row).split('|');
      ASSERT_EQ(f.size(), 8);
      f[3] = db.stem();
      ini::writeValue(install, "InstitutionRows", c.row, f.join('|'));
    }
    writeVelmarch(db.programFolder(), "MYSQL", c.setting);
    // Clearing the profile keeps values resolved in the previous case out of this one.
    shell::session().profile = {};
    Dialogs::reset();
    const bool started = shell::startProgram();
    EXPECT_EQ(started, !c.title.isEmpty());
    // The account is checked in both branches. A start-up that ends with the error has still
    // connected, because the failure comes from the first query and not from the connection.
    QSqlQuery who(shell::mainConnection());
    ASSERT_TRUE(who.exec("select substring_index(current_user(), '@', 1)"));
    ASSERT_TRUE(who.next());
    EXPECT_EQ(who.value(0).toString(), c.user);
    if (started) {
      QWidget* login = topLevel("FRMLOGIN");
      ASSERT_NE(login, nullptr);
      EXPECT_EQ(login->findChild<QLabel*>("lbunivname")->text(), c.title);
      EXPECT_TRUE(Dialogs::shown().empty());
      EXPECT_FALSE(Dialogs::programEnded());
    } else {
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No database selected 1046"});
      EXPECT_TRUE(Dialogs::programEnded());
      EXPECT_EQ(topLevel("FRMLOGIN"), nullptr);
    }
    // Hiding the windows keeps this case's sign-in window from being found by topLevel in the next
    // case.
    closeTopLevels();
  }
}

TEST(StartupDb, ConnectionFailureShowsMessageAndEnds) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  Dialogs::reset();
  // Row 999 uses the hosted account, so a wrong hosted password makes the connection itself fail.
  // Only the connection message is shown.
  ini::writeValue(shell::session().programPath("ZemraInstall.ini"), "Accounts", "HostedPassword", "wrong");
  writeVelmarch(db.programFolder(), "MYSQL", "999");
  EXPECT_FALSE(shell::startProgram());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Error in connecting to database!!");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Critical);
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_EQ(topLevel("FRMLOGIN"), nullptr);
}

TEST_F(StartupRun, InstallationSettingsFileThatIsMissingOrWrongIsNamed) {
  // No server is needed: start-up ends before it connects.
  const QString install = QDir(dir_.path()).filePath("ZemraInstall.ini");
  struct Case {
    const char* what;
    // A std::function lets each case run its own setup that damages the file in a different way.
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"missing", [&] { QFile::remove(install); }, "is missing."},
      {"empty", [&] { QFile f(install); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); },
       "is empty."},
      {"a folder, not a file", [&] { QFile::remove(install); QDir(dir_.path()).mkdir("ZemraInstall.ini"); },
       "cannot be read"},
      {"no servers", [&] { QFile f(install); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); f.write("[Accounts]\r\nHostedUser=admin\r\n"); },
       "names no database server"},
      // Neither the client's default port nor its default local server.
      {"a port that is not a number", [&] { ini::writeValue(install, "Servers", "Port", "33o41"); },
       "gives [Servers] Port=33o41, which is not a port number"},
      {"a port out of range", [&] { ini::writeValue(install, "Servers", "Port", "70000"); },
       "gives [Servers] Port=70000, which is not a port number"},
      {"no host for a hosted institution", [&] { ini::writeValue(install, "Servers", "Hosted", ""); },
       "names no database server for institution 999 ([Servers] Hosted is empty)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a folder with the file's name, which writeInstallSettings
    // could not write over. Removing it first lets every case start from a written file.
    QDir(install).removeRecursively();
    test::writeInstallSettings(dir_.path(), "local");
    c.make();
    writeVelmarch(dir_.path(), "MYSQL", "999");
    Dialogs::reset();
    // The session is reset and pointed at the folder again, so no setting read in the previous
    // case is reused.
    shell::session().reset();
    shell::session().setProgramFolder(dir_.path());
    EXPECT_FALSE(shell::startProgram());
    const QStringList texts = Dialogs::shownTexts();
    // Start-up shows two messages: one that names the file and its problem, and then the general
    // connection error.
    ASSERT_EQ(texts.size(), 2) << texts.join(" / ").toStdString();
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(install))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(c.says)) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Error in connecting to database!!");
    EXPECT_TRUE(Dialogs::programEnded());
    EXPECT_FALSE(shell::mainConnection().isOpen());
  }
}

TEST(StartupDb, ReachesSignInWithTitleAddressAndVersion) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.execFile("db/demo/010_users.sql");
  Dialogs::reset();
  writeVelmarch(db.programFolder(), "MYSQL", "999");
  ASSERT_TRUE(shell::startProgram());
  QWidget* login = topLevel("FRMLOGIN");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->windowTitle(), "Sign Up . . .");
  EXPECT_EQ(login->findChild<QLabel*>("lbunivname")->text(), "Local");
  EXPECT_TRUE(login->findChild<QLabel*>("lblversion")->text().startsWith("Version : "));
  // The address is the two address lines joined by institutionAddress.
  EXPECT_EQ(shell::session().user.instAddress, "Examination Office, Local Campus Velmarch Road");
  EXPECT_TRUE(Dialogs::shown().empty());
  closeTopLevels();
}

TEST(StartupDb, InstitutionWithoutDatabaseReportsTheFirstQuery) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  Dialogs::reset();
  writeVelmarch(db.programFolder(), "MYSQL", "004");
  // Institution 004 has a title but no database name. The connection opens without a database, and
  // the first query fails with server error 1046, shown with a Warning icon.
  EXPECT_FALSE(shell::startProgram());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "No database selected 1046");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::programEnded());
}

TEST(StartupDb, EmptyControlTableStillOpensSignIn) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  Dialogs::reset();
  writeVelmarch(db.programFolder(), "MYSQL", "999");
  ASSERT_TRUE(shell::startProgram());
  // An empty control table gives this message but does not end start-up. The sign-in window still
  // opens with its title and version left empty.
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Control Data!!"});
  QWidget* login = topLevel("FRMLOGIN");
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->findChild<QLabel*>("lbunivname")->text().isEmpty());
  EXPECT_TRUE(login->findChild<QLabel*>("lblversion")->text().isEmpty());
  closeTopLevels();
}

TEST(InstitutionAddress, SecondLineDotMeansNone) {
  // A second line of "." or empty adds nothing. Any other second line is joined with a single
  // space.
  EXPECT_EQ(shell::institutionAddress("Line one", "."), "Line one");
  EXPECT_EQ(shell::institutionAddress("Line one", ""), "Line one");
  EXPECT_EQ(shell::institutionAddress("Line one", "Two"), "Line one Two");
}

TEST(InstallSettingsFile, DemoScriptWritesItForTheOwnerOnly) {
  // Written over an older copy that every user could read, under a umask that
  // leaves new files readable by all.
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("ZemraInstall.ini");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
  QProcess p;
  // Under bash -c, "$0" is the script path and "$1" is the file, so the script receives the port
  // 33999 and the path. umask 022 runs first and applies to the script.
  p.start("bash", {"-c", "umask 022 && \"$0\" 33999 \"$1\"", ZEMRA_SOURCE_DIR "/scripts/install-settings", path});
  // A script that runs longer than 20 seconds fails the test instead of stalling the run.
  ASSERT_TRUE(p.waitForFinished(20000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QFile::Permissions mode = QFile::permissions(path);
  EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_FALSE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                       QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner));
  const shell::InstallSettings s = shell::InstallSettings::load(path);
  // An empty problem text means start-up would accept the file the script wrote.
  EXPECT_TRUE(shell::installSettingsProblem(path).isEmpty()) << shell::installSettingsProblem(path).toStdString();
  // The port given on the command line must be the one stored in the file.
  EXPECT_EQ(s.port(), 33999);
  EXPECT_FALSE(s.hostedPassword().isEmpty());
}
