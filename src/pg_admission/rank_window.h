#pragma once
// PGAGENMERIT: rank generation for a range of post-graduate courses.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class RankWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RankWindow(QWidget* parent = nullptr);
  // The rank generation; a second start while one runs is ignored.
  void generate();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QGroupBox* frame_;
  QLineEdit* text_[3];
  QPushButton* update_;
  bool running_ = false;
};

}  // namespace zemra::pg_admission
