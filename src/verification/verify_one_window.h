#pragma once
// FRMVERIFY, the window "Verify - 1": the inspection report ("&Verify"),
// college portal logins ("Create / &Reset Password"), tagged practical-centre
// changes ("&Change Tagged College", "Change Tagged college in group"),
// subject and mark-slot additions and the college change of a registration
// range ("&Add"). Its text boxes form one array `text(0)` .. `text(29)`: every
// box selects its text on focus, upper-cases what is typed (the four key
// boxes excepted), and F1 opens the lookup list for the code boxes.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::grid {
class SpreadGrid;
}

namespace zemra::verification {

class VerifyOneWindow : public QWidget {
  Q_OBJECT
 public:
  explicit VerifyOneWindow(QWidget* parent = nullptr);

  QLineEdit* box(int index) const { return text_.at(size_t(index)); }

  // The window's commands, as their buttons run them.
  void cmdverify_Click();      // inspection report
  void cmdcreate_Click();      // create or reset a college's admin login
  void cmdpass_Click();        // change a type-40 login's key
  void cmddegsel_Click();      // college-degree and college-exam lists
  void cmdupdiapr_Click();     // placeholder mark slots
  void cmdreg_Click();         // candidate's practical slots
  void cmdchange_Click();      // tagged centre of a group
  void cmdsearch1_Click();     // group grid
  void cmdchange1_Click();     // ticked grid rows
  void cmdreg1_Click();        // candidate for an addition
  void cmdadd_Click();         // subject or mark-slot addition
  void cmdcollchange_Click();  // college of a registration range
  void CMB_Click();            // Sub. Cd. box from the Subject list

  // The range defaults set at every activation.
  void applyRangeDefaults();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QLineEdit* makeBox(int index, int maxLength, QWidget* parent);
  void lookupFor(int index);
  void leaveBox(int index);
  void focus(int index);

  std::array<QLineEdit*, 30> text_{};
  std::array<QComboBox*, 3> cmb_{};
  std::array<QCheckBox*, 2> chk_{};
  QLabel* lbname_ = nullptr;
  QLabel* lbcoll_ = nullptr;
  QLabel* lbname1_ = nullptr;
  grid::SpreadGrid* spread_ = nullptr;
  bool activationHooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::verification
