/*
 * Reads the export window's controls by object name into the inputs of the two marks set-up
 * exports, then runs them. setupInputsOf takes the type combo's text, Dir1's path, the alternate
 * degree box and the indices of the ticked chk(i) boxes, and gives the run a callback that points
 * File1 at a folder and lists its files. rowByRowInputsOf instead keeps File1's path and files as
 * they stand. A control that is absent leaves its field at its default.
 */
#include "export/setup/setup_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "shell/folder_lists.h"

namespace zemra::exporting {

namespace {

// Only boxes named "chk(<number>)" count: "chk(12)" gives mid(4, 7 - 5) = "12", so index 12, and a
// name whose middle is not a number is skipped.
QSet<int> tickedBoxes(QWidget& window) {
  QSet<int> ticked;
  for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
    const QString name = box->objectName();
    if (!name.startsWith(QLatin1String("chk(")) || !name.endsWith(QLatin1Char(')'))) continue;
    bool ok = false;
    const int index = name.mid(4, name.size() - 5).toInt(&ok);
    if (ok && box->isChecked()) ticked.insert(index);
  }
  return ticked;
}

QString folderOf(QWidget& window) {
  auto* dir = window.findChild<shell::FolderList*>(QStringLiteral("Dir1"));
  return dir ? dir->path() : QString();
}

}  // namespace

SetupExportInputs setupInputsOf(QWidget& window) {
  SetupExportInputs in;
  if (auto* type = window.findChild<QComboBox*>(QStringLiteral("CMB(0)"))) in.type = type->currentText();
  in.folder = folderOf(window);
  if (auto* alt = window.findChild<QLineEdit*>(QStringLiteral("text(3)"))) in.altDegree = alt->text();
  in.ticked = tickedBoxes(window);
  // The run points the window's file list at each folder it reads, so that
  // the list shows the folder being exported.
  QPointer<shell::FileList> files = window.findChild<shell::FileList*>(QStringLiteral("File1"));
  // The QPointer turns a list destroyed before the run calls back into an empty result. The list
  // is pointed at the folder only when a reread is asked for or its path differs.
  in.listFiles = [files](const QString& folder, bool reread) {
    if (!files) return QStringList();
    if (reread || files->path() != folder) files->setPath(folder);
    return files->files();
  };
  return in;
}

RowByRowInputs rowByRowInputsOf(QWidget& window) {
  RowByRowInputs in;
  in.folder = folderOf(window);
  // Without a File1 control, filesPath and files stay empty.
  if (auto* files = window.findChild<shell::FileList*>(QStringLiteral("File1"))) {
    in.filesPath = files->path();
    in.files = files->files();
  }
  in.ticked = tickedBoxes(window);
  return in;
}

SetupExportEnd exportMarksSetup(QWidget& window, shell::ProgressSink& progress, SetupVariant variant) {
  SetupExportRun run(setupInputsOf(window), variant, progress);
  return run.run();
}

RowByRowEnd exportMarksSetupRowByRow(QWidget& window, shell::ProgressSink& progress) {
  RowByRowSetupExport run(rowByRowInputsOf(window), progress);
  return run.run();
}

}  // namespace zemra::exporting
