/*
 * Reads and writes message-board rows keyed by college_code, using runSql with bound values.
 * Saving first checks whether the key has any row. With no row, it inserts one with fixed display
 * dates; otherwise it updates the message of every row with that key.
 */
#include "shell/message_board.h"

#include "shell/sql_error.h"

namespace zemra::shell {

const std::array<MessageBoard, 4>& messageBoards() {
  static const std::array<MessageBoard, 4> boards = {{
      {"Flash Board", "0"},
      {"Main Board", "1"},
      {"Result Board", "RES"},
      {"Exam App Board", "EAF"},
  }};
  return boards;
}

std::optional<QString> readBoardText(const QSqlDatabase& db, const QString& key) {
  QSqlQuery q = runSql(db, QStringLiteral("select message from message_board where college_code = ?"),
                       {key});
  // No row gives nullopt; only the first row is read.
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

void saveBoardText(const QSqlDatabase& db, const QString& key, const QString& text) {
  // An empty box stores an empty text, not a null.
  const QVariant value = text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
  QSqlQuery found =
      runSql(db, QStringLiteral("select 1 from message_board where college_code = ?"), {key});
  // The insert runs only when the key has no row; otherwise the update covers every row of the
  // key.
  if (!found.next()) {
    runSql(db,
           QStringLiteral("insert into message_board(college_code, display_from, display_to, message)"
                          " values(?, '2000-01-01', '2050-01-01', ?)"),
           {key, value});
  } else {
    runSql(db, QStringLiteral("update message_board set message = ? where college_code = ?"),
           {value, key});
  }
}

}  // namespace zemra::shell
