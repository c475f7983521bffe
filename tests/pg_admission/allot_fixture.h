/*
 * These helpers give each seat-allotment test a fresh database with the demo users loaded and an
 * administrator signed in for institution 026. They also add rows for courses, categories,
 * applicants, ranks, options, seats and merit lists through one parameterised insert, and read
 * them back as text. Derived SetUp methods must call AllotTest::SetUp first and stop if the test
 * was skipped. AllotProcedureTest then opens the main window and the allotment window and fills
 * its boxes before it calls one of the window's member procedures directly.
 */
#pragma once
// Fixture of the seat-allotment tests: a fresh institution database, a
// signed-in administrator, the main window, and builders for the courses,
// categories, applicants, ranks, options and seat rows an allotment reads.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

namespace zemra::test {

class AllotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When no database is available this skips the test and returns early, so callers must check
    // IsSkipped() before they touch db_.
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<TestDatabase>();
    db_->execFile("db/demo/010_users.sql");
    db_->signInSession("999", "ADMIN", "admin");
    // Institution 026 is the default; openAllotment and derived fixtures overwrite it to pick a
    // different window.
    shell::session().profile.instCode = "026";
    dialogs::Dialogs::reset();
    pg_admission::registerWindows();
  }
  void TearDown() override {
    // Windows are closed before the main window is deleted and before the database is dropped, so
    // no window still holds a connection or widget that is gone.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  void showMain() {
    QWidget* main = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main);
    // Because the check is an ASSERT inside a void helper, a failure only returns from showMain,
    // and the calling test continues.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }
  // Opens the seat-allotment window of the institution code given.
  QWidget* openAllotment(const QString& instCode) {
    shell::session().profile.instCode = instCode;
    // The command may open the window under any of three registered names; the first one found is
    // returned, or null if none is open.
    shell::MainWindow::instance()->runCommand("N63");
    for (const char* name : {"PGASEATALLOT", "PGASEATALLOTWQX", "PGASEATALLOTQVH"})
      if (QWidget* w = shell::WindowRegistry::instance().window(name)) return w;
    return nullptr;
  }

  void insert(const QString& table, const QVariantMap& values) {
    QStringList marks;
    // There is one placeholder per value, for example three keys give "?, ?, ?".
    for (int i = 0; i < values.size(); ++i) marks << "?";
    QSqlQuery q(db_->root());
    q.prepare("insert into " + table + "(" + values.keys().join(", ") + ") values (" +
              marks.join(", ") + ")");
    // QVariantMap iterates in key order, the same order keys() returns, so each bound value lines
    // up with its column name.
    for (const QVariant& v : values) q.addBindValue(v);
    // A failed insert is recorded as a nonfatal failure, and the test goes on with the row
    // missing.
    if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
  }

  void course(const QString& code, int order, const QString& lock = {}, const QString& deleted = {}) {
    QVariantMap v{{"fdegree", code}, {"forder", order}};
    if (!lock.isEmpty()) v.insert("flock", lock);
    if (!deleted.isEmpty()) v.insert("fdeleted", deleted);
    insert("entdeg", v);
  }
  void category(const QString& code, int order) {
    insert("entmascat", {{"fcategory", code}, {"forder", order}});
  }
  // The usual categories in their usual order.
  void categories() {
    // Categories are numbered 1 to 15 in list order, so GM comes first and OUOK last.
    int order = 1;
    for (const char* c : {"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB", "PH", "NSS", "EX", "HK",
                          "AUT", "OUK", "OUOK"})
      category(c, order++);
  }

  struct Applicant {
    QString appno;
    QString category = "GM";
    QString hk = "No";
    QString quota = "GEN";
    QString splcat;
    QVariant splmarks = 0;
    QVariant priority = 99;
    QString univ = "U1";
    QString apprstatus = "Accepted";
  };
  void applicant(const Applicant& a) {
    QVariantMap v{{"fappno", a.appno},       {"fcategory_ver", a.category}, {"fhk_ver", a.hk},
                  {"fquota", a.quota},       {"fsplcat", a.splcat},         {"fsplcatmarks", a.splmarks},
                  {"fpriority", a.priority}, {"funiv", a.univ},             {"fapprstatus", a.apprstatus}};
    insert("entstudadm", v);
  }
  void rank(const QString& appno, const QString& course, const QVariant& r) {
    insert("entoptdeg", {{"fappno", appno}, {"fdegree", course}, {"frank", r}});
  }
  void option(const QString& appno, const QString& course, const QString& college, const QVariant& pref,
              const QString& cancel = {}) {
    QVariantMap v{{"fappno", appno}, {"fdegree", course}, {"fcollcode", college}, {"fpriority", pref}};
    if (!cancel.isEmpty()) v.insert("fcancel", cancel);
    insert("entoptions", v);
  }
  struct Seat {
    QString course = "MA";
    QString college = "C1";
    QString catcode = "GM";
    QString reserve = "NHK";
    QString quota = "GEN";
    int total = 1;
    int pending = -1;  // -1: the total; -2: null
    QString univ = "U1";
    QString deleted;
  };
  void seat(const Seat& s) {
    QVariantMap v{{"fdegree", s.course},  {"fcollcode", s.college}, {"fcatcode", s.catcode},
                  {"freserve", s.reserve}, {"fquota", s.quota},     {"funiv", s.univ},
                  {"ftotseats", s.total},  {"fallotseats", 0},
                  {"fpendseats", s.pending == -2   ? QVariant(QMetaType(QMetaType::Int))
                                 : s.pending == -1 ? QVariant(s.total)
                                                   : QVariant(s.pending)},
                  {"fcanseats", 0}};
    if (!s.deleted.isEmpty()) v.insert("fdeleted", s.deleted);
    insert("entseatmatrix", v);
  }

  // A merit-list row of the college-wise allotments.
  struct MeritRow {
    QString appno;
    QString course = "MA";
    QVariant rank = 1;
    QString category = "GM";
    QString hk = "No";
    QString spcat;
    QString univ = "U1";
    QString reject;
  };
  void merit(const MeritRow& m) {
    QVariantMap v{{"fappno", m.appno},       {"fdegree", m.course},  {"frank", m.rank},
                  {"fcategory", m.category}, {"fhk", m.hk},          {"fspcat", m.spcat},
                  {"funiv", m.univ},         {"fname", "Name " + m.appno}, {"fentmarks", 42.5},
                  {"frank1", 77},            {"fper", 61.25}};
    // The reject flag column is set only when a value is given; otherwise it is left out of the
    // insert.
    if (!m.reject.isEmpty()) v.insert("freject", m.reject);
    insert("entcandlist", v);
  }
  // A merit-list applicant who opted the colleges given, with a course row.
  void meritApplicant(const MeritRow& m, const QStringList& colleges, const QVariant& optRank = 1) {
    merit(m);
    rank(m.appno, m.course, optRank);
    // The colleges get preferences 1, 2, 3 and so on, in list order; {"C1","C2"} makes C1
    // preference 1.
    int pref = 1;
    for (const QString& c : colleges) option(m.appno, m.course, c, pref++);
  }

  // Rows as "a|b|c" texts joined by "; ", for readable comparisons.
  std::string rowsText(const QString& sql) const {
    QStringList out;
    for (const QStringList& r : db_->rows(sql)) out << r.join("|");
    return out.join("; ").toStdString();
  }

  template <class T>
  static T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    // The check is nonfatal, so a missing child returns null and the caller must not dereference
    // it blindly.
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  static QLineEdit* box(QWidget* w, int i) { return child<QLineEdit>(w, QStringLiteral("text(%1)").arg(i)); }
  // Replaces a box's text as the operator types it, then leaves the box.
  static void type(QWidget* w, int i, const QString& text) {
    QLineEdit* b = box(w, i);
    // Select-all plus Backspace clears the box, and then each character goes through the box's own
    // key handling, so characters the box rejects never appear.
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, text);
  }

  std::unique_ptr<TestDatabase> db_;
};

