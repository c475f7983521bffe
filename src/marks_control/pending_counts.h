#pragma once
// The pending I.A. or practical counts: per college, degree, exam letter and
// subject, how many mark slots of fee-paid, present, not-yet-passed
// candidates still have no mark, written to CSV\IAMISS.csv or CSV\PRMISS.csv
// of the program folder (only groups with a missing mark).
#include <QString>
#include <stdexcept>

namespace zemra::marks_control {

struct PendingRanges {
  bool ia = false;  // false: the practical form
  QString degreeFrom, degreeTo;
  QString examFrom, examTo;
  QString regnoFrom, regnoTo;
  QString subjectFrom, subjectTo;
};

// A report file that could not be written (number and description as shown).
class ReportFileFailure : public std::runtime_error {
 public:
  ReportFileFailure(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

// The output file of a form: <program folder>/CSV/IAMISS.csv or PRMISS.csv.
QString pendingCountsPath(bool ia);

// Deletes the form's previous file, runs the count on the shared connection
// and writes the file. Returns the number of rows written (0: no file).
// Throws shell::SqlFailure or ReportFileFailure.
int writePendingCounts(const PendingRanges& ranges);

}  // namespace zemra::marks_control
