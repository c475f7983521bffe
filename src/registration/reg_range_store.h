#pragma once
// The blocks of serials in `mapcoll` as the registration-number range window
// shows and saves them: one block per degree, exam letter "A", college and
// admission type (null and empty both meaning no type).
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace zemra::registration {

// A block as the grid shows it.
struct RangeBlock {
  QString collCode;
  QString collName;  // name and town; empty when the town is missing
  QString first;     // ffrregno
  QString last;      // ftoregno
  QString issued;    // fregno, the last serial issued
  bool locked = false;
};

// A grid row as the save reads it (texts trimmed).
struct RangeRow {
  QString collCode;
  QString first;
  QString last;
  bool locked = false;
};

// The blocks of a degree and admission type whose college is known, ordered
// by first serial and college. Throws shell::SqlFailure.
std::vector<RangeBlock> loadRangeBlocks(const QSqlDatabase& db, const QString& degree,
                                        const QString& admType);

// Creates the block (free, with the prefix given and no serial issued) or, when
// it exists, sets its serials and its lock; the prefix and the last serial of
// an existing block stay. Throws shell::SqlFailure.
void saveRangeRow(const QSqlDatabase& db, const QString& degree, const QString& admType,
                  const QString& prefix, const RangeRow& row);

// The prefix of the degree and admission type's blocks (any exam letter), or
// nothing when the degree and type have no block. Throws shell::SqlFailure.
std::optional<QString> lookupRangePrefix(const QSqlDatabase& db, const QString& degree,
                                         const QString& admType);

}  // namespace zemra::registration
