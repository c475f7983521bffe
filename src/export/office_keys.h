#pragma once
// The office fields by which the exports match, join and key the rows they
// write on the web (degree, exam letter, register number, subject, college).
// A value there that is not one of its field's type ends the read with a
// clear error instead of a row keyed by an empty value.
#include <QStringList>

#include "platform/dbase/folder.h"

namespace zemra::exporting {

inline const QStringList& officeKeyFields() {
  static const QStringList fields{QStringLiteral("FDEGREE"),  QStringLiteral("FEXAMNO"),
                                  QStringLiteral("FREGNO"),   QStringLiteral("FSUBCODE"),
                                  QStringLiteral("FSSUBCODE"), QStringLiteral("FCOLLCODE")};
  return fields;
}

// Asks the folder to treat those fields, and `extra`, as keys in each table named.
inline void requireOfficeKeys(dbase::Folder& folder, const QStringList& tables, const QStringList& extra = {}) {
  for (const QString& table : tables) folder.requireReadable(table, officeKeyFields() + extra);
}

}  // namespace zemra::exporting
