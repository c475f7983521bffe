#include "export/setup/setup_colleges.h"

#include "shell/college_logins.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// Position of fcollname in the line: the only field whose "'" become "`".
constexpr int kNameField = 1;

std::optional<SetupLine> writeCollege(const dbase::Cursor& c, const SetupPass&) {
  const QString code = setupText(c, "fcollcode");
  if (code.trimmed().isEmpty()) return std::nullopt;
  const QString name = setupNameText(c, "fcollname");
  return SetupLine{{code, name, setupText(c, "ftown"), setupText(c, "fcolladd1"), setupText(c, "fcolladd2"),
                    setupText(c, "fcolladd3"), setupText(c, "fcolladd4"), setupText(c, "fexamcodep"),
                    QStringLiteral("F")},
                   QStringLiteral("Export Utility . . . Proceesing College File ") + code};
}

// Every college on the web without an "admin" login gets one; its initial key
// is the installation's key word followed by the college code, built by the
// database. Colleges this pass is about to add get theirs at the next college
// pass.
void addMissingLogins(const SetupPass& pass) {
  const QString keyWord = shell::collegeLoginKeyWord();
  if (keyWord.trimmed().isEmpty())
    throw shell::RunError(QStringLiteral(
        "The initial key of college logins is not set up ([CollegeLogins] InitialKeyWord in "
        "ZemraInstall.ini). No college was exported."));
  shell::runSql(pass.web,
                QStringLiteral("insert into s_sysdb(college_code, sysusr, sysusrkey, user_type, real_name, "
                               "user_theme, fdeleted) select fcollcode, 'admin', concat(?, fcollcode), 14, "
                               "'admin', 'Switch Theme', 'F' from college where fcollcode not in(select "
                               "college_code from s_sysdb where sysusr = 'admin')"),
                {keyWord});
}

}  // namespace

SetupTable collegeSetup() {
  SetupTable t;
  t.stagingFile = QStringLiteral("COLLEGEEXP.csv");
  t.webTable = QStringLiteral("college");
  t.columns = QStringLiteral(
      "fcollcode, fcollname, ftown, fcolladd1, fcolladd2, fcolladd3, fcolladd4, fexamcntr, fdeleted");
  t.backquoted = shell::Backquoted::fields({kNameField});
  t.writeRow = writeCollege;
  t.preLoad = addMissingLogins;
  return t;
}

}  // namespace zemra::exporting
