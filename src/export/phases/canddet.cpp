#include "export/phases/canddet.h"

#include <QStringList>
#include <future>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "export/phases/candsum_values.h"
#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {

namespace {

const QString kColumns =
    QStringLiteral("fdegree, fexamno, fcollcode, fregno, fsubcode, fpassmth, fyear, fexamtype, fthpr, fdeleted");

int optionsColumn(const dbase::Cursor& c, const QString& name, bool last) {
  return requireColumn(c, name, QStringLiteral("OPTIONS#DBF"), last);
}

}  // namespace

QString partPassCode(const QString& passMonth, const QString& theoryPassed, const QString& practicalPassed) {
  if (!passMonth.trimmed().isEmpty()) return {};
  QString code;
  if (theoryPassed.startsWith(QLatin1Char('T'))) code = QStringLiteral("T");
  if (practicalPassed.startsWith(QLatin1Char('T'))) code = QStringLiteral("F");
  return code;
}

namespace {

// The source rows of the staging file, with the columns its lines take.
struct SourceRows {
  dbase::Cursor rows;
  qint64 total = 0;
  int degree = 0, examno = 0, regno = 0, subcode = 0, passmth = 0, passth = 0, passpr = 0, collcode = 0,
      year = 0, examtype = 0;
};

// The source query, as the office export sends it.
OfficeStatement sourceStatement(const AppExportInputs& in) {
  return officeStatement(
      QStringLiteral(
          "select distinct options.*, student.fcollcode, degree.fyear, degree.fexamtype"
          " from options, degree, student"
          " where options.fdegree = degree.fdegree and options.fexamno = degree.fexamno"
          " and options.fdegree = student.fdegree and options.fregno = student.fregno"
          " and options.fdegree between ? and ? and instr(?, options.fexamno) > 0"
          " and options.fregno between ? and ?"
          " order by options.fdegree, student.fcollcode, options.fregno, options.fsubcode"),
      {in.degreeFrom, in.degreeTo, in.examLetters, in.regFrom, in.regTo});
}

// Runs the source query (total 0 when it found nothing).
SourceRows querySource(const AppExportInputs& in, OfficeConnection& office) {
  SourceRows s;
  s.rows = office.query(sourceStatement(in));
  s.total = s.rows.rowCount();
  if (s.total == 0) return s;
  const dbase::Cursor& c = s.rows;
  s.degree = optionsColumn(c, "fdegree", false);
  s.examno = optionsColumn(c, "fexamno", false);
  s.regno = optionsColumn(c, "fregno", false);
  s.subcode = optionsColumn(c, "fsubcode", false);
  s.passmth = optionsColumn(c, "fpassmth", false);
  s.passth = optionsColumn(c, "fpassth", false);
  s.passpr = optionsColumn(c, "fpasspr", false);
  s.collcode = optionsColumn(c, "fcollcode", true);
  s.year = optionsColumn(c, "fyear", true);
  s.examtype = optionsColumn(c, "fexamtype", true);
  return s;
}

// Writes CANDDETEXP.csv from the source rows while the server loads it into
// `table`.
void writeAndLoad(AppExportContext& ctx, SourceRows& s, shell::PipeFileWriter& out, const QSqlDatabase& db,
                  const QString& table) {
  const AppExportInputs& in = ctx.in;
  const bool alt = !in.altDegree.trimmed().isEmpty();
  // The connection is busy with the load while rows are written: the window
  // loop does not run in between.
  RowProgress progress = ctx.beginRows(s.total, false);
  const QString captionStem = QStringLiteral("Export Utility . . . Processing Canddet...");
  QString caption = ctx.progress.caption();
  dbase::Cursor& rows = s.rows;
  shell::loadPipeFileWhileWriting(db, out, table, kColumns, [&] {
    if (!rows.next()) return false;
    const QString reg = rows.text(s.regno);
    if (!reg.trimmed().isEmpty()) {
      caption = captionStem + reg;
      const QString month = rows.text(s.passmth);
      out.writeRow(QStringList{alt ? in.altDegree : rows.text(s.degree), rows.text(s.examno),
                               rows.text(s.collcode), reg, rows.text(s.subcode), month.trimmed(),
                               rows.text(s.year), rows.text(s.examtype),
                               partPassCode(month, rows.text(s.passth), rows.text(s.passpr)),
                               QStringLiteral("F")});
    }
    progress.step(caption);
    return true;
  });
  progress.finish();
}

void removeUnprotected(AppExportContext& ctx, const QSqlDatabase& db, const QStringList& codes) {
  const AppExportInputs& in = ctx.in;
  QString alt;
  QVariantList altParam;
  if (!in.altDegree.trimmed().isEmpty()) {
    alt = QStringLiteral(" and fdegree = ?");
    altParam << in.altDegree;
  }
  const QString inList = " and fdegree in(" + placeholders(codes.size()) + ")";
  // Online rows, active rows and passed subjects stay.
  shell::runSql(db,
                "delete from canddet where fdegree between ? and ? and instr(?, fexamno) > 0" + alt +
                    " and ifnull(finserted,'') <> 'T' and ifnull(fpresent,'') <> 'P'"
                    " and ifnull(fpassmth,'') = ''" + inList + " and fregno between ? and ?",
                QVariantList{in.degreeFrom, in.degreeTo, in.examLetters} + altParam + boundValues(codes) +
                    QVariantList{in.regFrom, in.regTo});
  // Subject options keep only the rows marked as inserted online.
  shell::runSql(db,
                "delete from coptions where fdegree between ? and ? and instr(?, fexamno) > 0" + alt +
                    " and ifnull(finserted,'') <> 'T'" + inList + " and fregno between ? and ?",
                QVariantList{in.degreeFrom, in.degreeTo, in.examLetters} + altParam + boundValues(codes) +
                    QVariantList{in.regFrom, in.regTo});
}

// canddet and coptions take the work table's rows in one pass each: a key
// they lack becomes a row (the first line of the key, as the work table kept
// it, as a load skips the lines whose key exists); a key they hold keeps its
// row and takes the office's college and part-pass code, and in canddet the
// office's pass month where it has none (a pass month already on the web is
// never overwritten), in coptions the office's pass month. A row that does
// not change is not written, and costs no undo.
void mergeFromWorkTable(const QSqlDatabase& db) {
  shell::runSql(db, "insert ignore into canddet (" + kColumns + ") select " + kColumns +
                        " from tmpcanddet on duplicate key update canddet.fcollcode = values(fcollcode),"
                        " canddet.fthpr = values(fthpr), canddet.fpassmth = if(ifnull(canddet.fpassmth,'') = ''"
                        " and ifnull(values(fpassmth),'') <> '', values(fpassmth), canddet.fpassmth)");
  shell::runSql(db,
                "insert ignore into coptions(fdegree, fexamno, fcollcode, fregno, fsubcode, fpassmth, fyear,"
                " fexamtype, fthpr) select fdegree, fexamno, fcollcode, fregno, fsubcode, fpassmth, fyear,"
                " fexamtype, fthpr from tmpcanddet on duplicate key update coptions.fpassmth = values(fpassmth),"
                " coptions.fcollcode = values(fcollcode), coptions.fthpr = values(fthpr)");
}

// Aligns the summary letters with the subject rows of the range.
void alignSummary(AppExportContext& ctx, const QSqlDatabase& db, const QStringList& codes) {
  const AppExportInputs& in = ctx.in;
  const QString rangeClause = " and c.fdegree between ? and ? and instr(?, d.fexamno) > 0 and c.fdegree in(" +
                              placeholders(codes.size()) + ") and c.fregno between ? and ?";
  const QVariantList rangeParams = QVariantList{in.degreeFrom, in.degreeTo, in.examLetters} +
                                   boundValues(codes) + QVariantList{in.regFrom, in.regTo};
  const bool feePaid003 = ctx.instCode == QLatin1String("003") && in.feePaid;
  for (int i = 0; i < kExamLetterCount; ++i) {
    const QString L = examLetter(i);
    const QString x = L.toLower();
    shell::runSql(db,
                  "update candsum c, canddet d set c.fappear" + x + " = 'A'" +
                      " where c.fdegree = d.fdegree and c.fregno = d.fregno and c.fappear" + x +
                      " = 'N' and d.fexamno = '" + L + "' and ifnull(d.fpassmth,'') = ''" + rangeClause +
                      " and ifnull(c.fdeleted,'') <> 'W'",
                  rangeParams);
    if (in.active)
      shell::runSql(db,
                    "update candsum c, canddet d set d.fpresent = 'P'"
                    " where c.fdegree = d.fdegree and c.fregno = d.fregno and c.fappear" + x +
                        " = 'A' and d.fexamno = '" + L + "' and ifnull(d.fpassmth,'') = ''" + rangeClause +
                        " and ifnull(c.fdeleted,'') <> 'W' and c.frecptno" + x + " = 'D' and c.fexamfee" + x +
                        " = 1",
                    rangeParams);
    if (feePaid003) {
      shell::runSql(db,
                    "update canddet d, candsum c set d.fdeleted = 'J'"
                    " where c.fdegree = d.fdegree and c.fregno = d.fregno and c.fappear" + x +
                        " = 'P' and d.fexamno = '" + L + "'" + rangeClause,
                    rangeParams);
      shell::runSql(db, "delete from canddet where fdeleted = 'J' and fexamno = '" + L + "'");
    }
  }
}

using SourceQuery = OfficeWorkAhead<SourceRows>;

// The source query, begun on a folder connection of its own.
std::shared_ptr<SourceQuery> startSourceQuery(const AppExportContext& ctx) {
#if defined(__GLIBC__)
  // The query's memory comes from the thread's own heap: what the earlier
  // phases' folder left free is handed back first, so the two do not add up.
  malloc_trim(0);
#endif
  OfficeConnection office = ctx.newOfficeConnection();
  // The query runs beside the summary's work table, which has a connection
  // of its own: this one keeps a small page cache (the rest of its tables
  // stays in its temporary file, which the system caches), so that the two
  // together stay within the memory one of them took alone. Its speed does
  // not depend on that cache.
  office.folder->limitCache(64);
  return std::make_shared<SourceQuery>(std::move(office),
                                       [in = ctx.in](OfficeConnection& c) { return querySource(in, c); });
}

}  // namespace

