#pragma once
// FRMVERIFY2, "Verify - 2": single-purpose corrections of the examination
// tables, one frame each — subject change and removal on examination
// applications, blocking applications, IA and practical mark slots, degree
// selection and the student-portal push, college and centre change, and the
// fresh-examination letter — plus a hidden answer-book allotment and two
// routines that no control invokes (the examination-date planner and the
// question-paper statistics upload).
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::verification {

class VerifyTwoWindow : public QWidget {
  Q_OBJECT
 public:
  explicit VerifyTwoWindow(QWidget* parent = nullptr);

  // What happens each time the window becomes the active window.
  void activate();

  // Routines of the window that no control invokes.
  void Gen_Exam_Dates();
  void Upload_QP_Statistics();

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void buildFrames();
  QLineEdit* box(int index) const { return text_[static_cast<size_t>(index)]; }
  QString typed(int index) const;
  // The first of the boxes whose text is empty after trimming, or -1.
  int firstEmpty(std::initializer_list<int> boxes) const;

  void degreeSelection();
  void changeSubject();
  void removeSubject();
  void block(int index);
  void changeCentre();
  void pushToPortal();
  void showFreshExam();
  void updateFreshExam();
  void changeCollege();
  void updateIaPr();
  void allotAnswerBooks();
  void showStudent(const QString& name, const QString& college, const QString& degree);

  std::array<QLineEdit*, 31> text_{};
  std::array<QCheckBox*, 4> chk_{};
  std::array<QComboBox*, 2> cmb_{};
  QLabel* lname_ = nullptr;
  QLabel* loldcoll_ = nullptr;
  QLabel* ldeg_ = nullptr;
  QLabel* stlabel_ = nullptr;
  QGroupBox* frame7_ = nullptr;
  bool activationHooked_ = false;
  bool allotting_ = false;
};

}  // namespace zemra::verification
