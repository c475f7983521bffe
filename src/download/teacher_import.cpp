/*
 * Appends the web database's eligible teachers to MASTEACH.DBF in an office folder the operator
 * types. importTeachers asks for confirmation, checks the folder and the file, and runs runImport
 * inside handlers that turn each error into a warning box. runImport reads every web row first,
 * may start the folder's program "1", then inserts only the teachers whose code the office table
 * lacks.
 */
#include "download/teacher_import.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <memory>
#include <optional>

#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"
#include "shell/unreadable_note.h"

namespace zemra::download {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// The office folder layer and the program start report no numbers of their own.
const char* const kNoErrorNumber = "-1";

// Keeps the message as a QString as well, so the handler shows it without converting back from
// runtime_error's std::string.
class TeacherImportError : public std::runtime_error {
 public:
  explicit TeacherImportError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

QString nullAsEmpty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The office's teacher names: "'" becomes "`", then the first 25 characters.
QString officeTeacherName(const QString& webName) {
  QString name = webName;
  // Example: O'Brien becomes O`Brien, and a 30-character name keeps only its first 25 characters.
  name.replace(QLatin1Char('\''), QLatin1Char('`'));
  return name.left(25);
}

struct Teacher {
  QString code, name, mobile;
};

void runImport(const QString& folder) {
  if (!shell::openConnection()) return;  // the program has been ended

  QSqlQuery web = shell::runSql(shell::mainConnection(),
                                QStringLiteral("select fteachcode, fteachname, fmobile from masteach "
                                               "where fvalelig = 'Yes' order by fteachcode"));
  // Every row is collected and the query finished before the first dialog, so no web cursor stays
  // open while the operator answers or the folder is written.
  std::vector<Teacher> teachers;
  while (web.next())
    teachers.push_back({nullAsEmpty(web.value(0)), nullAsEmpty(web.value(1)), nullAsEmpty(web.value(2))});
  web.finish();
  // An empty result stops before program "1" is offered or the folder is opened.
  if (teachers.empty()) {
    Dialogs::message(QStringLiteral("No Records found to import!!"), {}, Icon::Warning);
    return;
  }

  if (Dialogs::message(QStringLiteral("Run 1 exe"), {}, Icon::None, Buttons::YesNo) == Answer::Yes) {
    // The folder's own program "1", started beside the import and not waited for.
    const QString program = QDir(folder).filePath(QStringLiteral("1"));
    // A false result, whatever its cause, is reported as a missing file; the folder is the
    // program's working directory.
    if (!QProcess::startDetached(program, {}, folder))
      throw TeacherImportError(QStringLiteral("File not found: ") + QDir::toNativeSeparators(program));
  }

  // Every institution's office folder is read by the one dBASE folder layer
  // (the office drivers differed by institution; the tables do not).
  dbase::Folder office;
  QString error;
  if (!office.open(folder, &error)) throw dbase::Error(error);
  // A teacher counts as present by its code.
  office.requireReadable(QStringLiteral("masteach"), {QStringLiteral("FTEACHCODE")});

  for (const Teacher& t : teachers) {
    // Teachers are looked up one by one, and an existing code skips its teacher, so a rerun adds
    // only new codes and changes no existing row.
    if (office.select(QStringLiteral("select * from masteach.dbf where FTEACHCODE = ?"), {t.code}).next()) continue;
    office.exec(QStringLiteral("insert into masteach(FTEACHCODE, FTEACHNAME, FMOBILE) values(?, ?, ?)"),
                {t.code, officeTeacherName(t.name), t.mobile});
  }
  // Reached only when every insert succeeded; an exception skips this message and the list of
  // unreadable values.
  Dialogs::message(QStringLiteral("Import Completed!!"), {}, Icon::Information);
  shell::showUnreadableValues(office.unreadableValues());
}

}  // namespace

void importTeachers() {
  if (!Dialogs::askYesNo(QStringLiteral("Are you sure about importing teacher details!!"), {}, Icon::Question))
    return;
  // A cancelled input box gives no value and goes on as empty text.
  const std::optional<QString> answer = Dialogs::input(QStringLiteral("Enter CMS folder path"));
  const QString typed = answer.value_or(QString());

  const QString folder = shell::resolveOfficeFolder(typed);
  if (folder.isEmpty()) {
    Dialogs::message(QStringLiteral("Invalid path!!"));
    return;
  }
  // The file is checked before any web query, so a wrong folder costs no database work.
  if (shell::findOfficeFile(folder, QStringLiteral("MASTEACH.DBF")).isEmpty()) {
    Dialogs::message(QStringLiteral("masteach dbf not found in the folder selected!!"));
    return;
  }

  // Only these three error kinds are caught; rows inserted before a failure stay in the folder.
  try {
    runImport(folder);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(e.description() + QLatin1Char(' ') + e.number(), {}, Icon::Warning);
  } catch (const dbase::Error& e) {
    Dialogs::message(e.message() + QLatin1Char(' ') + QLatin1String(kNoErrorNumber), {}, Icon::Warning);
  } catch (const TeacherImportError& e) {
    Dialogs::message(e.message() + QLatin1Char(' ') + QLatin1String(kNoErrorNumber), {}, Icon::Warning);
  }
}

}  // namespace zemra::download
