#pragma once
// Frameprint: the print options over the preview's display. It holds the
// controls only; the preview window runs the print when cmdprint is clicked.
#include <QFrame>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zemra::shell {

class PrintPanel : public QFrame {
  Q_OBJECT
 public:
  explicit PrintPanel(QWidget* parent = nullptr);

  // Enabled and shown with the mode "&DOS", the range "&All" and the installed
  // printers listed, none chosen.
  void openPanel();
  // Disabled and hidden; nothing else changes.
  void closePanel();
  bool isOpen() const { return isEnabled(); }

  QCheckBox* spool;         // chk(0)
  QRadioButton* dos;        // Opt(0)
  QRadioButton* windows;    // Opt(1)
  QComboBox* printers;      // CMB(3)
  QRadioButton* rangeAll;   // Opt(2)
  QRadioButton* rangeCurrent;  // Opt(3)
  QRadioButton* rangePages;    // Opt(4)
  QLineEdit* pagesText;     // Text(0)
  QComboBox* paper;         // CMB(0)
  QComboBox* orientation;   // CMB(1)
  QPushButton* print;       // cmdprint
  QPushButton* cancel;      // cmdcancel

 private:
  QButtonGroup* modes_;
  QButtonGroup* ranges_;
};

}  // namespace zemra::shell
