#pragma once
// FRMPENDLIST, "Pending List . . .": what colleges and valuers have not yet
// entered. The Theory side writes the marks-not-entered report of a theory
// valuation and shows it in the preview; the I.A. / Practical side writes the
// pending counts per college, degree, exam letter and subject to a CSV file.
#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zemra::marks_control {

struct TheoryReportInputs;

class PendingListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PendingListWindow(QWidget* parent = nullptr);

  // Activation: the range boxes back to their defaults.
  void activate();
  // Click of cmdupdate: the theory marks-not-entered report.
  void Gen_Report_Data_th();
  // Click of cmdgen: the pending I.A. or practical counts.
  void Gen_Report_Data_iapr();
  // The five-valuation form of the theory report (no control runs it).
  void Gen_Report_Data_keep();

  // The last report file written or attempted.
  QString lastReportPath() const { return reportPath_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QLineEdit* box(int index) const { return text_.value(index); }
  void runTheory(const TheoryReportInputs& in, bool fiveValuations);
  void showError(const QString& number, const QString& description);

  QHash<int, QLineEdit*> text_;
  QHash<int, QCheckBox*> chk_;
  QRadioButton* opt_[2] = {};
  QPushButton* update_ = nullptr;
  QPushButton* gen_ = nullptr;
  QProgressBar* pb_ = nullptr;
  QLabel* status_ = nullptr;
  QHash<QWidget*, int> tabIndex_;
  QString reportPath_;
  bool hooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::marks_control
