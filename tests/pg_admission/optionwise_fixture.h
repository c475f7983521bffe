#pragma once
// An institution "048" database with the main window open and the PG list
// windows registered, for the tests of the option-wise and open-round
// college-wise lists; the spreadsheet viewer records the files it is given.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "support/plain_windows.h"
#include "support/viewer_record.h"
#include "support/xlsx_reader.h"

namespace zemra::test {

class PgListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    shell::session().profile.instCode = "048";
    shell::session().profile.instTitle = "Test University";
    shell::session().user.instAddress = "Campus Road";
    pg_admission::registerListWindows();
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    record_ = useRecordingViewer();
  }
  void TearDown() override {
    if (!db_) return;
    test::closeTheProgram();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  // Opens a window by its menu entry; null when the entry opens nothing.
  QWidget* open(const char* entry, const char* name) {
    main_->runCommand(QString::fromLatin1(entry));
    return shell::WindowRegistry::instance().window(QString::fromLatin1(name));
  }
  template <class T>
  T* get(QWidget* win, const QString& name) const {
    T* w = win->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* box(QWidget* win, int i) const { return get<QLineEdit>(win, QString("text(%1)").arg(i)); }
  QString caption(QWidget* win) const { return get<QGroupBox>(win, "Frame(0)")->title(); }
  // Clicks into a box, replaces its text by typing and leaves it with Tab.
  void typeInto(QWidget* win, int i, const QString& typed) {
    QLineEdit* b = box(win, i);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  // Types the range, sets the 371J box and presses Generate.
  void generate(QWidget* win, const QString& from, const QString& to, bool only371J = false) {
    typeInto(win, 0, from);
    typeInto(win, 1, to);
    get<QCheckBox>(win, "chk(0)")->setChecked(only371J);
    QTest::mouseClick(get<QPushButton>(win, "cmdupdate"), Qt::LeftButton);
  }

  QString useRecordingViewer() {
    return zemra::test::recordViewerCalls(db_->programFolder());
  }
  // The workbooks the viewer was given, in order.
  QStringList viewed() const {
    return zemra::test::viewerCalls(record_);
  }
  // The applicants of a 371J list's sheet as LibreOffice shows the workbook
  // (the lines whose first cell is a serial number), in order; each line's
  // "HK" cell must show "371(J)". A failed conversion fails the test.
  static QStringList shown371JApplicants(const QString& workbook, const QString& sheet) {
    QString why;
    const QList<QStringList> rows = libreOfficeSheet(workbook, sheet, why);
    EXPECT_FALSE(rows.isEmpty()) << why.toStdString();
    QStringList out;
    for (const QStringList& r : rows) {
      if (r.value(0).toInt() <= 0) continue;
      out << r.value(1);
      EXPECT_EQ(r.value(6), "371(J)") << r.value(1).toStdString();
    }
    return out;
  }
  static QStringList messages() {
    QStringList out;
    for (const auto& d : dialogs::Dialogs::shown())
      if (d.kind == "message") out << d.text;
    return out;
  }
  // Courses MA1 (order 1), MB2 (order 2) and deleted MC3; colleges C1
  // (order 2) and C2 (order 1). Applicants, all with merit rows in MA1:
  //   A1 rank 1, options C1, C2; A2 rank 2, options C1, C9 (unknown college);
  //   A3 rank 3 rejected; A4 unranked, option C1, 371(J).
  // MB2: B1 rank 1, option C2. MC3 (deleted): D1 option C1.
  void seedLists() {
    db_->exec(
        "insert into entdeg(fdegree, fdescpn, forder, fdeleted) values ('MA1','M.A. English Literature and Language',1,null),"
        " ('MB2','M.Com.',2,''), ('MC3','M.Sc.',0,'T'), ('MD4','M.Ed.',4,null);\n"
        "insert into entcoll(fcollcode, fcollname, forder) values ('C1','First College',2), ('C2','Second College',1);\n"
        "insert into entstudadm(fappno, fmobileno) values ('A1','9000000001'), ('A2','9000000002'),"
        " ('A3','9000000003'), ('A4','9000000001'), ('B1','9000000005');\n"
        "insert into entcandlist(fdegree, fappno, fregno, fname, fcategory, fspcat, fhk, funivstud, fqdegree,"
        " famo, fbmo, fcmo, fdmo, femo, ffmo, famm, fbmm, fcmm, fdmm, femm, ffmm,"
        " fmarksa, fmarksb, fmarksc, fmarksd, fmarkse, fmarksf,"
        " fmaxmarksa, fmaxmarksb, fmaxmarksc, fmaxmarksd, fmaxmarkse, fmaxmarksf,"
        " ftotsec, ftotmax, fototsec, fototmax, fper, foper, feffper, fentmarks, frank, freject) values"
        " ('MA1','A1','R1','Asha','GM','NSS, SP, ','Yes','N','BA', 60,61,62,63,64,65, 100,100,100,100,100,100,"
        "  0,0,0,0,0,0, 0,0,0,0,0,0, 375,600,1500,2400,62.5,62.5,60.01,40.01,1,null),"
        " ('MA1','A2','R2','Binu','SC','','yes','Y','BA', 50,51,430,53,54,55, 100,100,600,100,100,100,"
        "  70,71,0,0,320,75.5, 100,100,0,600,0,100, 400,600,1400,2400,66.67,58.33,null,71,2,''),"
        " ('MA1','A3','R3','Chitra','ST',null,null,'N','BA', 1,1,1,1,1,1, 1,1,1,1,1,1,"
        "  0,0,0,0,0,0, 0,0,0,0,0,0, 6,6,6,6,100,100,100,50,3,'T'),"
        " ('MA1','A4','R4','Dev','GM','KM, ','Yes','N','BA', 1,2,3,4,5,6, 10,10,10,10,10,10,"
        "  0,0,0,0,0,0, 0,0,0,0,0,0, 21,60,21,60,35,35,35,20,null,null),"
        " ('MB2','B1','R5','Esha','GM',null,'No','N','BCom', 1,1,1,1,1,1, 2,2,2,2,2,2,"
        "  0,0,0,0,0,0, 0,0,0,0,0,0, 6,12,6,12,50,50,50,50,1,null),"
        " ('MC3','D1','R6','Farid','GM',null,null,'N','BA', 1,1,1,1,1,1, 2,2,2,2,2,2,"
        "  0,0,0,0,0,0, 0,0,0,0,0,0, 6,12,6,12,50,50,50,50,1,null);\n"
        "insert into entoptions(fappno, fdegree, fcollcode) values ('A1','MA1','C1'), ('A1','MA1','C2'),"
        " ('A2','MA1','C1'), ('A2','MA1','C9'), ('A3','MA1','C1'), ('A4','MA1','C1'), ('B1','MB2','C2'),"
        " ('D1','MC3','C1'), ('A1','MB2','C1')");
  }

  std::unique_ptr<TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
  QString record_;
};

}  // namespace zemra::test