// The procedures of the seat-allotment window that no command runs, on the
// window of institution 026.
class AllotProcedureTest : public AllotTest {
 protected:
  using Procedure = void (pg_admission::AllotIterativeWindow::*)();
  void SetUp() override {
    AllotTest::SetUp();
    // If the base SetUp skipped the test there is no database, so the window must not be opened.
    if (IsSkipped()) return;
    showMain();
    // qobject_cast gives null when the window found is of another class, and the assert then stops
    // the test.
    window_ = qobject_cast<pg_admission::AllotIterativeWindow*>(openAllotment("026"));
    ASSERT_NE(window_, nullptr);
    categories();
  }
  // Fills the boxes and runs the procedure.
  void runProcedure(Procedure p, const QString& round, const QString& quota, const QString& type, bool resetAll,
                    const QString& first, const QString& last) {
    // The boxes are set with setText rather than typed, so no per-key or focus handling runs
    // before the procedure.
    box(window_, 3)->setText(type);
    box(window_, 2)->setText(round);
    box(window_, 4)->setText(quota);
    box(window_, 0)->setText(first);
    box(window_, 1)->setText(last);
    child<QCheckBox>(window_, "chk(0)")->setChecked(resetAll);
    // Clearing the dialog log here leaves only the dialogs that the procedure itself shows.
    dialogs::Dialogs::reset();
    (window_->*p)();
  }
  // An option of the applicant for a course at a college, of an option round.
  void option(const QString& appno, const QString& course, const QString& college, int pref,
              const QString& optRound) {
    // Declaring option here hides the base fixture's option overloads inside this class, so calls
    // resolve to this five-argument form with an option round.
    insert("entoptions", {{"fappno", appno},
                          {"fdegree", course},
                          {"fcollcode", college},
                          {"fpriority", pref},
                          {"fentoptround", optRound}});
  }

  pg_admission::AllotIterativeWindow* window_ = nullptr;
};

}  // namespace zemra::test
