#include "export/phases/colleges.h"

#include <QFile>
#include <QSqlQuery>
#include <stdexcept>

#include "export/phases/degrees_shared.h"
#include "shell/college_logins.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

const QString kCollegeColumns = QStringLiteral(
    "fcollcode, fcollname, ftown, fcolladd1, fcolladd2, fcolladd3, fcolladd4, fexamcntr, fdeleted");
const QString kLoginColumns =
    QStringLiteral("college_code, sysusr, sysusrkey, user_type, real_name, user_theme, fdeleted");

// Position of fcollname in the college line: the only field whose "'" become "`".
constexpr int kCollegeNameField = 1;

// The login file holds initial keys in clear: it is removed as soon as the
// load has read it, whatever the outcome.
class RemoveWhenDone {
 public:
  explicit RemoveWhenDone(QString path) : path_(std::move(path)) {}
  ~RemoveWhenDone() { QFile::remove(path_); }

 private:
  QString path_;
};

// A name from the server's catalogue as an identifier.
QString quotedName(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('`'), QStringLiteral("``"));
  return QLatin1Char('`') + q + QLatin1Char('`');
}

// The name of a key of the table whose first column is fregno. A database
// made elsewhere (the portal's own) may lack one: it is then added, once, over
// fregno and the second column given.
QString registerNumberKey(const QSqlDatabase& db, const QString& table, const QString& secondColumn) {
  const QString find = QStringLiteral(
      "select index_name from information_schema.statistics where table_schema = database() "
      "and table_name = ? and seq_in_index = 1 and column_name = 'fregno' order by non_unique, index_name "
      "limit 1");
  {
    QSqlQuery q = shell::runSql(db, find, {table});
    if (q.next()) return q.value(0).toString();
  }
  // A name of our own, clear of the names the table has.
  QStringList taken;
  QSqlQuery names = shell::runSql(
      db,
      QStringLiteral("select distinct index_name from information_schema.statistics "
                     "where table_schema = database() and table_name = ?"),
      {table});
  while (names.next()) taken << names.value(0).toString().toLower();
  QString name = table + QStringLiteral("_regno");
  for (int n = 2; taken.contains(name.toLower()); ++n) name = table + QStringLiteral("_regno%1").arg(n);
  static const QStringList kTables = {QStringLiteral("canddet"), QStringLiteral("candsum")};
  if (!kTables.contains(table)) throw std::logic_error("register-number key of an unexpected table");
  shell::runSql(db, QStringLiteral("alter table %1 add key %2 (fregno, %3)")
                        .arg(table, quotedName(name), quotedName(secondColumn)));
  return name;
}

}  // namespace

void exportColleges(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  const QString keyWord = shell::collegeLoginKeyWord();
  if (keyWord.trimmed().isEmpty())
    throw shell::RunError(QStringLiteral(
        "The initial key of college logins is not set up ([CollegeLogins] InitialKeyWord in "
        "ZemraInstall.ini). No college was exported."));

  ctx.progress.yieldToWindow();
  ctx.openFolder();
  const QSqlDatabase db = ctx.web();
  {
    dbase::Cursor c = ctx.officeQuery(QStringLiteral("select * from college"));
    const qint64 total = c.rowCount();
    if (total == 0) return;

    // The table is read once; the login pass walks the codes kept here.
    QStringList codes;
    codes.reserve(int(total));
    RowProgress rows = ctx.beginRows(total);
    shell::PipeFileWriter colleges(shell::stagingFilePath(QStringLiteral("COLLEGEEXP.csv")),
                            shell::Backquoted::fields({kCollegeNameField}));
    QString caption = ctx.progress.caption();
    auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
    while (c.next()) {
      const QString code = t("fcollcode");
      const QString name = t("fcollname");
      codes << code;
      if (!code.trimmed().isEmpty() && !name.trimmed().isEmpty()) {
        caption = QStringLiteral("Export Utility . . . Proceesing College File ") + code;
        colleges.writeRow(QStringList{code, name, t("ftown"), t("fcolladd1"), t("fcolladd2"),
                                      t("fcolladd3"), t("fcolladd4"), t("fexamcodep"),
                                      QStringLiteral("F")});
      }
      rows.step(caption);
    }
    colleges.close();
    rows.finish();
    ctx.showWebStep(QStringLiteral("college"));
    shell::loadPipeFile(db, colleges.path(), QStringLiteral("college"), kCollegeColumns);

    // Logins: a record without a college code gets none (its key would be the
    // fixed word alone, shared by every such record).
    RowProgress loginRows = ctx.beginRows(total);
    const QString loginPath = shell::stagingFilePath(QStringLiteral("COLLUSER.csv"));
    RemoveWhenDone removeLogins(loginPath);
    shell::PipeFileWriter logins(loginPath);
    for (const QString& code : codes) {
      if (!code.trimmed().isEmpty()) {
        caption = QStringLiteral("Export Utility . . . Proceesing User File ") + code;
        logins.writeRow(QStringList{code, QStringLiteral("admin"), keyWord + code, QStringLiteral("14"),
                                    QStringLiteral("admin"), QStringLiteral("Switch Theme"),
                                    QStringLiteral("F")});
      }
      loginRows.step(caption);
    }
    logins.close();
    loginRows.finish();
    // No caption of its own precedes the login load: the window keeps the
    // last login line's, painted before the load runs.
    ctx.progress.yieldToWindow();
    shell::loadPipeFile(db, loginPath, QStringLiteral("s_sysdb"), kLoginColumns);
  }

  // College codes of the registrations, for the run's degrees only.
  const QStringList degrees = degreeListCodes(ctx.degreeList);
  if (!degrees.isEmpty()) {
    const QVariantList params = boundValues(degrees) << in.regFrom << in.regTo;
    const QString inList = placeholders(degrees.size());
    // Only rows whose college differs are written: on a filled database that
    // is next to none, and an unchanged row costs no undo. The codes are
    // compared byte for byte: a change of letter case or trailing blanks is
    // a change.
    const QString refresh = QStringLiteral(
        "update %1%3, student set %1.fcollcode = student.fcollcode "
        "where %1.fdegree = student.fdegree and %1.fregno = student.fregno "
        "and %1.fdegree in(%2) and %1.fregno between ? and ? "
        "and not (binary %1.fcollcode <=> binary student.fcollcode)");
    ctx.showWebStep(QStringLiteral("candsum"));
    shell::runSql(db, refresh.arg(QStringLiteral("candsum"), inList, QString()), params);

    // The registration detail is reached through a key on its register
    // number: left to itself the server walks it by degree, each student
    // reading every registration of the degree, which on a university's
    // millions of registrations does not end in useful time.
    ctx.showWebStep(QStringLiteral("canddet"));
    const QString key = registerNumberKey(db, QStringLiteral("canddet"), QStringLiteral("fexamno"));
    shell::runSql(db,
                  refresh.arg(QStringLiteral("canddet"), inList,
                              QStringLiteral(" force index (%1)").arg(quotedName(key))),
                  params);
  }
  ctx.closeFolder();
}

}  // namespace zemra::exporting
