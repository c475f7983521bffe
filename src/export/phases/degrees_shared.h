#pragma once
// What the master-data phases share: the degree list of a run turned back
// into bound parameters, and the forms in which office values are staged.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace zemra::dbase {
class Cursor;
}

namespace zemra::exporting {

class AppExportContext;

// The degree list text of a run ("'BA1', 'BSC1'") built from its codes.
QString degreeListText(const QStringList& codes);
// The codes of a degree list text; empty for an empty list.
QStringList degreeListCodes(const QString& list);
// "?, ?, ?": one placeholder per value, for an "in(...)" of bound values.
QString placeholders(int count);
// The codes as bound values, in the order of their placeholders.
QVariantList boundValues(const QStringList& codes);
// The codes of the run's degree list, for a phase that restricts its web
// statements to them. An empty list would leave those statements with nothing
// to match (or refused), so the phase stops here, before it changes anything,
// with a message that names it ("the subjects"): throws shell::RunError.
QStringList requireDegreeList(const AppExportContext& ctx, const QString& phaseCaption);

// The index of an office query's column, named without regard to letter case;
// where a join repeats a name (fcollcode of the student, fyear and fexamtype
// of the degree row), `last` picks the last one. A missing column is the
// provider's "Field ... not found in TABLE#DBF." error.
int requireColumn(const dbase::Cursor& c, const QString& name, const QString& tableFile, bool last = false);

// An office date as staged: "yyyy-mm-dd"; the empty text for an empty value.
// A text that is no date is staged as it is.
QString stagedDate(const QVariant& value);
// An office flag as staged: the first character of its text form ("T" for a
// true logical field), the empty text for an empty value.
QString stagedFlag(const QVariant& value);

// Runs a merge "update <tables> set <assignments> where <condition>" on the
// rows it changes only: a row that every assignment would leave as it is is
// not written (writing a university's rows the same again is most of a
// merge's time, and costs undo). The values are compared byte for byte, so a
// change of letter case or of trailing blanks is still written. Assignments
// may not read a column that an earlier one of the statement sets.
void runChangingRowsOnly(const QSqlDatabase& db, const QString& statement, const QVariantList& params = {});

}  // namespace zemra::exporting
