/*
 * Copies each ticked IA set-up file of a folder into the program's DBFS folder, opens it as a
 * dBase folder and sends it to the web database one row at a time. run() wraps runFiles(), which
 * looks up the folder's alternate degree code once. For each file, runFiles reopens the shared
 * connection, walks the cursor and hands every row whose key column is filled to handleRow(),
 * which picks one handler per table. Each handler sets the progress caption in caption_, checks
 * for the row with found(), and then updates or inserts it through exec(). Exceptions from any
 * step end the run in run()'s handlers with a warning.
 */
#include "export/setup/row_by_row_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/phases/degrees_shared.h"
#include "export/setup/setup_table.h"
#include "export/office_keys.h"
#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/college_logins.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/unreadable_note.h"

namespace zemra::exporting {

using dialogs::Dialogs;

namespace {

// One IA file: its name as matched against the list entries, the index of the tick box in
// RowByRowInputs::ticked that enables it, and the column that setupBlank checks, so rows without
// it are passed over.
struct IaFile {
  const char* name;
  int box;
  const char* key;  // the column that must not be blank
};
const IaFile kFiles[] = {{"IACOLL", 0, "fcollcode"},
                         {"IADEG", 1, "fdegree"},
                         {"IASUB", 2, "fdegree"},
                         {"IASTUD", 3, "fregno"},
                         {"IAMARKS", 4, "fdegree"}};

// Linear search by exact, case-sensitive name; it returns nullptr for any file outside kFiles,
// which runFiles then skips.
const IaFile* fileOf(const QString& name) {
  for (const IaFile& f : kFiles)
    if (name == QLatin1String(f.name)) return &f;
  return nullptr;
}

// The five names, in table order, handed to setupFileName so a list entry can be matched to one of
// them.
QStringList knownNames() {
  QStringList names;
  for (const IaFile& f : kFiles) names << QString::fromLatin1(f.name);
  return names;
}

// Used on college, subject and student names and on the exam date: each "'" becomes "`", so "St
// Mary's" gives "St Mary`s".
QString backquoted(QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('`')); }

// Every value goes in as text: an empty or Null field as the empty text, not
// as NULL.
QSqlQuery exec(const QSqlDatabase& web, const QString& sql, QVariantList params) {
  // params is a copy, so the caller's list stays as it was; only string variants holding a null
  // QString are rewritten, while empty non-null texts and other types pass unchanged.
  for (QVariant& v : params)
    if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = QVariant(QStringLiteral(""));
  return shell::runSql(web, sql, params);
}

// True when the query yields at least one row; only the first row is read, so several matches on
// the web count the same as one.
bool found(const QSqlDatabase& web, const QString& sql, const QVariantList& params) {
  QSqlQuery q = exec(web, sql, params);
  return q.next();
}

}  // namespace

RowByRowSetupExport::RowByRowSetupExport(RowByRowInputs inputs, shell::ProgressSink& progress)
    : in_(std::move(inputs)), progress_(progress) {}

RowByRowSetupExport::~RowByRowSetupExport() = default;

// An empty code gives empty text. The first character's code is written in decimal, and right(3)
// takes at most three characters, so a short code is kept whole: "AB" gives "65AB".
QString RowByRowSetupExport::internalCode(const QString& collegeCode) {
  if (collegeCode.isEmpty()) return {};
  return QString::number(collegeCode.at(0).unicode()) + collegeCode.right(3);
}

// end_ starts at Finished on every call. runFiles lowers it to NoFiles, MissingFile or
// ProgramEnded by returning early, and each of the four caught exception types sets Failed after
// showing its text.
RowByRowEnd RowByRowSetupExport::run() {
  end_ = RowByRowEnd::Finished;
  progress_.setBusy(true);
  progress_.setProgressVisible(false);
  try {
    // The DBFS folder must exist before any set-up file is copied into it.
    QDir().mkpath(shell::session().programPath(QStringLiteral("DBFS")));
    runFiles();
  } catch (const shell::SqlFailure& e) {
    Dialogs::warning(e.description());
    end_ = RowByRowEnd::Failed;
  } catch (const dbase::Error& e) {
    Dialogs::warning(e.message());
    end_ = RowByRowEnd::Failed;
  } catch (const shell::RunError& e) {
    Dialogs::warning(e.message());
    end_ = RowByRowEnd::Failed;
  } catch (const std::exception& e) {
    Dialogs::warning(QString::fromUtf8(e.what()));
    end_ = RowByRowEnd::Failed;
  }
  // Reached after a normal return and after each caught exception, so the busy state is cleared in
  // all those cases.
  progress_.setBusy(false);
  return end_;
}

