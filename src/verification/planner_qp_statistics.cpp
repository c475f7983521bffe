/*
 * Reads the question-paper statistics sheet of an .xls workbook and merges it into masqp and
 * masboard. run() asks the operator to copy QPST<InstCode>.xls into the DBFS folder and checks
 * that it is there, then calls upload(). upload() opens the file through the replaceable
 * openWorkbook opener and selects the sheet. It writes one pipe-file row per sheet row to the
 * staging file, loads that file into the work table tmpmasqpscrcnt and runs the merge statements.
 * XlsWorkbook backs the .xls opener only when the build defines ZEMRA_HAVE_FREEXL; failures in
 * upload() arrive as exceptions that run() turns into message boxes.
 */
#include "verification/planner_qp_statistics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"

#ifdef ZEMRA_HAVE_FREEXL
#include <freexl.h>
#endif

namespace zemra::verification {
namespace {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

#ifdef ZEMRA_HAVE_FREEXL
// Owns the freexl handle given by openXlsWorkbook and closes it on destruction. rows_ and columns_
// hold the size of the sheet last selected, so cell() returns empty text until selectSheet()
// succeeds.
class XlsWorkbook : public QpWorkbook {
 public:
  explicit XlsWorkbook(const void* handle) : handle_(handle) {}
  ~XlsWorkbook() override { freexl_close(handle_); }
  bool selectSheet(const QString& name) override {
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
    // Sheets are matched by name ignoring case, and the first match becomes active. Its size is
    // read at once so that cell() can range-check.
    for (unsigned short i = 0; i < count; ++i) {
      const char* sheetName = nullptr;
      if (freexl_get_worksheet_name(handle_, i, &sheetName) != FREEXL_OK || !sheetName) continue;
      if (QString::fromUtf8(sheetName).compare(name, Qt::CaseInsensitive) != 0) continue;
      if (freexl_select_active_worksheet(handle_, i) != FREEXL_OK) return false;
      return freexl_worksheet_dimensions(handle_, &rows_, &columns_) == FREEXL_OK;
    }
    return false;
  }
  QString cell(int row, int column) const override {
    // Positions here start at 1 and freexl's at 0, so cell(2, 1) reads freexl row 1, column 0. A
    // position outside the selected sheet, or a failed read, yields empty text.
    if (row < 1 || column < 1 || static_cast<unsigned>(row) > rows_ ||
        static_cast<unsigned>(column) > columns_)
      return {};
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle_, row - 1, static_cast<unsigned short>(column - 1), &v) != FREEXL_OK)
      return {};
    switch (v.type) {
      case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
      case FREEXL_CELL_DOUBLE:
        // Fifteen significant digits in 'g' form print a whole number stored as a double without a
        // fraction, so 250.0 becomes "250".
        return QString::number(v.value.double_value, 'g', 15);
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        // These cell types are all read from freexl's text member and returned unchanged.
        return QString::fromUtf8(v.value.text_value);
      default:
        return {};
    }
  }

 private:
  const void* handle_;
  unsigned int rows_ = 0;
  unsigned short columns_ = 0;
};
#endif

// "yyyymmdd" as "yyyy-mm-dd": characters 1-4, 5-6 and the last two.
QString loadDate(const QString& eightDigits) {
  // For an eight-digit input, "12345678" yields "1234-56-78".
  return eightDigits.left(4) + QLatin1Char('-') + eightDigits.mid(4, 2) + QLatin1Char('-') + eightDigits.right(2);
}

// Shows the wait cursor for as long as the object lives, so every return path of run(), including
// the early ones, restores the cursor.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

std::unique_ptr<QpWorkbook> openXlsWorkbook(const QString& path, QString& error) {
#ifdef ZEMRA_HAVE_FREEXL
  const void* handle = nullptr;
  // QFile::encodeName gives the path in the local file-system encoding for freexl_open.
  const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
  if (rc != FREEXL_OK) {
    // A handle returned together with a failure code is closed here. The caller gets only the
    // message, which carries freexl's code.
    if (handle) freexl_close(handle);
    error = QStringLiteral("The workbook %1 cannot be read (code %2)").arg(path).arg(rc);
    return nullptr;
  }
  return std::make_unique<XlsWorkbook>(handle);
#else
  error = QStringLiteral("Reading .xls workbooks is not available in this build");
  return nullptr;
#endif
}

