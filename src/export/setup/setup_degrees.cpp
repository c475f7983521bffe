/*
 * Defines the degree table of a marks set-up. writeDegree turns each set-up row into a staging
 * line in kColumns' order. mergeDegrees, run as the table's preLoad, loads the staging file into a
 * work copy of degree, copies its values onto the matching degree rows and then drops the copy.
 */
#include "export/setup/setup_degrees.h"

#include "export/work_tables.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// These eleven columns follow the order of writeDegree's fields and of the staging file; index 10
// is fexamdate.
const QString kColumns = QStringLiteral(
    "fdegree, fdescpn, fexamno, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, fmeyear, fmeexamtyp, "
    "fexamdate");
// Position of fexamdate: the only field whose "'" become "`".
constexpr int kExamDateField = 10;

// A row with a blank degree code gives no line; otherwise the code goes through pass.degreeOf.
std::optional<SetupLine> writeDegree(const dbase::Cursor& c, const SetupPass& pass) {
  const QString own = setupText(c, "fdegree");
  if (own.trimmed().isEmpty()) return std::nullopt;
  const QString degree = pass.degreeOf(own);
  const QString letter = setupText(c, "fexamno");
  const QString year = setupText(c, "fyear");
  const QString type = setupText(c, "fexamtype");
  // fyear and fexamtype each fill two columns: fadyear and fmeyear, and fadexamtyp and fmeexamtyp.
  return SetupLine{{degree, setupText(c, "fdescpn"), letter, setupText(c, "fexamname"), setupText(c, "ftotsub"),
                    setupText(c, "ffaculty"), year, type, year, type, setupText(c, "fexamdate")},
                   QStringLiteral("Export Utility . . . Proceesing Degree File ") + degree +
                       QStringLiteral(" - ") + letter};
}

void mergeDegrees(const SetupPass& pass) {
  const QString work = QStringLiteral("tmpdegree");
  // folderWalk decides whether the work table is a temporary or an ordinary copy of degree.
  if (pass.folderWalk)
    createTemporaryCopy(pass.web, work, QStringLiteral("degree"));
  else
    createOrdinaryCopy(pass.web, work, QStringLiteral("degree"));
  shell::loadPipeFile(pass.web, pass.stagingPath, work, kColumns);
  // Only degree rows that match on fdegree and fexamno change, and each gets fdbtype 'D'; this
  // statement adds none of the staged rows that have no match.
  shell::runSql(pass.web,
                QStringLiteral(
                    "update degree, tmpdegree set degree.fdbtype = 'D', degree.fdescpn = tmpdegree.fdescpn, "
                    "degree.fexamname = tmpdegree.fexamname, degree.ftotsub = tmpdegree.ftotsub, "
                    "degree.ffaculty = tmpdegree.ffaculty, degree.fadyear = tmpdegree.fadyear, "
                    "degree.fadexamtyp = tmpdegree.fadexamtyp, degree.fmeyear = tmpdegree.fmeyear, "
                    "degree.fmeexamtyp = tmpdegree.fmeexamtyp, degree.fexamdate = tmpdegree.fexamdate "
                    "where degree.fdegree = tmpdegree.fdegree and degree.fexamno = tmpdegree.fexamno"));
  dropTable(pass.web, work);
}

}  // namespace

SetupTable degreeSetup() {
  SetupTable t;
  t.stagingFile = QStringLiteral("DEGREEEXP.csv");
  t.webTable = QStringLiteral("degree");
  t.columns = kColumns;
  t.backquoted = shell::Backquoted::fields({kExamDateField});
  t.writeRow = writeDegree;
  t.preLoad = mergeDegrees;
  return t;
}

}  // namespace zemra::exporting
