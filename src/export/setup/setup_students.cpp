/*
 * Stages IASTUD and PRSTUD rows for the student table. Before the load, mergeStudents loads the
 * same staging file into tmpstudent and copies name and college onto students matched by degree
 * and register number.
 */
#include "export/setup/setup_students.h"

#include "export/work_tables.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

const QString kColumns = QStringLiteral("fregno, fdegree, fexamno, fcollcode, fname, fdeleted");
// Position of fname: the only field whose "'" become "`".
constexpr int kNameField = 4;

std::optional<SetupLine> writeStudent(const dbase::Cursor& c, const SetupPass& pass) {
  const QString regNo = setupText(c, "fregno");
  // The register number, not the degree, decides whether a row is staged.
  if (regNo.trimmed().isEmpty()) return std::nullopt;
  const QString degree = pass.degreeOf(setupText(c, "fdegree"));
  // fdeleted is always staged as "F".
  return SetupLine{{regNo, degree, setupText(c, "fexamno"), setupText(c, "fcollcode"), setupNameText(c, "fname"),
                    QStringLiteral("F")},
                   QStringLiteral("Export Utility . . . Processing Student...") + regNo};
}

void mergeStudents(const SetupPass& pass) {
  const QString work = QStringLiteral("tmpstudent");
  createOrdinaryCopy(pass.web, work, QStringLiteral("student"));
  shell::loadPipeFile(pass.web, pass.stagingPath, work, kColumns);
  // The exam letter is not part of the match, so a student under the same degree takes the file's
  // name and college whatever its fexamno.
  shell::runSql(pass.web,
                QStringLiteral("update student, tmpstudent set student.fname = tmpstudent.fname, "
                               "student.fcollcode = tmpstudent.fcollcode where student.fdegree = "
                               "tmpstudent.fdegree and student.fregno = tmpstudent.fregno"));
  dropTable(pass.web, work);
}

}  // namespace

SetupTable studentSetup() {
  SetupTable t;
  t.stagingFile = QStringLiteral("STUDENTEXP.csv");
  t.webTable = QStringLiteral("student");
  t.columns = kColumns;
  t.backquoted = shell::Backquoted::fields({kNameField});
  t.writeRow = writeStudent;
  t.preLoad = mergeStudents;
  return t;
}

}  // namespace zemra::exporting