int QpStatisticsUpload::upload(const QSqlDatabase& db, const QString& workbookPath, const QString& sheet) {
  auto show = [this](const QString& t) {
    if (caption) caption(t);
  };
  QString error;
  std::unique_ptr<QpWorkbook> book = openWorkbook(workbookPath, error);
  // A workbook that cannot be opened, or a missing sheet, ends the upload before the staging file
  // is written.
  if (!book) throw std::runtime_error(error.toStdString());
  if (!book->selectSheet(sheet))
    throw std::runtime_error(("The workbook has no worksheet " + sheet).toStdString());

  // The writer's scope ends before loading, so the file is complete and closed when the database
  // reads it.
  const QString loadFile = shell::stagingFilePath("TMPQP.csv");
  int written = 0;
  {
    // The subject name (second field) has its apostrophes turned into backquotes.
    shell::PipeFileWriter out(loadFile, shell::Backquoted::fields({1}));
    // Row 1 is never read. Reading stops at the first row whose column 1 is blank after trimming,
    // so a gap in the codes ends the file even if later rows hold data.
    for (int row = 2;; ++row) {
      const QString qp = book->cell(row, 1);
      if (qp.trimmed().isEmpty()) break;
      show("Creating CSV file...QPCode : " + qp);
      // Sheet columns 1, 4, 6, 2, 3, 15, 17, 18, 20, 23, 19 and 33 map, in this order, to the load
      // columns fqpcode through fdeggrp named in loadPipeFile below. Column 2 goes through
      // loadDate, and every row is loaded as not deleted ('F').
      out.writeRow(QStringList{qp, book->cell(row, 4), book->cell(row, 6), loadDate(book->cell(row, 2)),
                               book->cell(row, 3), book->cell(row, 15), book->cell(row, 17),
                               book->cell(row, 18), book->cell(row, 20), book->cell(row, 23),
                               book->cell(row, 19), book->cell(row, 33), "F"});
      ++written;
    }
    show("CSV uploading in progress...");
    out.close();
  }

  // The work table is rebuilt on every run with masqp's structure, so the loaded columns line up
  // with those the later statements copy.
  shell::runSql(db, "drop table if exists tmpmasqpscrcnt");
  shell::runSql(db, "create table tmpmasqpscrcnt like masqp");
  shell::loadPipeFile(db, loadFile, "tmpmasqpscrcnt",
                          "fqpcode, fsubname, fmaxmarks, fdoe, fsession, fboard, fspresent, fapresent, ftotpkt1, "
                          "fvalpkt1, fcodecount, fdeggrp, fdeleted");
  // A paper already in masqp gets only its statistics columns refreshed; its name, maximum marks,
  // date and session stay as they were.
  shell::runSql(db,
                "update masqp q, tmpmasqpscrcnt x set q.fboard = x.fboard, q.fspresent = x.fspresent, "
                "q.fapresent = x.fapresent, q.ftotpkt1 = x.ftotpkt1, q.fvalpkt1 = x.fvalpkt1, "
                "q.fcodecount = x.fcodecount, q.fdeggrp = x.fdeggrp where q.fqpcode = x.fqpcode");
  // Runs after the update. insert ignore skips any row that would repeat a unique key of masqp, so
  // only new question papers are added.
  shell::runSql(db,
                "insert ignore into masqp(fqpcode, fsubname, fmaxmarks, fdoe, fsession, fboard, fspresent, "
                "fapresent, ftotpkt1, fvalpkt1, fcodecount, fdeggrp, fdeleted) select fqpcode, fsubname, "
                "fmaxmarks, fdoe, fsession, fboard, fspresent, fapresent, ftotpkt1, fvalpkt1, fcodecount, "
                "fdeggrp, fdeleted from tmpmasqpscrcnt");
  // Each distinct board code gets a masboard row with the code as its name and an empty chairman,
  // unless a unique key of masboard already holds that row.
  shell::runSql(db,
                "insert ignore into masboard(fboardcode, fboardname, fchairman, fdeleted) select distinct "
                "fboard, fboard, '', 'F' from tmpmasqpscrcnt");
  // The count is of sheet rows written to the file, not of rows added or changed in masqp.
  return written;
}

void QpStatisticsUpload::run() {
  BusyCursor busy;
  const shell::Session& s = shell::session();
  const QString instCode = s.profile.instCode;
  // Both folders are created when absent, so the operator has a place to copy the workbook to and
  // the staging file has a folder.
  QDir().mkpath(s.programPath("DBFS"));
  QDir().mkpath(s.programPath("CSV"));
  const QString dbfs = QDir::toNativeSeparators(s.programPath("DBFS"));
  if (Dialogs::message("Copy QPST" + instCode + ".xls to " + QDir::toNativeSeparators(s.programFolder()) +
                           "\\DBFS Folder and Click OK to proceed",
                       {}, Icon::None, Buttons::OkCancel) != Answer::Ok)
    return;
  const QString workbook = s.programPath("DBFS/QPST" + instCode + ".xls");
  if (!QFile::exists(workbook)) {
    Dialogs::message("QPST" + instCode + ".xls File not found!!", {}, Icon::Warning);
    return;
  }
  QFile::remove(shell::stagingFilePath("QPST" + instCode + ".csv"));
  try {
    // The sheet name is the file name without its extension: QPST followed by the institution
    // code.
    upload(shell::mainConnection(), workbook, "QPST" + instCode);
  } catch (const shell::SqlFailure& f) {
    Dialogs::message("Unspecified Error : " + f.number() + " : " + f.description());
    return;
  } catch (const shell::RunError& e) {
    Dialogs::message("Unspecified Error : -1 : " + e.message());
    return;
  } catch (const std::exception& e) {
    Dialogs::message("Unspecified Error : -1 : " + QString::fromStdString(e.what()));
    return;
  }
  if (caption) caption("CSV uploading completed...");
  Dialogs::message("Uploaded Successfully!!", {}, Icon::Information);
  if (caption) caption("Upload QP Statistics");
}

}  // namespace zemra::verification
