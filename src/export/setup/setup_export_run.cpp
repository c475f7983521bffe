/*
 * Runs the marks set-up export for one folder or for each subfolder of a chosen folder. run picks
 * the extension from the type. runFolders lists each folder's files, opens the shared connection
 * and calls exportFolder. exportFolder copies each ticked set-up file into DBFS, runs
 * previousExamGuard once and hands the file to exportPass. exportPass reads the copy through a
 * dbase::Folder, writes a staging file with the SetupTable from tableFor, runs that table's
 * pre-load merge and loads it. The folder in dbfs_ is opened afresh for each pass and let go by
 * releaseDbfs, which files its unreadable values under prefix_ for the report at the end.
 */
#include "export/setup/setup_export_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/setup/setup_colleges.h"
#include "export/setup/setup_degrees.h"
#include "export/setup/setup_mark_slots.h"
#include "export/setup/setup_practical_pairs.h"
#include "export/setup/setup_students.h"
#include "export/setup/setup_subjects.h"
#include "export/office_keys.h"
#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/folder_lists.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/unreadable_note.h"

namespace zemra::exporting {

using dialogs::Dialogs;

namespace {

// The set-up files of each type and the box that steers each.
struct SetupFile {
  const char* name;
  int box;
};
// Box numbers index the window's chk boxes, and in_.ticked holds the ticked ones, so a file is
// exported only when its box is in that set.
const SetupFile kIaFiles[] = {
    {"IACOLL", 0}, {"IADEG", 1}, {"IASUB", 2}, {"IASTUD", 3}, {"IAMARKS", 4}};
const SetupFile kPrFiles[] = {{"PRCOLL", 17}, {"PRDEG", 18}, {"PRSUB", 19},
                              {"PRSTUD", 20}, {"PRVV", 21},  {"PRMARKS", 22}};

// Names come in list order; any type other than "IA" gets the practical list.
QStringList knownNames(const QString& ext) {
  QStringList names;
  const auto add = [&names](const auto& files) {
    for (const SetupFile& f : files) names << QString::fromLatin1(f.name);
  };
  if (ext == QLatin1String("IA"))
    add(kIaFiles);
  else
    add(kPrFiles);
  return names;
}

// The box of a set-up file of the type, or -1 for any other name.
int boxOf(const QString& ext, const QString& name) {
  const auto find = [&name](const auto& files) {
    for (const SetupFile& f : files)
      if (name == QLatin1String(f.name)) return f.box;
    return -1;
  };
  // Only the list of the type is searched, so ("PR", "PRVV") gives 21 while ("IA", "PRVV") gives
  // -1.
  return ext == QLatin1String("IA") ? find(kIaFiles) : find(kPrFiles);
}

// The table is chosen by suffix first, so IASUB and PRSUB both give the subject table. Among the
// known names, only PRVV fails every test and falls through to the practical pairs.
SetupTable tableFor(const QString& name, const QString& instCode) {
  if (name.endsWith(QLatin1String("COLL"))) return collegeSetup();
  if (name.endsWith(QLatin1String("DEG"))) return degreeSetup();
  if (name.endsWith(QLatin1String("SUB"))) return subjectSetup();
  if (name.endsWith(QLatin1String("STUD"))) return studentSetup();
  if (name == QLatin1String("IAMARKS")) return iaMarkSlotSetup(instCode);
  if (name == QLatin1String("PRMARKS")) return practicalMarkSlotSetup(instCode);
  return practicalPairSetup();
}

// This is the number of rows between calls to yieldToWindow in exportPass. Since k counts from 1,
// the window gets a turn after rows 4999, 9999 and so on.
constexpr int kYieldEveryRows = 5000;

}  // namespace

SetupExportRun::SetupExportRun(SetupExportInputs inputs, SetupVariant variant, shell::ProgressSink& progress)
    : in_(std::move(inputs)), variant_(variant), progress_(progress) {}

SetupExportRun::~SetupExportRun() = default;

QString SetupExportRun::previousExamMessage(const QString& degree, const QString& year, const QString& examType) {
  return QStringLiteral(
             "Previous exam details exist for this degree!!. Delete the previous data before uploading.\r\n"
             "Old details:\r\n") +
         degree + QLatin1Char('-') + year + QLatin1Char('-') + examType;
}

// Only the two set-up types go on. Any exception thrown from the folders ends in one of the
// handlers below: each drops the open DBFS folder without logging its unreadable values, shows the
// message and reports Failed.
SetupExportEnd SetupExportRun::run() {
  if (in_.type == QLatin1String("I.A. Marks"))
    ext_ = QStringLiteral("IA");
  else if (in_.type == QLatin1String("Practical Marks"))
    ext_ = QStringLiteral("PR");
  else {
    // "Theory Marks" reaches this run too, but it has no set-up files.
    Dialogs::warning(QStringLiteral("There are no set-up files to export for ") + in_.type +
                     QStringLiteral(". Choose I.A. Marks or Practical Marks."));
    return SetupExportEnd::Refused;
  }
  altDegree_ = in_.altDegree.trimmed();
  instCode_ = shell::session().profile.instCode;
  // end_ is reset before the folders run; runFolders overwrites it when a folder stops early.
  end_ = SetupExportEnd::Finished;
  progress_.setBusy(true);
  try {
    // The DBFS folder must exist before anything is copied into it.
    QDir().mkpath(shell::session().programPath(QStringLiteral("DBFS")));
    runFolders();
  } catch (const shell::SqlFailure& e) {
    dbfs_.reset();
    Dialogs::warning(e.description());
    end_ = SetupExportEnd::Failed;
  } catch (const dbase::Error& e) {
    dbfs_.reset();
    Dialogs::warning(e.message());
    end_ = SetupExportEnd::Failed;
  } catch (const shell::RunError& e) {
    dbfs_.reset();
    Dialogs::warning(e.message());
    end_ = SetupExportEnd::Failed;
  } catch (const std::exception& e) {
    dbfs_.reset();
    Dialogs::warning(QString::fromUtf8(e.what()));
    end_ = SetupExportEnd::Failed;
  }
  progress_.setBusy(false);
  return end_;
}

// Each folder is listed before its connection is opened. The connection is closed and the success
// message shown only after every folder went through. An early return leaves end_ as exportFolder
// or the failed connect set it.
void SetupExportRun::runFolders() {
  if (variant_ == SetupVariant::FolderWalk) {
    // Immediate subfolders only, by name; files of the chosen folder itself
    // are not read.
    const QStringList subs =
        QDir(in_.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Nothing to walk: the set-up files of the folder itself are exported
    // only with "&Folderwise" ticked, and this run has exported nothing.
    if (subs.isEmpty())
      throw shell::RunError(QStringLiteral("The folder ") + QDir::toNativeSeparators(in_.folder) +
                            QStringLiteral(" has no subfolders: nothing was exported. To export the files of "
                                           "the folder itself, tick \"Folderwise\"."));
    for (const QString& sub : subs) {
      progress_.setProgressVisible(false);
      const QString dir = QDir(in_.folder).filePath(sub);
      // Listed with reread set, so the file list reads each subfolder anew.
      const QStringList entries = listFiles(dir, true);
      releaseDbfs();  // counted under the subfolder that was read
      // prefix_ leads every caption of this subfolder's passes and the names of its unreadable
      // values.
      prefix_ = sub + QStringLiteral(" - ");
      progress_.setCaption(prefix_ + QStringLiteral("Connecting to database..."));
      if (!shell::openConnection()) {
        end_ = SetupExportEnd::ProgramEnded;
        return;
      }
      if (!exportFolder(dir, entries)) return;
    }
  } else {
    progress_.setProgressVisible(false);
    const QStringList entries = listFiles(in_.folder, false);
    if (!shell::openConnection()) {
      end_ = SetupExportEnd::ProgramEnded;
      return;
    }
    if (!exportFolder(in_.folder, entries)) return;
  }
  shell::closeConnection();
  Dialogs::message(QStringLiteral("Exported Successfully"), {}, dialogs::Icon::Information);
  // exportPass normally lets its folder go itself; this catches one left open by a pass that found
  // no rows.
  releaseDbfs();
  shell::showUnreadableValues(unreadable_.values());
  progress_.setCaption(QStringLiteral("Export Utility . . ."));
  end_ = SetupExportEnd::Finished;
}

// A given in_.listFiles wins. Otherwise files are matched against "*.IA" or "*.PR" in name order,
// and reread has no effect.
QStringList SetupExportRun::listFiles(const QString& dir, bool reread) const {
  if (in_.listFiles) return in_.listFiles(dir, reread);
  QStringList out;
  const QString pattern = QStringLiteral("*.") + ext_;
  for (const QString& n : QDir(dir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (shell::FileList::matches(n, pattern)) out << n;
  return out;
}

QString SetupExportRun::dbfsPath(const QString& fileName) const {
  return shell::session().programPath(QStringLiteral("DBFS/") + fileName);
}

// QFile::copy does not overwrite, so a target left by an earlier pass is removed first. A failed
// removal, a missing source or a failed copy each throw a RunError.
void SetupExportRun::copyToDbfs(const QString& source, const QString& target) const {
  if (QFile::exists(target) && !QFile::remove(target))
    throw shell::RunError(QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(target));
  if (!QFileInfo(source).isFile()) throw shell::RunError(QStringLiteral("File not found"));
  QFile from(source);
  if (!from.copy(target)) throw shell::RunError(from.errorString());
}

// Throws dbase::Error with the open's message. dbfs_ is set only after the open and the key check
// have passed.
dbase::Folder& SetupExportRun::openDbfs() {
  releaseDbfs();  // the connection of the previous pass is let go first
  auto f = std::make_unique<dbase::Folder>();
  QString error;
  if (!f->open(shell::session().programPath(QStringLiteral("DBFS")), &error)) throw dbase::Error(error);
  // The marks say which exam they belong to by their year and type.
  requireOfficeKeys(*f, knownNames(ext_), {QStringLiteral("FYEAR"), QStringLiteral("FEXAMTYPE")});
  dbfs_ = std::move(f);
  return *dbfs_;
}

void SetupExportRun::releaseDbfs() {
  if (!dbfs_) return;
  // In a folder walk every subfolder has its own set-up files of the same names.
  for (dbase::UnreadableValue v : dbfs_->unreadableValues()) {
    // Outside a folder walk prefix_ is empty and the table name is kept as it is.
    v.table.prepend(prefix_);
    unreadable_.add({v});
  }
  dbfs_.reset();
}

// Entries are taken in the list's order, so a folder's tables load in the order of its file names.
// Unknown or unticked files are skipped before anything is copied.
bool SetupExportRun::exportFolder(const QString& dir, const QStringList& entries) {
  const QStringList known = knownNames(ext_);
  // The guard runs once, before the first file of the folder is loaded,
  // whichever file that is.
  bool guarded = false;
  for (const QString& entry : entries) {
    progress_.yieldToWindow();
    const QString name = setupFileName(entry, ext_, known);
    const int box = name.isEmpty() ? -1 : boxOf(ext_, name);
    // Only the set-up files of the type are exported; any other file with the
    // extension has no table of its own and is passed over.
    if (box < 0 || !in_.ticked.contains(box)) continue;
    const QString source = QDir(dir).filePath(entry);
    if (!QFileInfo(source).isFile()) {
      Dialogs::warning(QStringLiteral("Error in file path"));
      end_ = SetupExportEnd::MissingFile;
      return false;
    }
    // The copy's name comes from the fixed list of set-up files.
    copyToDbfs(source, dbfsPath(name + QStringLiteral(".DBF")));
    // The guard comes after the first ticked file is copied but before anything is loaded, so a
    // refused folder has loaded nothing.
    if (!guarded) {
      if (!previousExamGuard(dir, entries)) {
        end_ = SetupExportEnd::PreviousExam;
        return false;
      }
      guarded = true;
    }
    exportPass(name, 1);
    // PRMARKS is loaded twice; the second pass makes the viva-voce slots.
    if (name == QLatin1String("PRMARKS")) exportPass(name, 2);
  }
  return true;
}

// Copies the folder's marks file into DBFS even when its box is not ticked; if that file is
// absent, the copy throws "File not found" and the run fails. Each distinct degree, year and exam
// type in the file is checked against the web table, and the first degree that has another
// examination there refuses the folder.
bool SetupExportRun::previousExamGuard(const QString& dir, const QStringList& entries) {
  // The folder's marks file, found by the type: the guard reads the marks of
  // this folder whichever set-up file is listed first. Its entry is found as
  // the list finds it, whatever the letter case of its name.
  const QString marks = ext_ == QLatin1String("IA") ? QStringLiteral("IAMARKS") : QStringLiteral("PRMARKS");
  const QString webTable = ext_ == QLatin1String("IA") ? QStringLiteral("marks") : QStringLiteral("marks_pr");
  // The plain name is used when no entry in the list matches the marks file.
  QString marksEntry = marks + QLatin1Char('.') + ext_;
  for (const QString& entry : entries)
    if (setupFileName(entry, ext_, {marks}) == marks) marksEntry = entry;
  copyToDbfs(QDir(dir).filePath(marksEntry), dbfsPath(marks + QStringLiteral(".DBF")));

  dbase::Folder& folder = openDbfs();
  dbase::Cursor c =
      folder.select((QStringLiteral("select distinct fdegree, fyear, fexamtype from ") + marks +
                     QStringLiteral(" order by fdegree"))
                        .toUpper());
  const QSqlDatabase web = shell::mainConnection();
  while (c.next()) {
    const QString degree = shell::fieldText(c.value(QStringLiteral("fdegree")));
    // Year and type are compared as one string: year "A" with type "B" gives "AB". Web rows whose
    // concatenation, with nulls read as empty, differs from it count as another examination.
    const QString exam = shell::fieldText(c.value(QStringLiteral("fyear"))) + shell::fieldText(c.value(QStringLiteral("fexamtype")));
    QSqlQuery other = shell::runSql(web,
                                    QStringLiteral("select distinct fyear, fexamtype from ") + webTable +
                                        QStringLiteral(" where fdegree = ? and concat(ifnull(fyear,''), "
                                                       "ifnull(fexamtype,'')) <> ?"),
                                    {degree, exam});
    if (other.next()) {
      const QString message =
          previousExamMessage(degree, shell::fieldText(other.value(0)), shell::fieldText(other.value(1)));
      // The folder is dropped before the message, without logging its unreadable values.
      dbfs_.reset();
      Dialogs::warning(message);
      return false;
    }
  }
  return true;
}

// Pass 2 keeps only rows that have a viva-voce partner. A file with no rows ends the pass before
// anything is staged or loaded.
void SetupExportRun::exportPass(const QString& name, int pass) {
  dbase::Folder& folder = openDbfs();
  QString sql = QStringLiteral("select * from ") + name;
  if (pass == 2) sql += QStringLiteral(" where fvvsub is not null");
  dbase::Cursor c = folder.select(sql.toUpper());
  const qint64 total = c.rowCount();
  if (total == 0) return;

  progress_.setProgressVisible(true);
  progress_.setProgress(0);
  shell::ensureStagingFolder();
  const SetupTable table = tableFor(name, instCode_);
  SetupPass p;
  p.fileName = name;
  p.pass = pass;
  p.altDegree = altDegree_;
  p.instCode = instCode_;
  p.folderWalk = variant_ == SetupVariant::FolderWalk;
  p.web = shell::mainConnection();
  p.stagingPath = shell::stagingFilePath(table.stagingFile);

  {
    shell::PipeFileWriter out(p.stagingPath, table.backquoted);
    RowProgress rows(progress_, total);
    QString caption = progress_.caption();
    qint64 k = 1;
    while (c.next()) {
      // Rows for which writeRow returns nothing are not written, but they still count toward the
      // progress.
      if (const std::optional<SetupLine> line = table.writeRow(c, p)) {
        caption = prefix_ + line->caption;
        // k is the 1-based row number, so with a total of 10 the first row shows 9 remaining and
        // the last shows 0.
        if (line->showsRemaining) caption += QString::number(total - k);
        out.writeRow(line->fields);
      }
      rows.step(caption);
      ++k;
      if (k % kYieldEveryRows == 0) progress_.yieldToWindow();
    }
    // Closed before loading, since loadPipeFile reads the same path.
    out.close();
    rows.finish();
  }
  progress_.setCaption(prefix_ + QStringLiteral("Exporting to Web ") + table.webTable);
  progress_.yieldToWindow();

  // The pre-load merge updates rows already on the web from the staging file; the load then adds
  // the new ones.
  if (table.preLoad) table.preLoad(p);
  shell::loadPipeFile(p.web, p.stagingPath, table.webTable, table.columns);
  // This runs after every table's load, not only after the marks.
  removeRepeaterSlots(p.web);
  // The cursor is emptied before the folder it was read from is let go.
  c = dbase::Cursor();
  releaseDbfs();
}

}  // namespace zemra::exporting
