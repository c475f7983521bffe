#pragma once
// The first-semester import: newly admitted students of a degree, college
// range and register-number range who have a student identifier are added to
// the office system's tables: the student master (STUDENT.DBF), the result
// table of the exam letter (RESULT<x>.DBF) and the subject options
// (OPTIONS.DBF) in the folder the operator names, and the student identifier
// table (studid) in the office's identifier folder. Rows already present are
// never changed, so a run can be repeated and adds only what is missing.
// Nothing is written into the web database.
#include <QString>

namespace zemra::download {

struct OfficeStudentInputs {
  QString downloadPath;  // text(5)
  QString degree;        // text(0), a LIKE pattern
  QString exam;          // text(1), the exam letter
  QString collegeFrom;   // text(6)
  QString collegeTo;     // text(7)
  QString regFrom;       // text(2)
  QString regTo;         // text(3)
  QString academicYear;  // text(4), must be filled
};

// Where the import shows its progress: the hourglass and the status panel.
class OfficeStudentProgress {
 public:
  virtual ~OfficeStudentProgress() = default;
  virtual void setBusy(bool busy) = 0;
  virtual void setStatus(const QString& text) = 0;
  // Called between students so that the window can repaint now and then.
  virtual void yieldToWindow() {}
};

struct OfficeStudentCounts {
  int students = 0;  // rows added to the student master and to studid
  int results = 0;   // rows added to RESULT<x>
  int options = 0;   // rows added to OPTIONS
};

enum class OfficeStudentEnd { Refused, Imported, Failed };

// The folder of the office's student identifier table, from the installation
// settings ([OfficeFolders] StudentIdFolder, "K:\EMPTY" by default).
QString studentIdFolder();

class OfficeStudentImport {
 public:
  OfficeStudentImport(OfficeStudentInputs inputs, OfficeStudentProgress& progress);

  // Runs the import and shows its closing message (or the reason it stopped).
  OfficeStudentEnd run();

  // The box (index of text(n)) to take the focus after the run; -1 for none.
  int focusBox() const { return focusBox_; }
  const OfficeStudentCounts& counts() const { return counts_; }

 private:
  bool checkInputs();
  OfficeStudentEnd importRows();

  OfficeStudentInputs in_;
  OfficeStudentProgress& progress_;
  OfficeStudentCounts counts_;
  int focusBox_ = -1;
};

}  // namespace zemra::download