void RowByRowSetupExport::runFiles() {
  if (in_.files.isEmpty()) {
    Dialogs::warning(QStringLiteral("No Web files found"));
    end_ = RowByRowEnd::NoFiles;
    return;
  }
  // This connection serves the altdeg lookup below; each file opens it again later because it is
  // closed after every file that has rows.
  if (!shell::openConnection()) {
    end_ = RowByRowEnd::ProgramEnded;
    return;
  }
  // The folder's name (empty for a drive's root) names the web's code for it.
  QString folderName = QDir::fromNativeSeparators(in_.folder);
  while (folderName.endsWith(QLatin1Char('/')) && folderName.size() > 1) folderName.chop(1);
  // Trailing slashes are stripped first so that the last section is the folder itself:
  // "C:/sets/BSC/" gives "C:/sets/BSC", then "BSC".
  folderName = folderName.section(QLatin1Char('/'), -1);
  {
    QSqlQuery alt = shell::runSql(shell::mainConnection(),
                                  QStringLiteral("select faltdeg from altdeg where fdescpn = ?"), {folderName});
    // Only the first matching row is used, trimmed; no row leaves altDegree_ empty, and degreeOf
    // then keeps each row's own degree code.
    altDegree_ = alt.next() ? shell::fieldText(alt.value(0)).trimmed() : QString();
  }

  for (const QString& entry : in_.files) {
    // Lets the window process its events between files.
    progress_.yieldToWindow();
    const QString name = setupFileName(entry, QStringLiteral("IA"), knownNames());
    const IaFile* file = fileOf(name);
    // Only the five IA set-up files are read; another file has no rows to give.
    if (!file || !in_.ticked.contains(file->box)) continue;
    // A listed and ticked file that is absent ends the whole run with MissingFile: the files after
    // it are not read and no success message is shown.
    const QString source = QDir(in_.filesPath).filePath(entry);
    if (!QFileInfo(source).isFile()) {
      Dialogs::warning(QStringLiteral("Error in file path"));
      end_ = RowByRowEnd::MissingFile;
      return;
    }
    // The copy is named after the matched IA name, not the list entry, e.g. DBFS/IADEG.DBF for an
    // entry matched as IADEG.
    const QString copy = shell::session().programPath(QStringLiteral("DBFS/") + name + QStringLiteral(".DBF"));
    // QFile::copy does not overwrite an existing file, so a copy left from an earlier file or run
    // is removed first; if it cannot be removed, the run fails.
    if (QFile::exists(copy) && !QFile::remove(copy))
      throw shell::RunError(QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(copy));
    QFile from(source);
    if (!from.copy(copy)) throw shell::RunError(from.errorString());

    // The previous file's folder is released, with unreadable_ passed along, before the DBFS
    // folder is opened again for this copy.
    dbase::releaseFolder(dbfs_, unreadable_);
    auto folder = std::make_unique<dbase::Folder>();
    QString error;
    if (!folder->open(shell::session().programPath(QStringLiteral("DBFS")), &error)) throw dbase::Error(error);
    requireOfficeKeys(*folder, {name});
    // dbfs_ takes the new folder only after it has opened and requireOfficeKeys has returned; a
    // failed open throws dbase::Error with the folder's message.
    dbfs_ = std::move(folder);
    dbase::Cursor c = dbfs_->select((QStringLiteral("select * from ") + name).toUpper());
    const qint64 total = c.rowCount();
    // An empty file is skipped before the connection is reopened or any progress is shown.
    if (total == 0) continue;

    if (!shell::openConnection()) {
      end_ = RowByRowEnd::ProgramEnded;
      return;
    }
    RowProgress rows(progress_, total);
    // caption_ starts at the window's current caption and is then overwritten by each handled row,
    // so a skipped blank row shows the previous row's caption.
    caption_ = progress_.caption();
    // k counts rows from 1, so remaining = total - k runs down to 0 on the last row: with 3 rows
    // it is 2, 1, 0.
    qint64 k = 1;
    while (c.next()) {
      // Rows with a blank key column are not sent, but they still count in the progress.
      if (!setupBlank(c, file->key)) handleRow(name, c, total - k);
      rows.step(caption_);
      ++k;
    }
    rows.finish();
    // Closed after each file that had rows; the next such file reopens it before its rows.
    shell::closeConnection();
  }
  // Shown only when the loop has gone through every entry; early returns and exceptions skip it.
  Dialogs::message(QStringLiteral("Exported Successfully"), {}, dialogs::Icon::Information);
  shell::showUnreadableValues(dbase::unreadableOfRun(unreadable_, dbfs_.get()));
  progress_.setCaption(QStringLiteral("Export Utility . . ."));
}