void startCanddetQueryAhead(AppExportContext& ctx) { ctx.detailAhead = startSourceQuery(ctx); }

void exportCanddet(AppExportContext& ctx) {
  ctx.progress.yieldToWindow();
  // The removals and the summary alignment are held to the run's degrees.
  const QStringList codes = requireDegreeList(ctx, QStringLiteral("the registration details"));
  // The query begun ahead, or begun now: it runs on the office folder while
  // the server removes the range's rows below.
  auto query = std::static_pointer_cast<SourceQuery>(std::exchange(ctx.detailAhead, nullptr));
  if (!query) query = startSourceQuery(ctx);

  QSqlDatabase db = ctx.web();
  const bool permanent = ctx.instCode == QLatin1String("001");
  if (!permanent)
    createTemporaryKeyedCopy(db, QStringLiteral("tmpcanddet"), QStringLiteral("canddet"),
                             QStringLiteral("fdegree, fexamno, fregno, fsubcode"));

  // The removal of the range's rows and everything that refills them are one
  // unit: a failure on the way leaves the registrations as they were.
  if (!db.transaction()) throw shell::SqlFailure(db.lastError(), QStringLiteral("start transaction"));
  std::optional<shell::PipeFileWriter> out;
  try {
    // The window loop does not run while the query is awaited. Without
    // source rows, or when the query fails, the removal is taken back.
    // The permanent staging table is emptied with a delete, which the
    // transaction can take back (a truncate would commit).
    if (permanent) shell::runSql(db, QStringLiteral("delete from tmpcanddet"));
    removeUnprotected(ctx, db, codes);
    SourceRows source = ctx.takeWorkAhead(*query);
    if (source.total == 0) {
      db.rollback();
      if (!permanent) dropTemporaryTable(db, QStringLiteral("tmpcanddet"));
      return;
    }
    out.emplace(shell::stagingFilePath(QStringLiteral("CANDDETEXP.csv")));
    ctx.showWebStep(QStringLiteral("canddet"));
    // The file is parsed once, into the work table (which keeps the first
    // line of each key, as a load into canddet would), while it is written.
    writeAndLoad(ctx, source, *out, db, QStringLiteral("tmpcanddet"));
    ctx.showWebStep(QStringLiteral("canddet"));
    mergeFromWorkTable(db);
    alignSummary(ctx, db, codes);
    if (permanent) shell::runSql(db, QStringLiteral("delete from tmpcanddet"));
    if (!db.commit()) throw shell::SqlFailure(db.lastError(), QStringLiteral("commit"));
  } catch (...) {
    db.rollback();
    throw;
  }
  if (!permanent) dropTemporaryTable(db, QStringLiteral("tmpcanddet"));
  ctx.closeFolder();
}

}  // namespace zemra::exporting
