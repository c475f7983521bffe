#pragma once
// frmHLPItem: the lookup list's modal window. It shows the entries it is given
// (description, 100 blanks, code) and keeps the operator's choice: Enter or a
// double click chooses the current entry, Esc chooses nothing, the close box
// keeps what the last key released in the list reached.
#include <QDialog>

#include "shell/lookup.h"

class QLabel;
class QListWidget;

namespace zemra::shell {

class LookupWindow : public QDialog {
  Q_OBJECT
 public:
  explicit LookupWindow(const QStringList& entries, QWidget* parent = nullptr);

  LookupResult choice() const { return choice_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void takeCurrent();

  QListWidget* list_;
  QLabel* panel1_;
  LookupResult choice_;
};

}  // namespace zemra::shell
