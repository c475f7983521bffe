// "Verification - 1" and "Verification - 2" opened from the menu on a
// 1280-pixel screen, narrower than their layouts' full size: each fits the
// main window's inner area, its right-hand controls included.
#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "verification/register_windows.h"

using namespace zemra;

namespace {

TEST(VerificationWindowsFit, EachFitsTheMainWindowsAreaWithAllItsControls) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession();
  dialogs::Dialogs::reset();
  verification::registerWindows();
  shell::MainWindow* main = shell::MainWindow::showMain();
  // The main window as it fills a 1280 x 1024 screen.
  main->setGeometry(0, 0, 1280, 1024);
  const struct {
    const char* entry;
    const char* window;
  } cases[] = {{"N21", "FRMVERIFY"}, {"N22", "FRMVERIFY2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    main->runCommand(c.entry);
    QWidget* w = shell::WindowRegistry::instance().window(c.window);
    ASSERT_NE(w, nullptr);
    QWidget* area = main->mdiArea()->viewport();
    ASSERT_GT(w->sizeHint().width(), area->width()) << "the screen is meant to be narrower than the full layout";
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(area->rect().contains(sub->geometry()))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height() << " in "
        << area->width() << "x" << area->height();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(w)) continue;
      const QRect on(b->mapTo(area, QPoint(0, 0)), b->size());
      EXPECT_TRUE(area->rect().contains(on)) << b->objectName().toStdString();
    }
    EXPECT_EQ(w->minimumSize(), w->maximumSize());  // still a fixed border
  }
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
  dialogs::Dialogs::reset();
}

}  // namespace
