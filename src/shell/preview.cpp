#include "shell/preview.h"

#include <QTimer>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/preview_window.h"

namespace zemra::shell {
namespace {

QString g_reportFilePath;

}  // namespace

QString reportFilePath() { return g_reportFilePath; }

void showPreview(const QString& path) {
  if (PreviewWindow* open = PreviewWindow::current()) open->done(QDialog::Rejected);
  g_reportFilePath = path;
  auto* window = new PreviewWindow(MainWindow::instance());
  window->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(window, &QDialog::finished, [] { g_reportFilePath.clear(); });
  if (dialogs::Dialogs::scripted()) {
    window->setModal(true);
    window->show();
    window->activate();
    return;
  }
  // The report is read once the window is on the screen, so a message about
  // an unreadable file stands over the window.
  QTimer::singleShot(0, window, &PreviewWindow::activate);
  window->exec();
}

}  // namespace zemra::shell
