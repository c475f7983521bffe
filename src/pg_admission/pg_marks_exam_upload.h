#pragma once
// The qualifying-marks upload from the SQL Server examination database: the
// applicants listed on the web are looked up in the examination database, the
// marks of their passed subjects (summed per four-character subject code) and
// their attempts per semester are collected there and loaded into the web
// tables entvalmarks and entattempt through the CSV staging files.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "pg_admission/pg_marks_exam_database.h"
#include "platform/dialogs/dialogs.h"

namespace zemra::pg_admission {

struct ExamUploadOptions {
  QString marksDatabase;  // the "Db." box: database of the marks and result tables
  bool attemptsOnly = false;
  bool reset = false;
  QString instCode;
};

// How an upload ended: the closing message and its icon. `finished` is true
// for the success path (the window shows its "Uploading Finished" caption).
struct ExamUploadOutcome {
  QString message;
  dialogs::Icon icon = dialogs::Icon::None;
  bool finished = false;
  bool programEnded = false;
};

// The statements sent to the examination database, built from fixed stems,
// the exam letter and the checked database names.
namespace exam_sql {
// The exam letters A..J of the marks and result tables.
QStringList examLetters();
// True for an empty box or a plain name ([A-Za-z0-9_]+).
bool isPlainDatabaseName(const QString& name);
QString studentsOfRun(const QString& examDb);
QString historyStudentsOfRun(const QString& examDb);
QString letterMarks(const QString& marksDb, const QString& letter);
QString attemptsOfRun(const QString& examDb);
QString historyAttemptsOfRun(const QString& examDb);
}  // namespace exam_sql

class ExamMarksUpload {
 public:
  // progress(-1) hides the bar, progress(n) shows it at n.
  using Progress = std::function<void(int)>;
  ExamMarksUpload(ExamDatabase& exam, Progress progress);

  // The examination database's name the statements use ("EXAM").
  static QString examDbName() { return QStringLiteral("EXAM"); }

  // Opens the examination database with the login of WVelmarch.INI in the
  // program folder (connect_sqlserver). Throws ExamDbError.
  void connect();
  // The whole upload (Export_Data): reopens the web connection, connects to
  // the examination database and runs the phases.
  ExamUploadOutcome run(const ExamUploadOptions& options);

 private:
  void examExec(const QString& sql, const QVariantList& params = {});
  std::vector<QVariantList> examSelect(const QString& sql);
  template <class F>
  auto withRetry(F&& step) -> decltype(step());
  void resetApplicants();
  void marksPhase(const QString& marksDb);
  bool loadMarks(bool reset);
  bool loadAttempts(bool reset);
  void writeStaging(const QString& fileName, const std::vector<QVariantList>& rows);
  void loadWeb(const QString& fileName, const QString& table, const QString& columns, bool reset);

  ExamDatabase& exam_;
  Progress progress_;
  QElapsedTimer sinceYield_;
};

}  // namespace zemra::pg_admission
