/*
 * Builds the demo institution that each test runs on, and tears it down afterwards. It also
 * provides the helpers tests use to drive windows the way an operator does. SetUp loads db/demo's
 * SQL files in name order, generates the office folder and the matching web rows, loads those
 * rows, signs in, creates the CSV and DBFS folders, registers the windows and shows the main
 * window. TearDown undoes this, but only once a database exists. Message texts come from the
 * shared Dialogs record, so a test resets it before an action whose messages it checks.
 */
#include "demo/demo_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "download/register_windows.h"
#include "export/register_windows.h"
#include "marks_control/register_windows.h"
#include "pg_admission/register_windows.h"
#include "registration/register_windows.h"
#include "shell/connection.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "transfers/register_windows.h"
#include "support/viewer_record.h"
#include "verification/register_windows.h"

namespace zemra::test {

void DemoTest::SetUp() {
  ZEMRA_REQUIRE_DB();
  dialogs::Dialogs::reset();
  db_ = std::make_unique<TestDatabase>();
  // The rows scripts/run loads, in its order.
  for (const QString& f : QDir(QStringLiteral(ZEMRA_SOURCE_DIR) + "/db/demo").entryList({"*.sql"}, QDir::Files, QDir::Name))
    db_->execFile("db/demo/" + f);
  ASSERT_TRUE(office_.isValid());
  const QString rows = programFolder() + "/web_rows.sql";
  // One generator run fills the temporary office folder and writes the web rows that match it into
  // web_rows.sql. It returns the counts the tests compare against, such as students, mark slots
  // and result students.
  demo_ = tools::generateDemo(office_.path() + "/office", rows);
  {
    QFile f(rows);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file goes in one exec call, on top of the db/demo rows, before anyone signs in.
    db_->exec(QString::fromUtf8(f.readAll()));
  }
  db_->signInSession("999", "ADMIN", "admin");
  // Exports and reports write here; the tests read files such as CSV/IAMISS.csv and
  // CSV/IMP_IA_MKS_<day>.csv.
  QDir().mkpath(programFolder() + "/CSV");
  QDir().mkpath(programFolder() + "/DBFS");
  shell::registerWindows();
  exporting::registerWindows();
  download::registerWindows();
  registration::registerWindows();
  verification::registerWindows();
  marks_control::registerWindows();
  transfers::registerWindows();
  pg_admission::registerWindows();
  // Tests send keys and clicks through QTest, so the main window is made active and setup waits
  // for it; if the wait fails, the test stops here.
  main_ = shell::MainWindow::showMain();
  QApplication::setActiveWindow(main_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
}

void DemoTest::TearDown() {
  // If SetUp stopped before creating the database, nothing later was opened either, so there is
  // nothing to undo.
  if (!db_) return;
  // Order matters: child windows close before the main window is deleted, and the connection
  // closes before the database fixture is released.
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
  main_ = nullptr;
  shell::closeConnection();
  db_.reset();
  dialogs::Dialogs::reset();
}

void DemoTest::setInstitution(const QString& code) { shell::session().profile.instCode = code; }

QWidget* DemoTest::open(const QString& entry, const QString& windowName) {
  main_->runCommand(entry);
  // Lets the entry's window be created before the lookup; the lookup uses the window's registered
  // name, so null means nothing opened under that name.
  QApplication::processEvents();
  return shell::WindowRegistry::instance().window(windowName);
}

QString DemoTest::useRecordingViewer() { return recordViewerCalls(programFolder()); }

QStringList DemoTest::viewed(const QString& record) { return viewerCalls(record); }

void DemoTest::type(QWidget* w, int i, const QString& text) {
  QLineEdit* b = box(w, i);
  if (!b) return;
  // Select-all followed by Backspace clears the box through key events, and the text is then typed
  // key by key, so the box's handlers run as they would for an operator.
  b->setFocus();
  b->selectAll();
  QTest::keyClick(b, Qt::Key_Backspace);
  QTest::keyClicks(b, text);
}

void DemoTest::click(QWidget* w, const QString& button) {
  if (auto* b = get<QPushButton>(w, button)) QTest::mouseClick(b, Qt::LeftButton);
}

QStringList DemoTest::messages() {
  // Keeps only dialogs of kind "message", in the order shown; questions and input prompts answered
  // from the queue are left out.
  QStringList out;
  for (const auto& d : dialogs::Dialogs::shown())
    if (d.kind == "message") out << d.text;
  return out;
}

}  // namespace zemra::test
