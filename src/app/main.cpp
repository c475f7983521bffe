#include <QApplication>

#include "export/register_windows.h"
#include "shell/artwork.h"
#include "shell/register_windows.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZEMRA"));
  QApplication::setWindowIcon(zemra::shell::programIcon());
  zemra::shell::registerWindows();
  zemra::exporting::registerWindows();
  if (!zemra::shell::startProgram()) return 0;
  return app.exec();
}
