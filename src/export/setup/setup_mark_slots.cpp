/*
 * Builds the SetupTables for the IA and practical marks files. Each writer turns a file row into a
 * slot line with the mark -1, skipping rows with a blank degree. The repeater flag is added only
 * for institution "002", so the staged fields must follow the column list chosen by the same test.
 * Before the common load, each merge function loads the staging file into a work table, updates
 * the matching web slots and drops the work table.
 */
#include "export/setup/setup_mark_slots.h"

#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "platform/dbase/folder.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// Institution "002" stages the repeater flag of every slot.
bool withRepeater(const QString& instCode) { return instCode == QLatin1String("002"); }

// The caption ends with "-" and showsRemaining is set, so exportPass appends the rows left, giving
// for example "... IAMARKS C1-R7-S3-42".
SetupLine slotLine(const dbase::Cursor& c, const SetupPass& pass, QStringList fields) {
  const QString caption = QStringLiteral("Export Utility . . . Processing ") + pass.fileName + QLatin1Char(' ') +
                          setupText(c, "fcollcode") + QLatin1Char('-') + setupText(c, "fregno") +
                          QLatin1Char('-') + setupText(c, "fsubcode") + QLatin1Char('-');
  return SetupLine{std::move(fields), caption, true};
}

std::optional<SetupLine> writeIaSlot(const dbase::Cursor& c, const SetupPass& pass) {
  const QString own = setupText(c, "fdegree");
  if (own.trimmed().isEmpty()) return std::nullopt;
  // Field order is that of the columns in iaMarkSlotSetup; the repeater flag takes sixth place
  // only when that column list has it too.
  QStringList f{pass.degreeOf(own), setupText(c, "fexamno"), setupText(c, "fcollcode"), setupText(c, "fregno"),
                setupText(c, "fsubcode")};
  if (withRepeater(pass.instCode)) f << stagedFlag(c.value(QStringLiteral("frepeater")));
  // -1 is the mark of a slot not yet entered, which the merges test with ifnull(..., -1) <= -1.
  f << setupText(c, "fyear") << setupText(c, "fexamtype") << QStringLiteral("-1");
  return slotLine(c, pass, f);
}

std::optional<SetupLine> writePracticalSlot(const dbase::Cursor& c, const SetupPass& pass) {
  const QString own = setupText(c, "fdegree");
  if (own.trimmed().isEmpty()) return std::nullopt;
  // The viva-voce partner is read on every line, in both passes.
  const QString vivaVoce = setupText(c, "fvvsub");
  QStringList f{pass.degreeOf(own),         setupText(c, "fexamno"), setupText(c, "fcollcode"),
                setupText(c, "focollcode"), setupText(c, "fregno"),
                pass.pass == 2 ? vivaVoce : setupText(c, "fsubcode")};
  if (withRepeater(pass.instCode)) f << stagedFlag(c.value(QStringLiteral("frepeater")));
  f << setupText(c, "fyear") << setupText(c, "fexamtype") << QStringLiteral("-1");
  return slotLine(c, pass, f);
}

