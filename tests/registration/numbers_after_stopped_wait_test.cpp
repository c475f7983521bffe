// The range-numbering and update-to-main-system windows opened after the
// operator stopped a wait for a stalled server: the connection the wait left
// dead (though still counted as open) is opened again, and each window reads
// the control row as it loads instead of answering "Server has gone away".
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/window_registry.h"
#include "support/gui_poller.h"
#include "support/mariadb_fixture.h"
#include "support/other_server.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

TEST(NumberWindowsAfterAStoppedWait, EachReadsTheControlRowOnANewConnection) {
  test::OtherServer server(test::OtherServer::Stallable);
  if (!server.given() || server.pid() <= 0) GTEST_SKIP() << "no server to stop (run the tests with scripts/test)";
  test::TestDatabase db;
  db.execFile("db/demo/010_users.sql");
  db.signInSession("999", "ADMIN", "admin");
  shell::session().profile.instCode = "001";
  registration::registerWindows();
  shell::MainWindow* main = shell::MainWindow::showMain();
  const struct {
    const char* entry;
    const char* window;
  } cases[] = {{"N52", "FRMREGGEN"}, {"N54", "FRMUPDMAINSYS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    {
      test::StoppedServer stopped(server.pid());
      test::GuiPoller clicker(200, test::stopVisibleWait);
      EXPECT_THROW(shell::runSql(shell::mainConnection(), "select count(*) from control"), shell::SqlFailure);
    }
    Dialogs::reset();
    main->runCommand(c.entry);
    QWidget* w = shell::WindowRegistry::instance().window(c.window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join(" / ").toStdString();
    if (auto* next = w->findChild<QLineEdit*>("text(4)"); next && QString(c.window) == "FRMREGGEN")
      EXPECT_FALSE(next->text().isEmpty());  // the next number after the control row's counter
    w->close();
  }
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
  Dialogs::reset();
}

}  // namespace
