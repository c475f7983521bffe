/*
 * Starts the Qt application, names it ZEMRA and sets its icon, then registers the windows of the
 * shell and each feature area before the startup step runs.
 */
#include <QApplication>

#include "download/register_windows.h"
#include "export/register_windows.h"
#include "marks_control/register_windows.h"
#include "pg_admission/register_windows.h"
#include "registration/register_windows.h"
#include "transfers/register_windows.h"
#include "verification/register_windows.h"
#include "shell/artwork.h"
#include "shell/register_windows.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZEMRA"));
  QApplication::setWindowIcon(zemra::shell::programIcon());
  zemra::shell::registerWindows();
  zemra::exporting::registerWindows();
  zemra::download::registerWindows();
  zemra::registration::registerWindows();
  zemra::verification::registerWindows();
  zemra::marks_control::registerWindows();
  zemra::transfers::registerWindows();
  zemra::pg_admission::registerWindows();
  // A false result from startProgram exits with status 0 before the event loop starts, so a
  // declined startup is not reported as an error exit.
  if (!zemra::shell::startProgram()) return 0;
  return app.exec();
}
