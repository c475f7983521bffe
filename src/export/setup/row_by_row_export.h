#pragma once
// The older internal-assessment set-up export (Export_Data): the five IA
// set-up files of the chosen folder itself, one row at a time. Each row is
// looked up on the web and inserted when absent; colleges, degrees and
// subjects that are present are updated, students and mark slots are left as
// they are. The degree code the web uses for the folder comes from `altdeg`
// (by the folder's name). The export window carries it, but no command of the
// program starts it.
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "export/app_export_context.h"
#include "platform/dbase/unreadable_values.h"

namespace zemra::dbase {
class Cursor;
class Folder;
}

namespace zemra::exporting {

struct RowByRowInputs {
  QString folder;          // Dir1.Path: its name selects the alternate degree code
  QString filesPath;       // File1.Path: where the listed files are
  QStringList files;       // File1's entries, in the list's order
  QSet<int> ticked;        // the chk(i) boxes ticked (chk(0) to chk(4) are read)
};

enum class RowByRowEnd {
  NoFiles,       // "No Web files found"
  Finished,      // "Exported Successfully"
  MissingFile,   // "Error in file path"
  Failed,        // the error handler ended the run
  ProgramEnded,  // the shared connection could not be opened
};

class RowByRowSetupExport {
 public:
  RowByRowSetupExport(RowByRowInputs inputs, shell::ProgressSink& progress);
  ~RowByRowSetupExport();

  RowByRowEnd run();
  // The alternate degree code the run used (empty: the office's own codes).
  const QString& alternateDegree() const { return altDegree_; }

  // The internal code of a new college's login: the character code of the
  // college code's first character followed by its last three characters
  // ("A123" gives "65123").
  static QString internalCode(const QString& collegeCode);

 private:
  void runFiles();
  void handleRow(const QString& table, const dbase::Cursor& c, qint64 remaining);
  void college(const dbase::Cursor& c);
  void degree(const dbase::Cursor& c);
  void subject(const dbase::Cursor& c);
  void student(const dbase::Cursor& c);
  void markSlot(const dbase::Cursor& c, qint64 remaining);
  QString degreeOf(const QString& own) const { return altDegree_.isEmpty() ? own : altDegree_; }

  RowByRowInputs in_;
  shell::ProgressSink& progress_;
  QString altDegree_;
  QString caption_;
  std::unique_ptr<dbase::Folder> dbfs_;
  dbase::UnreadableLog unreadable_;  // of the files already read
  RowByRowEnd end_ = RowByRowEnd::Finished;
};

}  // namespace zemra::exporting
