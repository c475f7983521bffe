/*
 * Implements the registration-number fixture. SetUp builds a fresh test database loaded with the
 * users script, signs in an administrator of institution 001, and shows and activates the main
 * window; TearDown closes the windows and deletes the main window before it drops the database.
 * Tests seed rows through insert, which builds a prepared statement with one bound placeholder per
 * map entry. addAdmission, addBlock and addCollege map their arguments onto studadm, mapcoll and
 * college columns and leave out empty optional values, so those columns take their database
 * defaults. open and type drive the windows through the menu and the keyboard.
 */
#include "support/registration_numbers.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest/QTest>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"

namespace zemra::test {

void RegistrationNumbersTest::SetUp() {
  ZEMRA_REQUIRE_DB();
  db_ = std::make_unique<TestDatabase>();
  db_->execFile("db/demo/010_users.sql");
  db_->signInSession("999", "ADMIN", "admin");
  shell::session().profile.instCode = "001";
  dialogs::Dialogs::reset();
  QWidget* main = shell::MainWindow::showMain();
  QApplication::setActiveWindow(main);
  // The main window must actually become active before a test opens windows from its menu; if it
  // never does, the assertion ends SetUp.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void RegistrationNumbersTest::TearDown() {
  // Teardown runs in the reverse of SetUp's order: windows close, the main window goes, and only
  // then is the database dropped.
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
  db_.reset();
  dialogs::Dialogs::reset();
}

void RegistrationNumbersTest::signIn(const QString& instCode, const QString& userType) {
  shell::session().profile.instCode = instCode;
  shell::session().user.userType = userType;
}

QWidget* RegistrationNumbersTest::open(const QString& menuEntry, const QString& windowName) {
  shell::MainWindow::instance()->runCommand(menuEntry);
  QWidget* w = shell::WindowRegistry::instance().window(windowName);
  EXPECT_NE(w, nullptr) << windowName.toStdString();
  return w;
}

void RegistrationNumbersTest::insert(const QString& table, const QVariantMap& values) {
  QStringList marks;
  // QVariantMap iterates in key order, and both keys() and the value loop follow that order, so
  // each placeholder binds to its own column. Example: {fdegree: BA, fcollcode: C001} gives
  // "insert into t(fcollcode, fdegree) values (?, ?)" bound as C001, BA.
  for (int i = 0; i < values.size(); ++i) marks << "?";
  QSqlQuery q(db_->root());
  q.prepare("insert into " + table + "(" + values.keys().join(", ") + ") values (" + marks.join(", ") +
            ")");
  for (const QVariant& v : values) q.addBindValue(v);
  // A failed insert records a test failure with the database's error text, but the test goes on.
  if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
}

void RegistrationNumbersTest::addAdmission(const Admission& a) {
  QVariantMap v{{"fdegree", a.degree},   {"fcollcode", a.college}, {"fexamno", a.examno},
                {"fappstatus", a.appstatus}, {"fapprstatus", a.apprstatus}};
  // Optional fields enter the map only when non-empty, so an empty field leaves its column out of
  // the insert.
  const auto put = [&v](const char* column, const QString& value) {
    if (!value.isEmpty()) v.insert(column, value);
  };
  put("fslno", a.slno);
  put("fappno", a.appno);
  put("fname", a.name);
  put("fcombcode", a.combcode);
  put("fadmtype", a.admtype);
  put("flang", a.lang);
  put("flateral_entry", a.lateral);
  put("fdeleted", a.deleted);
  put("faregno", a.aregno);
  put("fstudid", a.studid);
  put("fcontact_no", a.contactNo);
  // The initializer always sets fappstatus and fapprstatus, so an empty one is taken out here
  // rather than inserted as an empty string.
  if (a.appstatus.isEmpty()) v.remove("fappstatus");
  if (a.apprstatus.isEmpty()) v.remove("fapprstatus");
  insert("studadm", v);
}

void RegistrationNumbersTest::addBlock(const QString& degree, const QString& college,
                                       const QString& prefix, int first, int last, int issued,
                                       const QString& admtype, const QString& locked,
                                       const QString& lateralPrefix) {
  QVariantMap v{{"fdegree", degree}, {"fexamno", "A"}, {"fcollcode", college},
                {"fregprefix", prefix}, {"ffrregno", first}, {"ftoregno", last}};
  // A negative issued leaves fregno out so the column takes its default, while 0 or more is stored
  // as given; the exam letter is always A.
  if (issued >= 0) v.insert("fregno", issued);
  if (!admtype.isEmpty()) v.insert("fadmtype", admtype);
  if (!locked.isEmpty()) v.insert("fupdated", locked);
  if (!lateralPrefix.isEmpty()) v.insert("fregprefixlat", lateralPrefix);
  insert("mapcoll", v);
}

void RegistrationNumbersTest::addCollege(const QString& code, const QString& name,
                                         const QString& town) {
  QVariantMap v{{"fcollcode", code}, {"fcollname", name}};
  if (!town.isEmpty()) v.insert("ftown", town);
  insert("college", v);
}

QString RegistrationNumbersTest::aregno(const QString& appno) {
  const auto r = db_->rows("select faregno from studadm where fappno = '" + appno + "'");
  return r.empty() ? QString("<none>") : r[0][0];
}

void RegistrationNumbersTest::type(QWidget* w, int i, const QString& text) {
  QLineEdit* b = box(w, i);
  b->setFocus();
  b->selectAll();
  // Select-all then Backspace clears the old text through key events, so the box receives the same
  // events as it would from an operator rather than a setText call.
  QTest::keyClick(b, Qt::Key_Backspace);
  QTest::keyClicks(b, text);
}

}  // namespace zemra::test
