#pragma once
// PGAUPDCUMMARKSWIN: the qualifying-marks upload from the SQL Server
// examination database (institutions 001, 023 and 048).
#include <QWidget>
#include <functional>
#include <memory>

#include "pg_admission/pg_marks_exam_database.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zemra::pg_admission {

class ExamMarksWindow : public QWidget {
  Q_OBJECT
 public:
  using DatabaseFactory = std::function<std::unique_ptr<ExamDatabase>()>;
  explicit ExamMarksWindow(QWidget* parent = nullptr);
  ~ExamMarksWindow() override;

  // The examination database the uploads use (tests put a stand-in here);
  // by default the ODBC connection.
  static void setDatabaseFactory(DatabaseFactory factory);

  // The upload (Export_Data); a second start while one runs is ignored.
  void exportData();

 private:
  QLineEdit* db_;
  QCheckBox* attemptsOnly_;
  QCheckBox* reset_;
  QPushButton* update_;
  QProgressBar* pb_;
  // SqlServerConnection: replaced at each upload, left open after it.
  std::unique_ptr<ExamDatabase> exam_;
  bool running_ = false;
};

}  // namespace zemra::pg_admission
