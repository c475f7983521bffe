#pragma once
// The course-range window that the college-wise PG lists share: University
// box, course range, "&371J" box and "&Generate". The Generate run reconnects,
// takes the courses of the range that are not deleted and have merit rows,
// adds a workbook and lets the list write each course; the workbook is saved
// in the program folder and opened in the spreadsheet program at the end.
#include <QHash>
#include <QWidget>

#include "pg_admission/list_sheet_layout.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class CourseRangeListWindow : public QWidget {
  Q_OBJECT
 public:
  // Click of cmdupdate. A second click while a run goes on is ignored.
  void generate();

 protected:
  CourseRangeListWindow(const QString& name, const QString& caption, int checkTop, const QString& fileStem,
                        QWidget* parent);
  // Writes one course of the list into the run's workbook.
  virtual void listCourse(spreadsheet::Workbook& book, const ListCourse& course) = 0;
  // Runs a statement of the run on the shared connection.
  virtual QSqlQuery runStatement(const QString& sql, const QVariantList& values);
  void setProgress(const QString& text);

  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* box(int index) const { return text_.value(index); }
  QHash<int, QLineEdit*> text_;
  QGroupBox* frame_ = nullptr;
  QCheckBox* chk_ = nullptr;
  QPushButton* update_ = nullptr;
  QLabel* status_ = nullptr;
  QString fileStem_;
  bool running_ = false;
  bool placed_ = false;
};

}  // namespace zemra::pg_admission