void RowByRowSetupExport::handleRow(const QString& table, const dbase::Cursor& c, qint64 remaining) {
  // The names are those of kFiles; everything except the first four goes to markSlot, which after
  // fileOf's filter can only be IAMARKS.
  if (table == QLatin1String("IACOLL"))
    college(c);
  else if (table == QLatin1String("IADEG"))
    degree(c);
  else if (table == QLatin1String("IASUB"))
    subject(c);
  else if (table == QLatin1String("IASTUD"))
    student(c);
  else
    markSlot(c, remaining);
}

// An existing college only has its name and town refreshed; a new one is inserted as not deleted
// ('F') together with an "admin" login of user type 14.
void RowByRowSetupExport::college(const dbase::Cursor& c) {
  const QSqlDatabase web = shell::mainConnection();
  const QString code = setupText(c, "fcollcode");
  caption_ = QStringLiteral("Export Utility . . . Proceesing College File ") + code;
  const QString name = backquoted(setupNameText(c, "fcollname"));
  const QString town = setupText(c, "ftown");
  if (found(web, QStringLiteral("select * from college where fcollcode = ?"), {code})) {
    exec(web, QStringLiteral("update college set fcollname = ?, ftown = ? where fcollcode = ?"),
                  {name, town, code});
    return;
  }
  // A new college gets its login at once: without the key word neither is written.
  const QString keyWord = shell::collegeLoginKeyWord();
  // The RunError is caught in run(): the run ends as Failed and the rows after this college are
  // not sent.
  if (keyWord.trimmed().isEmpty())
    throw shell::RunError(QStringLiteral(
        "The initial key of college logins is not set up ([CollegeLogins] InitialKeyWord in "
        "ZemraInstall.ini). College ") +
                      code + QStringLiteral(" was not exported."));
  // The college row goes in before its login. The login's key is the key word followed by the
  // college code, so "kw" and "A123" give "kwA123", and its internal code comes from internalCode.
  exec(web,
                QStringLiteral("insert into college (fcollcode, fcollname, ftown, fdeleted) values (?, ?, ?, 'F')"),
                {code, name, town});
  // A login "admin" that the code already has (left from an earlier college
  // of that code) is a conflict the run stops at, shown by the server's words.
  exec(web,
                QStringLiteral("insert into s_sysdb (internal_code, college_code, sysusr, sysusrkey, "
                               "user_type, real_name, email_id, user_theme, fdeleted) values (?, ?, 'admin', ?, 14, "
                               "'admin', '.', 'Switch Theme', 'F')"),
                {internalCode(code), code, keyWord + code});
}

// Rows are matched on degree code and exam letter; with an alternate degree code, every row of the
// file is matched and written under that one code. The update also sets fdbtype to 'D', as the
// insert does.
void RowByRowSetupExport::degree(const dbase::Cursor& c) {
  const QSqlDatabase web = shell::mainConnection();
  const QString code = degreeOf(setupText(c, "fdegree"));
  const QString letter = setupText(c, "fexamno");
  caption_ = QStringLiteral("Export Utility . . . Proceesing Degree File ") + code + QStringLiteral(" - ") + letter;
  auto t = [&c](const char* column) { return setupText(c, column); };
  const QString examDate = backquoted(t("fexamdate"));
  if (found(web, QStringLiteral("select * from degree where fdegree = ? and fexamno = ?"), {code, letter})) {
    exec(web,
                  QStringLiteral("update degree set fdescpn = ?, fexamname = ?, ftotsub = ?, ffaculty = ?, "
                                 "fadyear = ?, fadexamtyp = ?, fmeyear = ?, fmeexamtyp = ?, fexamdate = ?, "
                                 "fdbtype = 'D' where fdegree = ? and fexamno = ?"),
                  {t("fdescpn"), t("fexamname"), t("ftotsub"), t("ffaculty"), t("fadyear"), t("fadexamtyp"),
                   t("fmeyear"), t("fmeexamtyp"), examDate, code, letter});
    return;
  }
  exec(web,
                QStringLiteral("insert into degree (fdegree, fdescpn, fexamno, fexamname, ftotsub, ffaculty, fadyear, "
                               "fadexamtyp, fmeyear, fmeexamtyp, fexamdate, fdbtype) values (?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, 'D')"),
                {code, t("fdescpn"), letter, t("fexamname"), t("ftotsub"), t("ffaculty"), t("fadyear"),
                 t("fadexamtyp"), t("fmeyear"), t("fmeexamtyp"), examDate});
}

