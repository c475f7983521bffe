/*
 * Copies the office dBASE file set into the program's DBFS folder, stages the selected subject
 * rows of a register-number range into a staging file, loads that file into entcummarks and
 * derives the total and subject-group rows of entvalmarks from it. run and runEarlier follow the
 * same order: make DBFS, copy the files, stage rows through a dbase::Folder, then reload and
 * rewrite on the web connection inside a transaction. Progress goes out through the
 * CumMarksProgress callbacks, with keepResponsive spacing the yields. The unreadable-value log is
 * reset at the start of each run and handed out by finished(). Known failures come back as warning
 * outcomes rather than exceptions.
 */
#include "pg_admission/pg_marks_cum_upload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include "platform/dbase/folder.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"

namespace zemra::pg_admission {

namespace {

// The ten table suffixes. Each letter pairs a MARKSx.DBF with a RESULTx.DBF, which are copied as
// ENTMx and ENTRx and joined per letter in the staging queries.
const QStringList kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// Failure of a file or folder step. run and runEarlier catch it and return its message as a
// warning outcome.
struct CopyFailure {
  QString message;
};

// Copies the office file set into DBFS under its fixed names, over the
// previous copies. Returns the message of the first missing file (the copies
// before it stay), or the empty text when all are copied.
QString copyFileSet(const QString& folder, const QString& dbfs) {
  // One file of the set: its office name, its DBFS name, and the message returned when the office
  // file is absent.
  struct Copy {
    QString source, target, error;
  };
  // Three fixed files plus a RESULT and a MARKS file per letter give 23 copies, tried in this
  // order.
  std::vector<Copy> copies = {{"DEGREE.DBF", "ENTDG.DBF", "Error in file DEGREE"},
                              {"CUMMARKS.DBF", "ENTCM.DBF", "Error in file CUMMARKS"},
                              {"STUDENT.DBF", "ENTST.DBF", "Error in file STUDENT"}};
  for (const QString& x : kLetters) {
    copies.push_back({"RESULT" + x + ".DBF", "ENTR" + x + ".DBF", "Error in file RESULT" + x});
    copies.push_back({"MARKS" + x + ".DBF", "ENTM" + x + ".DBF", "Error in file MARKS" + x});
  }
  for (const Copy& c : copies) {
    // An empty path means the office file was not found. The loop stops there and returns that
    // file's message.
    const QString source = shell::findOfficeFile(folder, c.source);
    if (source.isEmpty()) return c.error;
    const QString target = QDir(dbfs).filePath(c.target);
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first. A
    // removal that fails throws instead of returning a message.
    if (QFile::exists(target) && !QFile::remove(target)) throw CopyFailure{QStringLiteral("Permission denied")};
    QFile in(source);
    // A failed copy throws with the file's error text, unlike an absent source, whose message is
    // returned.
    if (!in.copy(target)) throw CopyFailure{in.errorString()};
  }
  return {};
}

// The degree expression of the total and group rows: digits 1 to 5 removed.
const QString kShortDegree = QStringLiteral(
    "replace(replace(replace(replace(replace(c.fdegree,'1',''),'2',''),'3',''),'4',''),'5','')");
// The live upload drops rows whose key stands already ("insert ignore"); the
// earlier form inserts plainly, so such a row is an error.
QString insertHead(bool ignore) {
  // The totals and group inserts share this column list. Their select lists supply values in this
  // order, ending with fclass and fdeleted.
  return QStringLiteral("insert %1into entvalmarks(fregno, fdegree, fexamno, fcollcode, fsubtype, fsubcode, "
                        "fmaxmarks, fsecmarks, fclass, fdeleted) ")
      .arg(ignore ? QStringLiteral("ignore ") : QString());
}
// Joins the cumulative marks to the mapped subjects on degree, exam and subject code, so marks of
// subjects with no mapping never reach entvalmarks.
const QString kFromMapped = QStringLiteral(
    " from entcummarks c, tmpentsubdet s where c.fdegree = s.fdegree And c.fexamno = s.fexamno "
    "And c.fsubcode = s.fsubcode");

// Builds one 'T'/'ATOT' row per register number, shortened degree, exam and college, summing the
// mapped maximum and secured marks. For example, two subjects with maxima 100 and 100 and marks 60
// and 70 give fmaxmarks 200 and fsecmarks 130, with class 'X' and a null fdeleted.
QString totalsInsert(bool ignore) {
  return insertHead(ignore) + "select c.fregno, " + kShortDegree +
         ", c.fexamno, c.fcollcode, 'T' as fsubtype, 'ATOT' as fentsubcode, sum(s.fsmaxmarks) as fmaxmarks, "
         "sum(c.fmarks) as fmarks, 'X', null" + kFromMapped + " group by c.fregno, " + kShortDegree +
         ", c.fexamno, c.fcollcode";
}

// The type is spliced into the statement as text; the callers pass only L and O. Each row carries
// the group's type and code with its sums.
QString groupInsert(const QString& type, bool ignore) {
  const QString head = insertHead(ignore) + "select c.fregno, " + kShortDegree +
                       ", c.fexamno, c.fcollcode, s.fentsubtype, s.fentsubcode, sum(s.fsmaxmarks) as fmaxmarks, "
                       "sum(c.fmarks) as fmarks, 'X', null" + kFromMapped + " and s.fentsubtype = '" + type + "'";
  // "L" groups are formed on the shortened degree code, "O" groups on the
  // code as stored; both write the shortened code.
  if (type == QLatin1String("L"))
    return head + " group by c.fregno, " + kShortDegree +
           ", c.fexamno, c.fcollcode, s.fentsubcode order by c.fregno, c.fdegree, c.fexamno, s.fentsubcode";
  // Take stored degrees M1SC and M2SC for one candidate and exam. An O group yields two rows, both
  // written as MSC, while an L group merges them into one row.
  return head + " group by c.fregno, c.fdegree, c.fexamno, c.fcollcode, s.fentsubcode order by c.fregno, " +
         kShortDegree + ", c.fexamno, s.fentsubcode";
}

// The mapped-subject table of the web database, made anew.
void buildMappedSubjects(const QSqlDatabase& web) {
  // Dropped and re-created on every upload, so it follows the current subject table.
  shell::runSql(web, QStringLiteral("drop table if exists tmpentsubdet"));
  // Only subjects with both an entrance code and an entrance type are kept. Here fsubcode is the
  // subject code followed by the sub-subject code, which is the form kFromMapped compares with
  // entcummarks.
  shell::runSql(web, QStringLiteral(
                         "create table tmpentsubdet select fdegree, fexamno, concat(fsubcode, fssubcode) as "
                         "fsubcode, fentsubname, fentsubcode, fentsubtype, fsmaxmarks from subject where "
                         "ifnull(fentsubcode,'') <> '' and ifnull(fentsubtype,'') <> ''"));
  // The index covers the three columns that kFromMapped joins on.
  shell::runSql(web, QStringLiteral("create index tmpentsubdet_idx ON tmpentsubdet (fdegree, fexamno, fsubcode)"));
}

// The earlier form's web sequence for one staging file: entcummarks reloaded,
// then every row of entvalmarks whose register number and exam it holds (and
// every row already marked "T") replaced by new total and group rows. Removal
// and replacement run in one transaction, so a failing insert leaves the old
// rows in place.
void replaceEarlier(const QString& fileName) {
  QSqlDatabase web = shell::mainConnection();
  // The table is emptied and reloaded before the transaction starts, so the rollback covers only
  // the entvalmarks changes.
  shell::runSql(web, QStringLiteral("truncate table entcummarks"));
  shell::loadPipeFile(web, shell::stagingFilePath(fileName), QStringLiteral("entcummarks"),
                          QStringLiteral("fdegree, fexamno, fregno, fsubcode, fcollcode, fmarks, fpass, fpassmth"));
  buildMappedSubjects(web);
  if (!web.transaction()) throw shell::SqlFailure(web.lastError());
  try {
    // Flags every entvalmarks row whose register number and exam appear in the staged file. The
    // following delete also removes any row that was already flagged 'T'.
    shell::runSql(web, QStringLiteral("update entvalmarks a, entcummarks b set a.fdeleted = 'T' where "
                                      "a.fregno = b.fregno and a.fexamno = b.fexamno"));
    shell::runSql(web, QStringLiteral("delete from entvalmarks where fdeleted = 'T'"));
    // These are plain inserts, so a row whose key already exists fails the statement and rolls the
    // whole replacement back.
    shell::runSql(web, totalsInsert(false));
    shell::runSql(web, groupInsert(QStringLiteral("L"), false));
    shell::runSql(web, groupInsert(QStringLiteral("O"), false));
    if (!web.commit()) throw shell::SqlFailure(web.lastError());
  } catch (...) {
    // Rolls back and then rethrows, so the caller's catch turns the failure into a warning.
    web.rollback();
    throw;
  }
}

// One staging line of the earlier form: marks alone, the pass flag's first letter.
QStringList earlierLine(dbase::Cursor& rows) {
  // Columns follow the load order fdegree, fexamno, fregno, fsubcode, fcollcode, fmarks, fpass,
  // fpassmth. The earlier selects have no grace column, so fcollcode sits at index 7 and the marks
  // go in without grace.
  return {rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(7),
          cumMarksText(rows.value(4), QVariant()), rows.text(5).left(1), rows.text(6)};
}

}  // namespace

QString cumMarksText(const QVariant& marks, const QVariant& grace) {
  const double sum = (marks.isNull() ? 0.0 : marks.toDouble()) + (grace.isNull() ? 0.0 : grace.toDouble());
  QString text = QString::number(sum, 'f', 4);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  // A tiny negative sum prints as -0.0000 and trims to -0, which is returned as 0.
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Applies the same rule as the kShortDegree expression, so shortening in code and in SQL agree:
// M2SC1 gives MSC.
QString shortDegreeCode(const QString& degree) {
  QString out;
  for (QChar c : degree)
    if (c < QLatin1Char('1') || c > QLatin1Char('5')) out += c;
  return out;
}

// The timer starts here, so the first yield from keepResponsive comes no sooner than 100 ms after
// construction.
CumMarksUpload::CumMarksUpload(CumMarksProgress progress) : progress_(std::move(progress)) { sinceYield_.start(); }

// The window's caption and bar are repainted about ten times a second while
// rows are written.
void CumMarksUpload::keepResponsive() {
  // Nothing happens within 100 ms of the last yield, which keeps the per-row calls cheap.
  if (sinceYield_.elapsed() < 100) return;
  progress_.yield();
  sinceYield_.restart();
}

// Closes the shared connection, resets the caption and returns the success outcome with the
// collected unreadable values.
CumMarksOutcome CumMarksUpload::finished() {
  shell::closeConnection();
  progress_.caption(QStringLiteral("Export Utility...Uploading Finished..."));
  progress_.yield();
  return {QStringLiteral("Exported Successfully"), dialogs::Icon::Information, true, false, unreadable_.values()};
}

CumMarksOutcome CumMarksUpload::run(const QString& folder, const QString& from, const QString& to) {
  using dialogs::Icon;
  // The bar stays hidden until a marks table with rows is read.
  progress_.bar(-1);
  // Each run starts with an empty unreadable-value log.
  unreadable_ = {};
  try {
    // An existing folder passes mkpath; only a failure to create it ends the run, with Path not
    // found.
    const QString dbfs = shell::session().programPath(QStringLiteral("DBFS"));
    if (!QDir().mkpath(dbfs)) throw CopyFailure{QStringLiteral("Path not found")};
    // A folder without CUMMARKS.DBF ends through the success path, without copying or uploading
    // anything.
    if (shell::findOfficeFile(folder, QStringLiteral("CUMMARKS.DBF")).isEmpty()) return finished();
    progress_.yield();

    // An absent office file returns its message as a warning. Files copied before it remain in
    // DBFS.
    if (QString missing = copyFileSet(folder, dbfs); !missing.isEmpty()) return {missing, Icon::Warning};
    progress_.yield();

    qint64 rowCount = 0;
    {
      shell::PipeFileWriter staging(shell::stagingFilePath(QStringLiteral("entma.csv")));
      dbase::Folder office;
      QString openError;
      if (!office.open(dbfs, &openError)) throw CopyFailure{openError};
      for (const QString& x : kLetters) {
        // The whole statement is upper-cased, literals included, so the comparisons are made with
        // 'P' and 'TRUE'. The range bounds are upper-cased as well.
        const QString sql =
            ("select entcm.fdegree, entcm.fexamno, entcm.fregno, entcm.fsubcode, entcm.fmarks, entcm.fgracemark, "
             "entcm.fpass, entcm.fpassmth, entst.fcollcode from entm" + x + " entcm, entst, entr" + x +
             " entre where entcm.fdegree = entst.fdegree and entcm.fregno = entst.fregno and entcm.fdegree = "
             "entre.fdegree and entcm.fregno = entre.fregno and entcm.fregno between ? and ? and "
             "entre.fresult = 'P' and entcm.fpass = 'True' order by entcm.fdegree, entcm.fexamno, "
             "entcm.fregno, entcm.fsubcode")
                .toUpper();
        dbase::Cursor rows = office.select(sql, {from.toUpper(), to.toUpper()});
        const qint64 total = rows.rowCount();
        // Tables with no selected rows are skipped, and each table with rows restarts the bar at
        // 0.
        if (total <= 0) continue;
        progress_.bar(0);
        qint64 done = 0;
        while (rows.next()) {
          const QString degree = rows.text(0);
          // Rows with a blank degree are not staged but are still counted, so rowCount holds rows
          // selected, not rows written.
          if (!degree.trimmed().isEmpty()) {
            progress_.caption("Export Utility . . . MARKS" + x + " - " + degree + ", " + rows.text(1) + ", " +
                              rows.text(2) + ", " + rows.text(3));
            // Fields are written in the order of the load's column list. fcollcode comes from
            // index 8, and the marks plus grace marks go through cumMarksText.
            staging.writeRow(QStringList{degree, rows.text(1), rows.text(2), rows.text(3), rows.text(8),
                                         cumMarksText(rows.value(4), rows.value(5)), rows.text(6).left(1),
                                         rows.text(7)});
          }
          ++rowCount;
          ++done;
          // The percentage is per table: 3 of 8 rows gives 37 by integer division.
          progress_.bar(static_cast<int>(done * 100 / total));
          keepResponsive();
        }
      }
      staging.close();
      // Collected once, after every table has been read.
      unreadable_.add(office.unreadableValues());
    }
    if (rowCount == 0) return {QStringLiteral("No Records found in all Marks Tables!!"), Icon::Critical};

    progress_.caption(QStringLiteral("Exporting marks table to entcummarks"));
    // A failed reconnect ends the program, so the outcome carries no message and the window shows
    // nothing.
    if (!shell::openConnection()) return {QString(), Icon::None, false, true};
    QSqlDatabase web = shell::mainConnection();
    // entcummarks is emptied and reloaded before the transaction, outside its rollback.
    shell::runSql(web, QStringLiteral("truncate table entcummarks"));
    shell::loadPipeFile(web, shell::stagingFilePath(QStringLiteral("entma.csv")),
                            QStringLiteral("entcummarks"),
                            QStringLiteral("fdegree, fexamno, fregno, fsubcode, fcollcode, fmarks, fpass, fpassmth"));
    // The mapped subjects are built before the candidate's rows are replaced,
    // so that removal and replacement run in one transaction.
    buildMappedSubjects(web);
    // A failure inside the transaction rolls back and rethrows to the outer catches.
    if (!web.transaction()) throw shell::SqlFailure(web.lastError());
    try {
      // Existing rows are removed only for a single register number other than 0, that is, when
      // from equals to. For any wider range, the inserts below leave existing keys as they are.
      if (from != QLatin1String("0") && to == from) {
        shell::runSql(web, QStringLiteral("update entvalmarks a, entcummarks b set a.fdeleted = 'T' where "
                                          "a.fregno = b.fregno and a.fexamno = b.fexamno and a.fregno between ? and ?"),
                      {from, to});
        shell::runSql(web, QStringLiteral("delete from entvalmarks where fdeleted = 'T' and fregno between ? and ?"),
                      {from, to});
      }
      // insert ignore skips any total or group row whose key already stands in entvalmarks instead
      // of replacing it.
      shell::runSql(web, totalsInsert(true));
      shell::runSql(web, groupInsert(QStringLiteral("L"), true));
      shell::runSql(web, groupInsert(QStringLiteral("O"), true));
      if (!web.commit()) throw shell::SqlFailure(web.lastError());
    } catch (...) {
      web.rollback();
      throw;
    }
    return finished();
  } catch (const CopyFailure& e) {
    return {e.message, Icon::Warning};
  } catch (const dbase::Error& e) {
    return {e.message(), Icon::Warning};
  } catch (const shell::SqlFailure& e) {
    return {e.description(), Icon::Warning};
  } catch (const shell::RunError& e) {
    return {e.message(), Icon::Warning};
  }
}

CumMarksOutcome CumMarksUpload::runEarlier(const QString& folder, const QString& from, const QString& to) {
  using dialogs::Icon;
  progress_.bar(-1);
  unreadable_ = {};
  try {
    const QString dbfs = shell::session().programPath(QStringLiteral("DBFS"));
    if (!QDir().mkpath(dbfs)) throw CopyFailure{QStringLiteral("Path not found")};
    const QString entry = shell::findOfficeFile(folder, QStringLiteral("CUMMARKS.DBF"));
    // As in run, an absent CUMMARKS.DBF ends through the success path.
    if (entry.isEmpty()) return finished();
    progress_.yield();
    if (QString missing = copyFileSet(folder, dbfs); !missing.isEmpty()) return {missing, Icon::Warning};
    progress_.yield();
    // The third letter of the file-list entry names the stage-1 source ("M").
    const QString source = QFileInfo(entry).fileName().mid(2, 1);
    const QVariantList range = {from.toUpper(), to.toUpper()};

    // Only the first ENTDG row with a null FNEXTEXAM is read. With no such row, least stays empty,
    // and both stages then match candidates whose ftotpass is null or empty.
    QString least;
    {
      dbase::Folder office;
      QString openError;
      if (!office.open(dbfs, &openError)) throw CopyFailure{openError};
      dbase::Cursor degree = office.select(QStringLiteral("SELECT FLEASTEXAM FROM ENTDG WHERE FNEXTEXAM IS NULL"));
      if (degree.next()) least = degree.text(0).trimmed();
      progress_.yield();

      // Stage 1: the subjects of CUMMARKS.DBF, failed ones included.
      dbase::Cursor rows = office.select(
          QStringLiteral("select entcm.fdegree, entcm.fexamno, entcm.fregno, entcm.fsubcode, entcm.fmarks, "
                         "entcm.fpass, entcm.fpassmth, entst.fcollcode from entcm, entst where entcm.fdegree = "
                         "entst.fdegree and entcm.fregno = entst.fregno and ifnull(entst.ftotpass,'') = ? and "
                         "entcm.fregno between ? and ? order by entcm.fdegree, entcm.fexamno, entcm.fregno, "
                         "entcm.fsubcode")
              .toUpper(),
          {least.toUpper(), range[0], range[1]});
      // Stage 1 writes and uploads only when it selected rows, and its staging writer lives inside
      // this branch.
      const qint64 total = rows.rowCount();
      if (total > 0) {
        progress_.bar(0);
        shell::PipeFileWriter staging(shell::stagingFilePath(QStringLiteral("entcm.csv")));
        qint64 done = 0;
        while (rows.next()) {
          if (!rows.text(0).trimmed().isEmpty()) {
            progress_.caption("Export Utility . . . " + source + " - " + rows.text(0) + ", " + rows.text(1) + ", " +
                              rows.text(2) + ", " + rows.text(3));
            staging.writeRow(earlierLine(rows));
          }
          ++done;
          progress_.bar(static_cast<int>(done * 100 / total));
          keepResponsive();
        }
        staging.close();
        progress_.caption("Exporting to Web " + source + " - entcummarks");
        // Replaces the entvalmarks rows of every register number and exam that stage 1 staged.
        replaceEarlier(QStringLiteral("entcm.csv"));
      }
      unreadable_.add(office.unreadableValues());
    }

    // Stage 2: the passed subjects of the marks tables.
    qint64 rowCount = 0;
    {
      // Stage 2 opens the DBFS folder afresh and stages into entma.csv, a separate file from stage
      // 1's entcm.csv.
      shell::PipeFileWriter staging(shell::stagingFilePath(QStringLiteral("entma.csv")));
      dbase::Folder office;
      QString openError;
      if (!office.open(dbfs, &openError)) throw CopyFailure{openError};
      for (const QString& x : kLetters) {
        const QString sql =
            ("select entcm.fdegree, entcm.fexamno, entcm.fregno, entcm.fsubcode, entcm.fmarks, entcm.fpass, "
             "entcm.fpassmth, entst.fcollcode from entm" + x + " entcm, entst, entr" + x +
             " entre where entcm.fdegree = entst.fdegree and entcm.fregno = entst.fregno and entcm.fdegree = "
             "entre.fdegree and entcm.fregno = entre.fregno and entcm.fregno between ? and ? and "
             "ifnull(entst.ftotpass,'') = ? and entre.fresult = 'P' and entcm.fpass = 'True' order by "
             "entcm.fdegree, entcm.fexamno, entcm.fregno, entcm.fsubcode")
                .toUpper();
        // Bound in placeholder order: the two range bounds, then the least exam.
        dbase::Cursor rows = office.select(sql, {range[0], range[1], least.toUpper()});
        const qint64 total = rows.rowCount();
        if (total <= 0) continue;
        progress_.bar(0);
        qint64 done = 0;
        while (rows.next()) {
          if (!rows.text(0).trimmed().isEmpty()) {
            progress_.caption("Export Utility . . . MARKS" + x + " - " + rows.text(0) + ", " + rows.text(1) + ", " +
                              rows.text(2) + ", " + rows.text(3));
            staging.writeRow(earlierLine(rows));
          }
          // Counted even when the degree is blank, as in run.
          ++rowCount;
          ++done;
          progress_.bar(static_cast<int>(done * 100 / total));
          keepResponsive();
        }
      }
      staging.close();
      unreadable_.add(office.unreadableValues());
    }
    // Only stage-2 rows count here. With none, the run stops after stage 1 has already replaced
    // its rows.
    if (rowCount == 0) return {QStringLiteral("No Records found in all Marks Tables!!"), Icon::Critical};
    progress_.caption(QStringLiteral("Exporting marks table to entcummarks"));
    // A register number and exam present in both stages loses its stage-1 rows here, because the
    // update flags every matching row.
    replaceEarlier(QStringLiteral("entma.csv"));
    return finished();
  } catch (const CopyFailure& e) {
    return {e.message, Icon::Warning};
  } catch (const dbase::Error& e) {
    return {e.message(), Icon::Warning};
  } catch (const shell::SqlFailure& e) {
    return {e.description(), Icon::Warning};
  } catch (const shell::RunError& e) {
    return {e.message(), Icon::Warning};
  }
}

}  // namespace zemra::pg_admission
