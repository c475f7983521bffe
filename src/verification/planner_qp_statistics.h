#pragma once
// Question-paper statistics upload: the workbook QPST<InstCode>.xls that the
// operator copies into the DBFS folder is written row by row to the pipe file
// CSV/TMPQP.csv, loaded into the work table tmpmasqpscrcnt, and from there the
// statistics of known question papers are updated, new question papers added
// to masqp and new boards to masboard.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace zemra::verification {

// One worksheet of a workbook, cells read as text (row and column from 1).
class QpWorkbook {
 public:
  virtual ~QpWorkbook() = default;
  // Makes the sheet of that name current; false when the workbook has none.
  virtual bool selectSheet(const QString& name) = 0;
  virtual QString cell(int row, int column) const = 0;
};
// Opens an .xls workbook; null with an error text when it cannot.
using QpWorkbookOpener = std::function<std::unique_ptr<QpWorkbook>(const QString& path, QString& error)>;
// The opener for .xls (BIFF) files.
std::unique_ptr<QpWorkbook> openXlsWorkbook(const QString& path, QString& error);

class QpStatisticsUpload {
 public:
  // Receives the progress captions.
  std::function<void(const QString&)> caption;
  QpWorkbookOpener openWorkbook = openXlsWorkbook;

  // The whole upload with its messages, on the shared connection as it is.
  void run();
  // Writes the load file from the workbook's sheet and runs the statements;
  // returns the rows written. Throws shell::SqlFailure, shell::RunError
  // or std::runtime_error.
  int upload(const QSqlDatabase& db, const QString& workbookPath, const QString& sheet);
};

}  // namespace zemra::verification
