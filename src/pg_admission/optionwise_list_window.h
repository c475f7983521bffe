#pragma once
// PGCANDLISTCOLL, "Candidate List (Optionswise). . .": for every course of the
// range, rebuilds its option-wise rows (unless "&371J" is ticked, which lists
// the last rebuild's 371(J) applicants only) and writes the option-wise list
// sheet.
#include "pg_admission/optionwise_range_window.h"

namespace zemra::pg_admission {

class OptionwiseListWindow : public CourseRangeListWindow {
  Q_OBJECT
 public:
  explicit OptionwiseListWindow(QWidget* parent = nullptr);

 protected:
  void listCourse(spreadsheet::Workbook& book, const ListCourse& course) override;
  // A statement that fails on a leftover merit work table drops that table
  // and runs once more.
  QSqlQuery runStatement(const QString& sql, const QVariantList& values) override;
};

}  // namespace zemra::pg_admission
