#pragma once
// Fixture of the registration-number, student-identifier and main-system
// tests: a fresh institution database with its control row, a signed-in
// administrator, the main window, and helpers that add admissions, blocks of
// serials and the rows they are moved into.
#include <QLineEdit>
#include <QString>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "support/mariadb_fixture.h"

// Readable failures for the texts and rows the tests compare.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join("|").toStdString() << ']';
}
QT_END_NAMESPACE

namespace zemra::test {

// An admission entry of the portal as a test needs it; every other column
// stays null.
struct Admission {
  QString degree = "BA";
  QString college = "C001";
  QString slno;
  QString appno;
  QString name;
  QString examno = "A";
  QString combcode;
  QString admtype;
  QString lang;
  QString lateral;     // flateral_entry
  QString appstatus = "verified";
  QString apprstatus = "approved";
  QString deleted;
  QString aregno;
  QString studid;
  QString contactNo;
};

class RegistrationNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs in again as another institution or user type.
  void signIn(const QString& instCode, const QString& userType = "admin");
  // Opens a window by its main-window menu entry ("N51" ...) and returns it.
  QWidget* open(const QString& menuEntry, const QString& windowName);

  void addAdmission(const Admission& a);
  // A block of serials of exam letter "A" (fregno left to its default when
  // `issued` is negative).
  void addBlock(const QString& degree, const QString& college, const QString& prefix, int first,
                int last, int issued = -1, const QString& admtype = {}, const QString& locked = {},
                const QString& lateralPrefix = {});
  void addCollege(const QString& code, const QString& name, const QString& town);
  // Inserts a row with bound values.
  void insert(const QString& table, const QVariantMap& values);
  // "faregno" of the admission with that application number (<null> for null).
  QString aregno(const QString& appno);

  template <class T>
  static T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  static QLineEdit* box(QWidget* w, int i) {
    return child<QLineEdit>(w, QStringLiteral("text(%1)").arg(i));
  }
  // Replaces a box's text as the operator types it.
  static void type(QWidget* w, int i, const QString& text);

  std::unique_ptr<TestDatabase> db_;
};

}  // namespace zemra::test
