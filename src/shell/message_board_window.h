#pragma once
// FRMMESSAGE: reads and replaces the texts of the portal's four message boards.
// Every activation reloads the boards that have a row; each "&Update" saves
// its own board as plain text.
#include <QWidget>
#include <array>

class QPushButton;
class QTextEdit;

namespace zemra::shell {

class MessageBoardWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MessageBoardWindow(QWidget* parent = nullptr);

  // Reloads the four boards from the database (what activation does).
  void loadBoards();
  // Saves board i (what its "&Update" does).
  void saveBoard(int index);

 protected:
  bool event(QEvent* e) override;

 private:
  std::array<QTextEdit*, 4> boxes_{};
  std::array<QPushButton*, 4> buttons_{};
  bool active_ = false;
};

}  // namespace zemra::shell
