#pragma once
// What the marks set-up export needs of each web table it fills: the row
// writer (the staging line a set-up row yields and the caption it shows, or
// nothing when the row is passed over), the staging file and its column list,
// and the table's own statements between the closing of the staging file and
// the common load (the pre-load step). The run (setup_export_run.h) owns
// everything around them: copying the set-up file, the passes, the progress,
// the common load and the repeater clean-up after it.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/pipe_file.h"

namespace zemra::dbase {
class Cursor;
}

namespace zemra::exporting {

// How the run calls a table's pieces; fixed for one pass.
struct SetupPass {
  QString fileName;     // the set-up table: "IACOLL", "PRMARKS", ...
  int pass = 1;         // PRMARKS is read twice: 2 is the viva-voce pass
  QString altDegree;    // the "Alt Degree" box, trimmed; replaces every row's degree when not empty
  QString instCode;     // InstCode of the session
  bool folderWalk = false;  // Export_Data_Quick (true) or Export_Data_Quick_Single_Folder
  QSqlDatabase web;     // the shared connection
  QString stagingPath;  // the staging file of this pass, once written

  // The degree written for a row whose own code is `own`.
  QString degreeOf(const QString& own) const { return altDegree.isEmpty() ? own : altDegree; }
};

// One staging line and the caption shown while it is written.
struct SetupLine {
  QStringList fields;
  QString caption;  // without the folder walk's subfolder prefix
  // The caption ends in the number of rows after the current one (the run
  // appends it: only the run knows the row's place).
  bool showsRemaining = false;
};

struct SetupTable {
  QString stagingFile;   // "COLLEGEEXP.csv"
  QString webTable;      // "college"
  QString columns;       // the column list of the loads
  shell::Backquoted backquoted = shell::Backquoted::none();
  // The line for the cursor's current row; nothing when the row is passed over.
  std::function<std::optional<SetupLine>(const dbase::Cursor&, const SetupPass&)> writeRow;
  // Statements before the common load; empty for a table loaded straight.
  std::function<void(const SetupPass&)> preLoad;
};

// A row's value as the staging files write it: its untrimmed text, a Null as
// the empty text, numbers in their plain form. A missing column is the
// office provider's error.
QString setupText(const dbase::Cursor& c, const char* column);
// A name field whose "'" are replaced before it is written: a Null cannot be
// converted and stops the run ("Invalid use of Null").
QString setupNameText(const dbase::Cursor& c, const char* column);
// Empty, only blanks, or Null.
bool setupBlank(const dbase::Cursor& c, const char* column);

// The set-up name of a file list entry ("iacoll.ia" with extension "IA" gives
// "IACOLL"): the entry without its extension, matched against the known names
// regardless of letter case as the file list matches its pattern, and given
// in the letter case of the list. Empty for any other file.
QString setupFileName(const QString& entry, const QString& ext, const QStringList& known);

}  // namespace zemra::exporting
