#include "export/setup/setup_table.h"

#include "platform/dbase/folder.h"
#include "shell/run_error.h"

namespace zemra::exporting {

QString setupText(const dbase::Cursor& c, const char* column) {
  return shell::fieldText(c.value(QString::fromLatin1(column)));
}

QString setupNameText(const dbase::Cursor& c, const char* column) {
  const QVariant v = c.value(QString::fromLatin1(column));
  // The office export converted the name to text before replacing its
  // apostrophes; a Null name has no text and ends the run at this row.
  if (v.isNull()) throw shell::RunError(QStringLiteral("Invalid use of Null"));
  return shell::fieldText(v);
}

bool setupBlank(const dbase::Cursor& c, const char* column) {
  return setupText(c, column).trimmed().isEmpty();
}

QString setupFileName(const QString& entry, const QString& ext, const QStringList& known) {
  const QString dotExt = QLatin1Char('.') + ext;
  if (!entry.endsWith(dotExt, Qt::CaseInsensitive)) return {};
  const QString base = entry.chopped(dotExt.size());
  for (const QString& name : known)
    if (base.compare(name, Qt::CaseInsensitive) == 0) return name;
  return {};
}

}  // namespace zemra::exporting
