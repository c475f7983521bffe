#pragma once
// A signed-in institution database with the main window open and the
// candidate-list window's tables filled with a small hand-worked course:
// MSCPH (B.Sc. with physics as the cognate subject) and its applicants,
// MSCCH without eligibility rows and the deleted MSCZZ.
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
#include <ostream>

#include "pg_admission/merit_list_window.h"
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

// Readable failures for the texts and rows the tests compare.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace zemra::test {

// Applicants of MSCPH (hand-worked merit, institution "048"):
//  A1 other university, physics 450/600, one attempt, entrance 68:
//     fper 75.00, feffper 72.00, final 70.00; overall 600/900, 66.67.
//  A2 other university, physics 432/600, no attempt, entrance 68:
//     fper 72.00, final 70.00 (after A1 on the cognate percentage).
//  A3 own student: valuation A 60/100, B 60/100, C none, D 50/100,
//     E 70/100, F 0/100; entered C 80/100 and F 55/100 fill in:
//     375/600, fper 62.50, entrance 68.5, final 65.50; fper3 35, fper2 50,
//     fper1 60; overall from all valuation marks 240/500, 48.00.
//  A7 other university, physics 455.6/600 (stored 456), three attempts, no
//     entrance marks: fper 76.00, feffper 67.00, final 33.50; its overall
//     row lacks semester F, so the overall totals are empty and foper 0.
//  A4 not paid, A5 absent, A6 without physics marks: not listed.
inline const char* kMeritData =
    "insert into entdeg(fdegree, fdescpn, forder, fdeleted) values"
    " ('MSCPH','Master of Science in Physics and Applied Electronics',1,null),"
    " ('MSCCH','Master of Science in Chemistry',2,''), ('MSCZZ','Old Course',0,'T');\n"
    "insert into enteligdeg(fdegree, fprevdeg, fsubcode, fnewsub, fdeleted) values"
    " ('MSCPH','BSC','PHY','PHY',null), ('MSCPH','BCA','PHY','PHY','T');\n"
    "insert into entstudadm(fappno, fname, fregno, fpaystatus, fqdegree, fqregno, funivstud, funiv, fcategory, fhk,"
    " fmobileno, fnss, fsports) values"
    " ('A1','Asha','S1','success','BSC','Q1','N','','GM','Yes','9001','Yes','Yes'),"
    " ('A2','Binu','S2','success','BSC','Q2','N','','2A','yes','9002',null,null),"
    " ('A3','Chitra','S3','success','BSC','U3','Y','','SC',null,'9003',null,null),"
    " ('A4','Dev','S4','pending','BSC','Q4','N','','GM',null,'9004',null,null),"
    " ('A5','Esha','S5','success','BSC','Q5','N','','GM',null,'9005',null,null),"
    " ('A6','Farah','S6','success','BSC','Q6','N','','GM',null,'9006',null,null),"
    " ('A7','Gita','S7','success','BSC','Q7','N','','ST',null,'9007',null,null);\n"
    "insert into entoptdeg(fappno, fdegree, fregno, fentmarks, fpresent, frank) values"
    " ('A1','MSCPH','R1',68,'P',9), ('A2','MSCPH','R2',68,'P',9), ('A3','MSCPH','R3',68.5,'P',null),"
    " ('A4','MSCPH','R4',90,'P',null), ('A5','MSCPH','R5',90,'A',5), ('A6','MSCPH','R6',90,'P',null),"
    " ('A7','MSCPH','R7',null,'P',null), ('A1','MSCCH','R1',50,'P',4), ('A2','MSCZZ','R2',50,'P',6);\n"
    "insert into entprevmarks(fappno, fdegree, fsubcode, fcombcode, famo, fbmo, fcmo, fdmo, femo, ffmo,"
    " famm, fbmm, fcmm, fdmm, femm, ffmm) values"
    " ('A1','BSC','PHY','PCM',75,75,75,75,75,75,100,100,100,100,100,100),"
    " ('A1','BSC','ATOT','TOT',100,100,100,100,100,100,150,150,150,150,150,150),"
    " ('A2','BSC','PHY','PCM',72,72,72,72,72,72,100,100,100,100,100,100),"
    " ('A3','BSC','PHY','PCM',10,10,80,10,10,55,100,100,100,100,100,100),"
    " ('A4','BSC','PHY','PCM',90,90,90,90,90,90,100,100,100,100,100,100),"
    " ('A5','BSC','PHY','PCM',90,90,90,90,90,90,100,100,100,100,100,100),"
    " ('A6','BSC','CHE','PCM',90,90,90,90,90,90,100,100,100,100,100,100),"
    " ('A7','BSC','PHY','PCM',455.6,0,0,0,0,0,600,0,0,0,0,0),"
    " ('A7','BSC','ATOT','TOT',100,100,100,100,100,null,150,150,150,150,150,150);\n"
    "insert into entattempt(fdegree, fregno, fnoatta, fnoattb, fnoattc, fnoattd, fnoatte, fnoattf) values"
    " ('BSC3','Q1',1,0,0,0,0,null), ('B3SC2','Q7',1,1,1,0,0,0);\n"
    "insert into entvalmarks(fdegree, fregno, fexamno, fnewsub, fsubtype, fmarks, fmaxmarks) values"
    " ('BSC3','U3','A','PHY','O',60,100), ('BSC3','U3','B','PHY','O',60,100), ('BSC2','U3','D','PHY','O',50,100),"
    " ('BSC3','U3','E','PHY','O',70,100), ('BSC3','U3','F','PHY','O',null,100)";

class MeritDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    shell::session().profile.instCode = "048";
    shell::session().profile.instTitle = "Test University";
    shell::session().user.instAddress = "Campus Road";
    pg_admission::registerMeritWindows();
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    record_ = useRecordingViewer();
    db_->exec(kMeritData);
  }
  void TearDown() override {
    if (!db_) return;
    test::closeTheProgram();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  pg_admission::merit::MeritListWindow* window() {
    return qobject_cast<pg_admission::merit::MeritListWindow*>(shell::WindowRegistry::instance().show("PGCANDLIST"));
  }
  template <class T>
  T* get(QWidget* win, const QString& name) const {
    T* w = win->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* box(QWidget* win, int i) const { return get<QLineEdit>(win, QString("text(%1)").arg(i)); }
  void typeInto(QWidget* win, int i, const QString& typed) {
    QLineEdit* b = box(win, i);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  // Sets the boxes and ticks, then presses "&Generate".
  void generate(QWidget* win, const QString& from, const QString& to, const QString& univ, bool rank = false,
                bool open = false, bool open2 = false) {
    box(win, 2)->setText(univ);
    box(win, 0)->setText(from);
    box(win, 1)->setText(to);
    get<QCheckBox>(win, "chk(1)")->setChecked(rank);
    get<QCheckBox>(win, "chk(2)")->setChecked(open);
    get<QCheckBox>(win, "chk(3)")->setChecked(open2);
    QTest::mouseClick(get<QPushButton>(win, "cmdupdate"), Qt::LeftButton);
  }
  QString useRecordingViewer() {
    return zemra::test::recordViewerCalls(db_->programFolder());
  }
  QStringList viewed() const {
    return zemra::test::viewerCalls(record_);
  }
  static QStringList messages() {
    QStringList out;
    for (const auto& d : dialogs::Dialogs::shown())
      if (d.kind == "message") out << d.text;
    return out;
  }
  // Ranks of a course's rows as "appno=rank" in application order.
  QStringList ranks(const QString& table, const QString& course) const {
    QStringList out;
    for (const QStringList& r :
         db_->rows(QString("select fappno, frank from %1 where fdegree = '%2' order by fappno").arg(table, course)))
      out << r[0] + "=" + r[1];
    return out;
  }

  std::unique_ptr<TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
  QString record_;
};

}  // namespace zemra::test
