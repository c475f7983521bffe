#pragma once
// The marks set-up export: "I.A. Marks" (.IA files) and "Practical Marks"
// (.PR files) of one folder (Export_Data_Quick_Single_Folder) or of every
// subfolder of it (Export_Data_Quick). Each set-up file is copied into the
// program's DBFS folder, read, written to its staging file and loaded before
// the next one is touched, in the order of the file list:
//
//   IACOLL/PRCOLL  -> college           (setup_colleges.h)
//   IADEG/PRDEG    -> degree            (setup_degrees.h)
//   IAMARKS        -> marks             (setup_mark_slots.h)
//   PRMARKS        -> marks_pr, twice   (setup_mark_slots.h)
//   IASTUD/PRSTUD  -> student           (setup_students.h)
//   IASUB/PRSUB    -> subject           (setup_subjects.h)
//   PRVV           -> practical_master  (setup_practical_pairs.h)
//
// Before anything of a folder is loaded, a folder whose marks file belongs to
// another examination than the web's mark slots of one of its degrees is
// refused. The first error ends the run through one handler; nothing is
// undone (each file's statements are complete in themselves).
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "export/app_export_context.h"
#include "platform/dbase/unreadable_values.h"

namespace zemra::dbase {
class Folder;
}

namespace zemra::exporting {

struct SetupExportInputs {
  QString type;       // CMB(0): "I.A. Marks" or "Practical Marks"
  QString folder;     // Dir1.Path
  QString altDegree;  // text(3) as typed; the run trims it
  QSet<int> ticked;   // the chk(i) boxes ticked
  // Points the window's file list at a folder and returns its entries in the
  // list's order (sorted by name); `reread` makes it read the folder anew.
  // When not given, the folder's entries with the type's extension are listed.
  std::function<QStringList(const QString& folder, bool reread)> listFiles;
};

enum class SetupVariant { FolderWalk, SingleFolder };

enum class SetupExportEnd {
  Refused,       // an export type without set-up files; nothing done
  Finished,      // "Exported Successfully"
  PreviousExam,  // the previous-exam guard refused a folder
  MissingFile,   // "Error in file path"
  Failed,        // the error handler ended the run
  ProgramEnded,  // the shared connection could not be opened
};

class SetupExportRun {
 public:
  SetupExportRun(SetupExportInputs inputs, SetupVariant variant, shell::ProgressSink& progress);
  ~SetupExportRun();

  // Runs the export; shows its own messages.
  SetupExportEnd run();

  // The guard's message for a set-up degree and the web's other examination.
  static QString previousExamMessage(const QString& degree, const QString& year, const QString& examType);

 private:
  void runFolders();
  // Exports the set-up files of one folder; false when the run ends there.
  bool exportFolder(const QString& dir, const QStringList& entries);
  bool previousExamGuard(const QString& dir, const QStringList& entries);
  void exportPass(const QString& name, int pass);
  QString dbfsPath(const QString& fileName) const;
  void copyToDbfs(const QString& source, const QString& target) const;
  dbase::Folder& openDbfs();
  // Lets the DBFS connection go, keeping what it read as empty for the run's end.
  void releaseDbfs();
  QStringList listFiles(const QString& dir, bool reread) const;

  SetupExportInputs in_;
  SetupVariant variant_;
  shell::ProgressSink& progress_;
  QString ext_;        // "IA" or "PR"
  QString altDegree_;  // trimmed
  QString instCode_;
  QString prefix_;     // folder walk: the subfolder's name and " - "
  std::unique_ptr<dbase::Folder> dbfs_;
  dbase::UnreadableLog unreadable_;
  SetupExportEnd end_ = SetupExportEnd::Finished;
};

}  // namespace zemra::exporting
