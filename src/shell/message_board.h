#pragma once
// The texts of the web portal's four message boards in `message_board`: reading
// each board's text and replacing it. Values are bound, so any text (quotes
// included) is stored as typed.
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace zemra::shell {

struct MessageBoard {
  const char* caption;  // frame caption in the window
  const char* key;      // college_code of its rows
};

// Flash, Main, Result and Exam App boards, in the window's order.
const std::array<MessageBoard, 4>& messageBoards();

// The text of the first row of a board's key (null counts as empty), or
// nullopt when the key has no row. Throws SqlFailure.
std::optional<QString> readBoardText(const QSqlDatabase& db, const QString& key);

// Replaces the text of every row of the key, or creates the key's row shown
// from 2000-01-01 to 2050-01-01 when it has none; display dates of existing
// rows stay. Throws SqlFailure; a failed save leaves the stored text as it was.
void saveBoardText(const QSqlDatabase& db, const QString& key, const QString& text);

}  // namespace zemra::shell
