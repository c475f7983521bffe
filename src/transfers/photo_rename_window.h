#pragma once
// The window FRMRENAMEPHOTOS ("Rename Photos . . ."): its one button copies
// every student's admission photo into the photo folder under the student's
// registration (or roll) number.
#include <QWidget>

class QPushButton;

namespace zemra::transfers {

class PhotoRenameWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PhotoRenameWindow(QWidget* parent = nullptr);

 private:
  void rename();
  void renameRows();

  QPushButton* Command1_;
  bool running_ = false;
};

}  // namespace zemra::transfers
