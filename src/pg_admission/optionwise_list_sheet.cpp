/*
 * Writes the option-wise sheet of one course. It writes the headings, including a six-column
 * cognate-subject group. Then, for each row, it checks the college block and writes the
 * candidate's text columns, six semester cells, the mark columns and the stored result columns.
 * The caller must already have called next() with success, since the loop reads the current record
 * before it moves on.
 */
#include "pg_admission/optionwise_list_sheet.h"

#include <QLocale>

namespace zemra::pg_admission {

namespace {

// Fixed notation with the fewest digits that read back to the same value, so 72.5 gives "72.5" and
// 80 gives "80".
QString shortest(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

// 8 single headings, a group of 6, 10 more and Rank: 25 columns, matching the 25 cells each row
// writes.
void writeHeadings(ListSheetWriter& w) {
  w.heading(QStringLiteral("Sl. No."), 5);
  w.heading(QStringLiteral("App. No."), 12);
  w.heading(QStringLiteral("Name of the Candidate"), 25, true);
  w.heading(QStringLiteral("Reg. No."), 9);
  w.heading(QStringLiteral("Cat."), 5.5);
  w.heading(QStringLiteral("Sp. Cat."), 8);
  w.heading(QStringLiteral("HK"), 5);
  w.heading(QStringLiteral("Qual. Degree"), 6);
  w.groupHeading(QStringLiteral("Marks in Cognate Subject"), {"I", "II", "III", "IV", "V", "VI"}, 7);
  for (const char* h : {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.",
                        "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                        "Tot. Marks (for 100)"})
    w.heading(QString::fromLatin1(h), 6);
  w.heading(QStringLiteral("Rank"), 5);
}

}  // namespace

void writeOptionwiseSheet(spreadsheet::Workbook& book, const ListCourse& course, QSqlQuery& rows,
                          const ListProgress& progress) {
  ListSheetWriter w(book, course.code, collegewiseTitle(course, QString()));
  writeHeadings(w);
  // A do-while, because the caller leaves the query on the first row.
  do {
    const QSqlRecord row = rows.record();
    w.collegeBlock(collegeKey(row), textOf(row, "fcollname"));
    progress(QStringLiteral("Processing...") + course.code + QStringLiteral(", ") + textOf(row, "fappno"));
    const SemesterMarks marks = semesterMarksOf(row);
    w.nextRow();
    w.put(double(w.serial()));
    for (const char* c : {"fappno", "fname", "fregno", "fcategory"}) w.put(textOf(row, c));
    w.put(specialCategories(row));
    w.put(hkText(row));
    w.put(textOf(row, "fqdegree"));
    // Six semester cells, one per group sub-heading, each given the shortest formatter.
    for (int s = 0; s < 6; ++s) w.put(semesterCell(marks.obtained[s], marks.maximum[s], shortest));
    for (const char* c : {"ftotsec", "ftotmax", "fper", "fototsec", "fototmax", "foper", "fentmarks"})
      w.put(marksOf(row, c));
    // Stored cells keep their numeric type, and a null leaves the cell empty.
    for (const char* c : {"feffper50", "fentmarks50", "ffinalper", "frank"}) w.put(storedOf(row, c));
    w.nextSerial();
  } while (rows.next());
}

}  // namespace zemra::pg_admission