// Subjects are matched on degree, exam letter, subject code and sub-subject code. fsmaxmarks is
// also written as fvalmax, and fdoe and fsession are set only when a subject is inserted, never on
// update.
void RowByRowSetupExport::subject(const dbase::Cursor& c) {
  const QSqlDatabase web = shell::mainConnection();
  auto t = [&c](const char* column) { return setupText(c, column); };
  auto flag = [&c](const char* column) { return stagedFlag(c.value(QString::fromLatin1(column))); };
  const QString code = degreeOf(t("fdegree"));
  const QString letter = t("fexamno");
  const QString subcode = t("fsubcode");
  const QString ssubcode = t("fssubcode");
  caption_ = QStringLiteral("Export Utility . . . Proceesing Subject File ") + code + QStringLiteral(" - ") + letter +
             QStringLiteral(" - ") + subcode;
  const QString name = backquoted(setupNameText(c, "fsubname"));
  const QString maxMarks = t("fsmaxmarks");
  if (found(web,
            QStringLiteral("select * from subject where fdegree = ? and fexamno = ? and fsubcode = ? and "
                           "fssubcode = ?"),
            {code, letter, subcode, ssubcode})) {
    exec(web,
                  QStringLiteral("update subject set fsubname = ?, fssubname = ?, fsmaxmarks = ?, fshortname = ?, "
                                 "ftheory = ?, fintass = ?, fretain = ?, fmandatory = ?, fcsubcode = ?, fqpcode = ?, "
                                 "fvalmax = ?, fsuspend = ? where fdegree = ? and fexamno = ? and fsubcode = ? and "
                                 "fssubcode = ?"),
                  {name, t("fssubname"), maxMarks, t("fshortname"), flag("ftheory"), flag("fintass"),
                   flag("fretain"), flag("fmandatory"), t("fcsubcode"), t("fqpcode"), maxMarks, flag("fsuspend"),
                   code, letter, subcode, ssubcode});
    return;
  }
  // A session of only blanks becomes a null QString, which exec sends as empty text: "  " is
  // stored as "".
  const QString session = t("fsession");
  exec(web,
                QStringLiteral("insert into subject (fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, "
                               "fsmaxmarks, fshortname, ftheory, fintass, fretain, fmandatory, fcsubcode, fdoe, "
                               "fsession, fqpcode, fvalmax, fsuspend) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?)"),
                {code, letter, subcode, name, ssubcode, t("fssubname"), maxMarks, t("fshortname"), flag("ftheory"),
                 flag("fintass"), flag("fretain"), flag("fmandatory"), t("fcsubcode"),
                 stagedDate(c.value(QStringLiteral("fdoe"))), session.trimmed().isEmpty() ? QString() : session,
                 t("fqpcode"), maxMarks, flag("fsuspend")});
}

// A student already present under the same register number and college is left as he is; otherwise
// he is inserted with the degree code from degreeOf.
void RowByRowSetupExport::student(const dbase::Cursor& c) {
  const QSqlDatabase web = shell::mainConnection();
  auto t = [&c](const char* column) { return setupText(c, column); };
  const QString regNo = t("fregno");
  caption_ = QStringLiteral("Export Utility . . . Processing Student...") + regNo;
  const QString college = t("fcollcode");
  const QString name = backquoted(setupNameText(c, "fname"));
  if (found(web, QStringLiteral("select fregno from student where fregno = ? and fcollcode = ?"), {regNo, college}))
    return;
  // A student on the web under another college is a conflict: the register
  // number is the table's key, and the run stops there with the server's
  // "Duplicate entry" naming him instead of passing over him.
  exec(web,
                QStringLiteral("insert into student (fregno, fdegree, fexamno, fcollcode, fname) values "
                               "(?, ?, ?, ?, ?)"),
                {regNo, degreeOf(t("fdegree")), t("fexamno"), college, name});
}

// remaining only feeds the caption. A missing slot is inserted with fpresent as SQL null, written
// into the statement so exec's empty-text rule does not touch it, and with fmarks set to -1.
void RowByRowSetupExport::markSlot(const dbase::Cursor& c, qint64 remaining) {
  const QSqlDatabase web = shell::mainConnection();
  auto t = [&c](const char* column) { return setupText(c, column); };
  const QString college = t("fcollcode");
  const QString regNo = t("fregno");
  const QString subcode = t("fsubcode");
  caption_ = QStringLiteral("Export Utility . . . Processing Marks ") + college + QLatin1Char('-') + regNo +
             QLatin1Char('-') + subcode + QLatin1Char('-') + QString::number(remaining);
  const QString code = degreeOf(t("fdegree"));
  const QString letter = t("fexamno");
  if (found(web,
            QStringLiteral("select * from marks where fcollcode = ? and fdegree = ? and fexamno = ? and fregno = ? "
                           "and fsubcode = ?"),
            {college, code, letter, regNo, subcode}))
    return;
  // A slot of the candidate and paper under another college is a conflict
  // (the slot's key has no college): the run stops there, the slot and its
  // mark untouched.
  exec(web,
                QStringLiteral("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fpresent, "
                               "fmarks) values (?, ?, ?, ?, ?, null, -1)"),
                {code, letter, college, regNo, subcode});
}

}  // namespace zemra::exporting
