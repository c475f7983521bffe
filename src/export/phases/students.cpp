/*
 * Exports the office students of the run's ranges to the web student table through a work table.
 * The cursor feeds a staging file that the server loads into tmpstudent while the file is being
 * written. Existing web students are then updated from tmpstudent and new ones are inserted. With
 * the photo option, admission links, serials and photo paths are filled in afterwards. tmpstudent
 * must stay until the last of these statements, since each one joins to it.
 */
#include "export/phases/students.h"

#include "export/phases/degrees_shared.h"
#include "export/phases/students_serials.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// This is the load's column order: the fourteen values of each writeRow below go in this order,
// with the sex value repeated into fgender.
const QString kColumns = QStringLiteral(
    "fregno, fstudid, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fcaste, fsex, fgender, "
    "fdob, fslno, fdeleted");

}  // namespace

void exportStudents(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  const QStringList codes = requireDegreeList(ctx, QStringLiteral("the students"));
  const bool alt = !in.altDegree.trimmed().isEmpty();

  ctx.progress.yieldToWindow();
  ctx.openFolder();
  dbase::Cursor c = ctx.officeQuery(
      QStringLiteral("select * from student where FDEGREE between ? and ? and fregno between ? and ? "
                     "order by FDEGREE, FCOLLCODE, FREGNO"),
      {in.degreeFrom, in.degreeTo, in.regFrom, in.regTo});
  const qint64 total = c.rowCount();
  // With no office rows the function returns before any staging file or web table is touched.
  if (total == 0) return;

  StudimpSerials serials;
  // Without the photo option, serials stays empty and the fslno field of every line is written
  // empty.
  if (in.updatePhoto) {
    dbase::Cursor lookup = ctx.officeQuery(StudimpSerials::query());
    serials = StudimpSerials::read(lookup);
  }

  // Names, caste and sex (twice) have their "'" turned into "`".
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("STUDENTEXP.csv")),
                            shell::Backquoted::fields({5, 6, 7, 8, 9, 10}));
  ctx.showWebStep(QStringLiteral("student"));
  const QSqlDatabase db = ctx.web();
  createTemporaryCopy(db, QStringLiteral("tmpstudent"), QStringLiteral("student"));
  {
    // The file is written while the server loads it into the work table; the
    // window loop does not run while the connection is busy with the load.
    RowProgress rows = ctx.beginRows(total, false);
    // caption keeps the text of the last row that had a register number, so a row with a blank
    // number still advances the progress, under the previous caption.
    QString caption = ctx.progress.caption();
    auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
    shell::loadPipeFileWhileWriting(db, out, QStringLiteral("tmpstudent"), kColumns, [&] {
      // Returning false ends both the file and the load; each call that returns true writes at
      // most one line.
      if (!c.next()) return false;
      const QString regno = t("fregno");
      if (!regno.trimmed().isEmpty()) {
        const QString college = t("fcollcode");
        caption = QStringLiteral("Export Utility . . . Processing Student...") + college +
                  QStringLiteral(", ") + regno;
        const QString sex = t("fsex");
        out.writeRow(QStringList{regno, t("faregno"), alt ? in.altDegree : t("fdegree"), t("fexamno"),
                                 college, t("fname"), t("ffatname"), t("fmotname"), t("fcaste"), sex,
                                 sex, stagedDate(c.value(QStringLiteral("fdob"))),
                                 in.updatePhoto ? serials.serialOf(regno) : QString(),
                                 stagedFlag(c.value(QStringLiteral("fdeleted")))});
      }
      rows.step(caption);
      return true;
    });
    rows.finish();
  }
  ctx.showWebStep(QStringLiteral("student"));

  // degrees and inList pair up: there is one placeholder per code, bound in list order, followed
  // by the two register bounds for the between. The parameters must keep that order.
  const QVariantList degrees = boundValues(codes);
  const QString inList = placeholders(codes.size());
  // Existing students: personal data, college, identifier and deletion flag;
  // the exam letter, serial, photo path and admission columns stay.
  runChangingRowsOnly(
      db,
      QStringLiteral(
          "update student, tmpstudent set student.fname = tmpstudent.fname, "
          "student.ffatname = tmpstudent.ffatname, student.fmotname = tmpstudent.fmotname, "
          "student.fcaste = tmpstudent.fcaste, student.fsex = tmpstudent.fsex, "
          "student.fgender = tmpstudent.fgender, student.fdob = tmpstudent.fdob, "
          "student.fcollcode = tmpstudent.fcollcode, student.fstudid = tmpstudent.fstudid, "
          "student.fdeleted = tmpstudent.fdeleted where student.fdegree = tmpstudent.fdegree "
          "and student.fregno = tmpstudent.fregno and student.fdegree in(") +
          inList + QStringLiteral(") and student.fregno between ? and ?"),
      degrees + QVariantList{in.regFrom, in.regTo});
  // New students: the work table kept the first line of each register
  // number, as a load into student would.
  shell::runSql(db, "insert ignore into student (" + kColumns + ") select " + kColumns + " from tmpstudent");

  // The three links run in this order because each needs the one before it: studadm.fxregno is set
  // first, then student.fslno, and the photo-path step joins on both.
  if (in.updatePhoto) {
    // Each link writes only into an empty target: a value once set stays.
    shell::runSql(db,
                  QStringLiteral("update studadm, tmpstudent set studadm.fxregno = tmpstudent.fregno "
                                 "where studadm.fdegree = tmpstudent.fdegree "
                                 "and studadm.fcollcode = tmpstudent.fcollcode "
                                 "and studadm.fslno = tmpstudent.fslno and studadm.fdegree in(") +
                      inList +
                      QStringLiteral(") and ifnull(studadm.fslno,'') <> '' and ifnull(tmpstudent.fslno,'') <> '' "
                                     "and ifnull(studadm.fxregno,'') = ''"),
                  degrees);
    // Copies the staged serial to web students that have none yet; the photo-path step below can
    // only match students that have a serial.
    shell::runSql(db,
                  QStringLiteral("update student, tmpstudent set student.fslno = tmpstudent.fslno "
                                 "where student.fdegree = tmpstudent.fdegree "
                                 "and student.fregno = tmpstudent.fregno and student.fdegree in(") +
                      inList +
                      QStringLiteral(") and ifnull(student.fslno,'') = '' and ifnull(tmpstudent.fslno,'') <> ''"),
                  degrees);
    // A student is matched to its admission by degree, college, serial and fxregno = fregno, the
    // link set two steps above. For example, student 21X01 with serial 0042 takes the photo path
    // of admission 0042 whose fxregno is 21X01.
    shell::runSql(db,
                  QStringLiteral("update student, studadm set student.fphotopath = studadm.fphotopath "
                                 "where student.fdegree = studadm.fdegree "
                                 "and student.fcollcode = studadm.fcollcode "
                                 "and student.fslno = studadm.fslno and student.fregno = studadm.fxregno "
                                 "and student.fdegree in(") +
                      inList +
                      QStringLiteral(") and ifnull(student.fslno,'') <> '' and ifnull(studadm.fslno,'') <> '' "
                                     "and ifnull(student.fphotopath,'') = '' and ifnull(studadm.fphotopath,'') <> ''"),
                  degrees);
  }
  // The work table is dropped only after the last update, since each of them joins to tmpstudent.
  dropTemporaryTable(db, QStringLiteral("tmpstudent"));
  ctx.closeFolder();
}

}  // namespace zemra::exporting
