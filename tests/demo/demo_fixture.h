#pragma once
// The demo institution as scripts/run makes it: a fresh institution database
// with the rows of db/demo and the web rows of the demo generator, the demo
// office folder from the same generator run, every feature's windows
// registered and the main window open, signed in as ADMIN. Each test runs one
// menu entry's main action on it, the way the operator does.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "lib/demo_gen.h"
#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

namespace zemra::test {

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Switches the signed-in institution to another code (the PG entries choose
  // their windows by it).
  void setInstitution(const QString& code);
  // Runs a menu entry and returns the window it opened (null: none).
  QWidget* open(const QString& entry, const QString& windowName);

  QString officeDir() const { return office_.path(); }
  QString programFolder() const { return db_->programFolder(); }
  // Points the installation's spreadsheet viewer at a script that records the
  // files it is given; returns the record file.
  QString useRecordingViewer();
  static QStringList viewed(const QString& record);

  template <class T>
  static T* get(QWidget* w, const QString& name) {
    T* c = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  static QLineEdit* box(QWidget* w, int i) { return get<QLineEdit>(w, QStringLiteral("text(%1)").arg(i)); }
  static QCheckBox* chk(QWidget* w, int i) { return get<QCheckBox>(w, QStringLiteral("chk(%1)").arg(i)); }
  // Replaces a box's text as the operator types it.
  static void type(QWidget* w, int i, const QString& text);
  static void click(QWidget* w, const QString& button = QStringLiteral("cmdupdate"));
  // The texts of the message boxes shown since the last reset.
  static QStringList messages();
  qlonglong count(const QString& sql) const { return db_->scalar(sql).toLongLong(); }

  std::unique_ptr<TestDatabase> db_;
  tools::DemoSummary demo_;
  shell::MainWindow* main_ = nullptr;

 private:
  QTemporaryDir office_;
};

}  // namespace zemra::test
