#pragma once
// PGCANDLISTOR, "Candidate List (Open Round). . .": for every course of the
// range, the college-wise list of the open round's interested applicants who
// hold no seat in the college. The run only reads the database.
#include "pg_admission/optionwise_range_window.h"

namespace zemra::pg_admission {

class OpenRoundListWindow : public CourseRangeListWindow {
  Q_OBJECT
 public:
  explicit OpenRoundListWindow(QWidget* parent = nullptr);

 protected:
  void listCourse(spreadsheet::Workbook& book, const ListCourse& course) override;
};

}  // namespace zemra::pg_admission
