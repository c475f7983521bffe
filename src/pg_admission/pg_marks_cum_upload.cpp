#include "pg_admission/pg_marks_cum_upload.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include "export/export_error.h"
#include "export/pipe_file.h"
#include "platform/dbase/folder.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

namespace {

const QStringList kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// A file of the folder by name, matched without regard to letter case as
// the office's file system does; empty when there is none.
QString findFile(const QString& folder, const QString& name) {
  const QStringList entries = QDir(folder).entryList(QDir::Files);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(e);
  return {};
}

struct CopyFailure {
  QString message;
};

// The degree expression of the total and group rows: digits 1 to 5 removed.
const QString kShortDegree = QStringLiteral(
    "replace(replace(replace(replace(replace(c.fdegree,'1',''),'2',''),'3',''),'4',''),'5','')");
const QString kInsertHead = QStringLiteral(
    "insert ignore into entvalmarks(fregno, fdegree, fexamno, fcollcode, fsubtype, fsubcode, fmaxmarks, "
    "fsecmarks, fclass, fdeleted) ");
const QString kFromMapped = QStringLiteral(
    " from entcummarks c, tmpentsubdet s where c.fdegree = s.fdegree And c.fexamno = s.fexamno "
    "And c.fsubcode = s.fsubcode");

QString totalsInsert() {
  return kInsertHead + "select c.fregno, " + kShortDegree +
         ", c.fexamno, c.fcollcode, 'T' as fsubtype, 'ATOT' as fentsubcode, sum(s.fsmaxmarks) as fmaxmarks, "
         "sum(c.fmarks) as fmarks, 'X', null" + kFromMapped + " group by c.fregno, " + kShortDegree +
         ", c.fexamno, c.fcollcode";
}

QString groupInsert(const QString& type) {
  const QString head = kInsertHead + "select c.fregno, " + kShortDegree +
                       ", c.fexamno, c.fcollcode, s.fentsubtype, s.fentsubcode, sum(s.fsmaxmarks) as fmaxmarks, "
                       "sum(c.fmarks) as fmarks, 'X', null" + kFromMapped + " and s.fentsubtype = '" + type + "'";
  // "L" groups are formed on the shortened degree code, "O" groups on the
  // code as stored; both write the shortened code.
  if (type == QLatin1String("L"))
    return head + " group by c.fregno, " + kShortDegree +
           ", c.fexamno, c.fcollcode, s.fentsubcode order by c.fregno, c.fdegree, c.fexamno, s.fentsubcode";
  return head + " group by c.fregno, c.fdegree, c.fexamno, c.fcollcode, s.fentsubcode order by c.fregno, " +
         kShortDegree + ", c.fexamno, s.fentsubcode";
}

}  // namespace