// Replaced repeater slots are flagged and deleted, unentered slots move to
// the file's college, each college's IA subjects are listed in collia; the
// common load then adds the slots that do not exist yet. A failure between
// the deletion and the load loses nothing that a successful run keeps: only
// repeaters' slots are deleted, and the clean-up after the load removes their
// new ones as well.
void mergeIaSlots(const SetupPass& pass) {
  const QSqlDatabase& db = pass.web;
  const QString work = QStringLiteral("tmpmarks");
  createOrdinaryCopy(db, work, QStringLiteral("marks"));
  // Loaded with the same column list as the main load, so tmpmarks receives exactly the staged
  // fields.
  shell::loadPipeFile(db, pass.stagingPath, work, iaMarkSlotSetup(pass.instCode).columns);
  // Web slots that the file marks as a repeater's are flagged, matched on degree, exam, register
  // number and subject but not college. The flagged slots are then deleted below.
  shell::runSql(db, QStringLiteral(
                        "update tmpmarks, marks set marks.fdeleted = 'T' where tmpmarks.fdegree = marks.fdegree "
                        "and tmpmarks.fexamno = marks.fexamno and tmpmarks.fregno = marks.fregno and "
                        "tmpmarks.fsubcode = marks.fsubcode and tmpmarks.frepeater = 'T'"));
  shell::runSql(db, QStringLiteral("delete from marks where fdeleted = 'T'"));
  // Only slots without a mark (null, or -1 and below) take the file's college; slots with an
  // entered mark keep theirs.
  shell::runSql(db, QStringLiteral(
                        "update tmpmarks, marks set marks.fcollcode = tmpmarks.fcollcode where tmpmarks.fdegree = "
                        "marks.fdegree and tmpmarks.fexamno = marks.fexamno and tmpmarks.fregno = marks.fregno "
                        "and tmpmarks.fsubcode = marks.fsubcode and ifnull(marks.fmarks,-1) <= -1"));
  // insert ignore skips rows that clash with a key already in collia instead of failing the run.
  shell::runSql(db, QStringLiteral(
                        "insert ignore into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype) "
                        "select distinct fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype from tmpmarks"));
  dropTable(db, work);
}

// Unentered practical slots take the file's college as the candidate's own
// college; the folder walk of institution "003" moves their centre too.
void mergePracticalSlots(const SetupPass& pass) {
  const QSqlDatabase& db = pass.web;
  const QString work = QStringLiteral("tmpmarks_pr");
  createOrdinaryCopy(db, work, QStringLiteral("marks_pr"));
  shell::loadPipeFile(db, pass.stagingPath, work, practicalMarkSlotSetup(pass.instCode).columns);
  // Only a folder walk of institution "003" also moves the centre in fcollcode; otherwise only
  // focollcode changes.
  const bool moveCentre = pass.folderWalk && pass.instCode == QLatin1String("003");
  shell::runSql(db, QStringLiteral("update tmpmarks_pr, marks_pr set ") +
                        (moveCentre ? QStringLiteral("marks_pr.fcollcode = tmpmarks_pr.fcollcode, ") : QString()) +
                        QStringLiteral(
                            "marks_pr.focollcode = tmpmarks_pr.fcollcode where tmpmarks_pr.fdegree = "
                            "marks_pr.fdegree and tmpmarks_pr.fexamno = marks_pr.fexamno and tmpmarks_pr.fregno = "
                            "marks_pr.fregno and tmpmarks_pr.fsubcode = marks_pr.fsubcode and "
                            "ifnull(marks_pr.fmarks11,-1) <= -1"));
  dropTable(db, work);
}

}  // namespace

SetupTable iaMarkSlotSetup(const QString& instCode) {
  SetupTable t;
  t.stagingFile = QStringLiteral("MARKSEXP.csv");
  t.webTable = QStringLiteral("marks");
  // Each column list must match its writer's field order, field by field.
  t.columns = withRepeater(instCode)
                  ? QStringLiteral("fdegree, fexamno, fcollcode, fregno, fsubcode, frepeater, fyear, fexamtype, fmarks")
                  : QStringLiteral("fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks");
  t.writeRow = writeIaSlot;
  t.preLoad = mergeIaSlots;
  return t;
}

SetupTable practicalMarkSlotSetup(const QString& instCode) {
  SetupTable t;
  t.stagingFile = QStringLiteral("MARKSEXP.csv");
  t.webTable = QStringLiteral("marks_pr");
  t.columns = withRepeater(instCode) ? QStringLiteral(
                                           "fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, frepeater, "
                                           "fyear, fexamtype, fmarks11")
                                     : QStringLiteral(
                                           "fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fyear, "
                                           "fexamtype, fmarks11");
  t.writeRow = writePracticalSlot;
  t.preLoad = mergePracticalSlots;
  return t;
}

// The delete is not tied to any file: every row with frepeater 'T' goes, whichever pass loaded it.
void removeRepeaterSlots(const QSqlDatabase& web) {
  shell::runSql(web, QStringLiteral("delete from marks where frepeater = 'T'"));
}

}  // namespace zemra::exporting
