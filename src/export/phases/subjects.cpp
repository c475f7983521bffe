/*
 * Exports the office subject rows of the degree range and exam letters to the web subject table. A
 * first pass writes SUBJECTEXP.csv from the office cursor. The file is then loaded twice: first
 * into tmpsubject, to update the existing web rows, and then into subject itself.
 */
#include "export/phases/subjects.h"

#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// There are nineteen columns, in the order of each writeRow below. fvalmax takes fsmaxmarks again,
// fcsubcode is fsubcode joined to fssubcode, and fdoe and fsession come from fexamdate and
// fexamtime.
const QString kColumns = QStringLiteral(
    "fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fshortname, "
    "ftheory, fintass, fretain, fmandatory, fcsubcode, fdoe, fsession, fqpcode, fsubshort, fsuspend");

// Position of fsubname in the line: the only field whose "'" become "`".
constexpr int kSubjectNameField = 3;

}  // namespace

void exportSubjects(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  const QStringList codes = requireDegreeList(ctx, QStringLiteral("the subjects"));
  const bool alt = !in.altDegree.trimmed().isEmpty();

  ctx.progress.yieldToWindow();
  ctx.openFolder();
  QString path;
  {
    // A row is taken when its fexamno occurs in the exam letters; for example, letters "AB" take
    // exams A and B.
    dbase::Cursor c = ctx.officeQuery(
        QStringLiteral("select * from subject where fdegree between ? and ? and instr(?, fexamno) > 0 "
                       "order by fdegree, fexamno, fsubcode, fssubcode"),
        {in.degreeFrom, in.degreeTo, in.examLetters});
    const qint64 total = c.rowCount();
    // With no office rows the function returns before any staging file or web change.
    if (total == 0) return;

    RowProgress rows = ctx.beginRows(total);
    shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("SUBJECTEXP.csv")),
                       shell::Backquoted::fields({kSubjectNameField}));
    path = out.path();
    QString caption = ctx.progress.caption();
    auto v = [&c](const char* name) { return c.value(QString::fromLatin1(name)); };
    auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
    while (c.next()) {
      const QString degree = t("fdegree");
      if (!degree.trimmed().isEmpty()) {
        caption = QStringLiteral("Export Utility . . . Proceesing Subject File ") + degree +
                  QStringLiteral(" - ") + t("fexamno") + QStringLiteral(" - ") + t("fsubcode");
        // A blank exam time is written as an empty field rather than as its blanks.
        const QString examTime = t("fexamtime").trimmed().isEmpty() ? QString() : t("fexamtime");
        // The subject name field is built from fmarkdesc1 and fmarkdesc2 with a space between
        // them.
        out.writeRow(QStringList{alt ? in.altDegree : degree,
                                 t("fexamno"),
                                 t("fsubcode"),
                                 t("fmarkdesc1") + QLatin1Char(' ') + t("fmarkdesc2"),
                                 t("fssubcode"),
                                 t("fssubname"),
                                 t("fsmaxmarks"),
                                 t("fsmaxmarks"),
                                 t("fshortname"),
                                 stagedFlag(v("ftheory")),
                                 stagedFlag(v("fintass")),
                                 stagedFlag(v("fretain")),
                                 stagedFlag(v("fmandatory")),
                                 t("fsubcode") + t("fssubcode"),
                                 stagedDate(v("fexamdate")),
                                 examTime,
                                 t("fqpcode"),
                                 t("fsubshort"),
                                 stagedFlag(v("fsuspend"))});
      }
      rows.step(caption);
    }
    // The file is closed before the load so that the server reads it complete.
    out.close();
    rows.finish();
  }

  ctx.showWebStep(QStringLiteral("subject"));
  const QSqlDatabase db = ctx.web();
  createTemporaryCopy(db, QStringLiteral("tmpsubject"), QStringLiteral("subject"));
  shell::loadPipeFile(db, path, QStringLiteral("tmpsubject"), kColumns);
  // The parameters follow the update text: the degree codes for in(...), then the exam letters for
  // instr. The update is bounded by the run's degree list, while the office query used the degree
  // range.
  const QVariantList params = boundValues(codes) << in.examLetters;
  // Dates and times of existing rows stay as they are: they reach the web only
  // with the rows the second load adds.
  shell::runSql(
      db,
      QStringLiteral(
          "update subject, tmpsubject set subject.fsubname = tmpsubject.fsubname, "
          "subject.fssubname = tmpsubject.fssubname, subject.fsmaxmarks = tmpsubject.fsmaxmarks, "
          "subject.fvalmax = tmpsubject.fvalmax, subject.fsubshort = tmpsubject.fsubshort, "
          "subject.fshortname = tmpsubject.fshortname, subject.ftheory = tmpsubject.ftheory, "
          "subject.fintass = tmpsubject.fintass, subject.fretain = tmpsubject.fretain, "
          "subject.fmandatory = tmpsubject.fmandatory, subject.fsuspend = tmpsubject.fsuspend, "
          "subject.fcsubcode = tmpsubject.fcsubcode, subject.fqpcode = tmpsubject.fqpcode "
          "where subject.fdegree = tmpsubject.fdegree and subject.fexamno = tmpsubject.fexamno "
          "and subject.fsubcode = tmpsubject.fsubcode and subject.fssubcode = tmpsubject.fssubcode "
          "and subject.fdegree in(") +
          placeholders(codes.size()) + QStringLiteral(") and instr(?, subject.fexamno) > 0"),
      params);
  shell::loadPipeFile(db, path, QStringLiteral("subject"), kColumns);
  // The work table is dropped only after the update, its last reader, and after both loads.
  dropTemporaryTable(db, QStringLiteral("tmpsubject"));
  ctx.closeFolder();
}

}  // namespace zemra::exporting