QString cumMarksText(const QVariant& marks, const QVariant& grace) {
  const double sum = (marks.isNull() ? 0.0 : marks.toDouble()) + (grace.isNull() ? 0.0 : grace.toDouble());
  QString text = QString::number(sum, 'f', 4);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString shortDegreeCode(const QString& degree) {
  QString out;
  for (QChar c : degree)
    if (c < QLatin1Char('1') || c > QLatin1Char('5')) out += c;
  return out;
}

CumMarksUpload::CumMarksUpload(CumMarksProgress progress) : progress_(std::move(progress)) {}

CumMarksOutcome CumMarksUpload::finished() {
  shell::closeConnection();
  progress_.caption(QStringLiteral("Export Utility...Uploading Finished..."));
  progress_.yield();
  return {QStringLiteral("Exported Successfully"), dialogs::Icon::Information, true};
}

CumMarksOutcome CumMarksUpload::run(const QString& folder, const QString& from, const QString& to) {
  using dialogs::Icon;
  progress_.bar(-1);
  try {
    const QString dbfs = shell::session().programPath(QStringLiteral("DBFS"));
    if (!QDir().mkpath(dbfs)) throw CopyFailure{QStringLiteral("Path not found")};
    if (findFile(folder, QStringLiteral("CUMMARKS.DBF")).isEmpty()) return finished();
    progress_.yield();

    // The file set, copied over the previous copies.
    struct Copy {
      QString source, target, error;
    };
    std::vector<Copy> copies = {{"DEGREE.DBF", "ENTDG.DBF", "Error in file DEGREE"},
                                {"CUMMARKS.DBF", "ENTCM.DBF", "Error in file CUMMARKS"},
                                {"STUDENT.DBF", "ENTST.DBF", "Error in file STUDENT"}};
    for (const QString& x : kLetters) {
      copies.push_back({"RESULT" + x + ".DBF", "ENTR" + x + ".DBF", "Error in file RESULT" + x});
      copies.push_back({"MARKS" + x + ".DBF", "ENTM" + x + ".DBF", "Error in file MARKS" + x});
    }
    for (const Copy& c : copies) {
      const QString source = findFile(folder, c.source);
      if (source.isEmpty()) return {c.error, Icon::Warning};
      const QString target = QDir(dbfs).filePath(c.target);
      if (QFile::exists(target) && !QFile::remove(target)) throw CopyFailure{QStringLiteral("Permission denied")};
      QFile in(source);
      if (!in.copy(target)) throw CopyFailure{in.errorString()};
    }
    progress_.yield();

    qint64 rowCount = 0;
    {
      exporting::PipeFileWriter staging(exporting::stagingFilePath(QStringLiteral("entma.csv")));
      dbase::Folder office;
      QString openError;
      if (!office.open(dbfs, &openError)) throw CopyFailure{openError};
      for (const QString& x : kLetters) {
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
        if (total <= 0) continue;
        progress_.bar(0);
        qint64 done = 0;
        while (rows.next()) {
          const QString degree = rows.text(0);
          if (!degree.trimmed().isEmpty()) {
            progress_.caption("Export Utility . . . MARKS" + x + " - " + degree + ", " + rows.text(1) + ", " +
                              rows.text(2) + ", " + rows.text(3));
            staging.writeRow(QStringList{degree, rows.text(1), rows.text(2), rows.text(3), rows.text(8),
                                         cumMarksText(rows.value(4), rows.value(5)), rows.text(6).left(1),
                                         rows.text(7)});
          }
          ++rowCount;
          ++done;
          progress_.bar(static_cast<int>(done * 100 / total));
        }
      }
      staging.close();
    }
    if (rowCount == 0) return {QStringLiteral("No Records found in all Marks Tables!!"), Icon::Critical};

    progress_.caption(QStringLiteral("Exporting marks table to entcummarks"));
    if (!shell::openConnection()) return {QString(), Icon::None, false, true};
    QSqlDatabase web = shell::mainConnection();
    shell::runSql(web, QStringLiteral("truncate table entcummarks"));
    exporting::loadPipeFile(web, exporting::stagingFilePath(QStringLiteral("entma.csv")),
                            QStringLiteral("entcummarks"),
                            QStringLiteral("fdegree, fexamno, fregno, fsubcode, fcollcode, fmarks, fpass, fpassmth"));
    // The mapped subjects are built before the candidate's rows are replaced,
    // so that removal and replacement run in one transaction.
    shell::runSql(web, QStringLiteral("drop table if exists tmpentsubdet"));
    shell::runSql(web, QStringLiteral(
                           "create table tmpentsubdet select fdegree, fexamno, concat(fsubcode, fssubcode) as "
                           "fsubcode, fentsubname, fentsubcode, fentsubtype, fsmaxmarks from subject where "
                           "ifnull(fentsubcode,'') <> '' and ifnull(fentsubtype,'') <> ''"));
    shell::runSql(web, QStringLiteral("create index tmpentsubdet_idx ON tmpentsubdet (fdegree, fexamno, fsubcode)"));
    if (!web.transaction()) throw shell::SqlFailure(web.lastError());
    try {
      if (from != QLatin1String("0") && to == from) {
        shell::runSql(web, QStringLiteral("update entvalmarks a, entcummarks b set a.fdeleted = 'T' where "
                                          "a.fregno = b.fregno and a.fexamno = b.fexamno and a.fregno between ? and ?"),
                      {from, to});
        shell::runSql(web, QStringLiteral("delete from entvalmarks where fdeleted = 'T' and fregno between ? and ?"),
                      {from, to});
      }
      shell::runSql(web, totalsInsert());
      shell::runSql(web, groupInsert(QStringLiteral("L")));
      shell::runSql(web, groupInsert(QStringLiteral("O")));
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
  } catch (const exporting::ExportError& e) {
    return {e.message(), Icon::Warning};
  }
}

}  // namespace zemra::pg_admission
