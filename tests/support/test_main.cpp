// Test entry point: one QApplication (offscreen) for every test program, so
// windows can be created and driven by object name.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  zemra::dialogs::Dialogs::useScripted();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
