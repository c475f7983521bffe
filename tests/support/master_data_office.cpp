/*
 * Writes the office folder's dBASE tables in fixed field layouts and helps the master-data export
 * tests read the program folder's CSV staging files and edit its installation settings.
 * MasterDataTest::SetUp skips without a server, takes a pooled TestDatabase, signs the session in
 * on it, creates the staging folder and resets scripted dialogs. runPhase then runs one export
 * phase on a fresh context. TearDown hands the database back.
 */
#include "support/master_data_office.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"

namespace zemra::test {

void writeOfficeDegrees(const QString& dir, const QList<QVariantList>& rows) {
  // Each field is given as name, dBASE type letter (C character, N numeric, D date, L logical) and
  // width.
  writeDbf(dir, "DEGREE.DBF",
           {{"FDEGREE", 'C', 5}, {"FDESCPN", 'C', 40}, {"FEXAMNO", 'C', 1}, {"FEXAMNAME", 'C', 30},
            {"FTOTSUB", 'N', 2}, {"FFACULTY", 'C', 5}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'C', 1},
            {"FEXAMDATE", 'D', 8}},
           rows);
}

void writeOfficeSubjects(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "SUBJECT.DBF",
           {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 6}, {"FMARKDESC1", 'C', 30},
            {"FMARKDESC2", 'C', 30}, {"FSSUBCODE", 'C', 2}, {"FSSUBNAME", 'C', 30}, {"FSMAXMARKS", 'N', 3},
            {"FSHORTNAME", 'C', 10}, {"FTHEORY", 'L', 1}, {"FINTASS", 'L', 1}, {"FRETAIN", 'L', 1},
            {"FMANDATORY", 'L', 1}, {"FEXAMDATE", 'D', 8}, {"FEXAMTIME", 'C', 10}, {"FQPCODE", 'C', 10},
            {"FSUBSHORT", 'C', 10}, {"FSUSPEND", 'L', 1}},
           rows);
}

void writeOfficeColleges(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "COLLEGE.DBF",
           {{"FCOLLCODE", 'C', 4}, {"FCOLLNAME", 'C', 40}, {"FTOWN", 'C', 20}, {"FCOLLADD1", 'C', 30},
            {"FCOLLADD2", 'C', 30}, {"FCOLLADD3", 'C', 30}, {"FCOLLADD4", 'C', 30}, {"FEXAMCODEP", 'C', 4}},
           rows);
}

void writeOfficeStudents(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "STUDENT.DBF",
           {{"FREGNO", 'C', 12}, {"FAREGNO", 'C', 10}, {"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1},
            {"FCOLLCODE", 'C', 4}, {"FNAME", 'C', 30}, {"FFATNAME", 'C', 30}, {"FMOTNAME", 'C', 30},
            {"FCASTE", 'C', 10}, {"FSEX", 'C', 1}, {"FDOB", 'D', 8}, {"FDELETED", 'L', 1}},
           rows);
}

void writeOfficeStudimp(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "STUDIMP.DBF", {{"FREGNO", 'C', 12}, {"FSLNO", 'N', 6}}, rows);
}

void writeOfficeMasqp(const QString& dir, const QList<QVariantList>& rows) {
  writeDbf(dir, "MASQP.DBF",
           {{"FQPCODE", 'C', 10}, {"FSUBNAME", 'C', 40}, {"FSSUBNAME", 'C', 30}, {"FSMAXMARKS", 'N', 3},
            {"FEXAMDATE", 'D', 8}, {"FEXAMTIME", 'C', 10}},
           rows);
}

// The upper bounds are as wide as the fields they cover: five Z's for the 5-wide FDEGREE.
exporting::AppExportInputs officeRunInputs(const QString& folder) {
  exporting::AppExportInputs in;
  in.folder = folder;
  in.degreeFrom = "0";
  in.degreeTo = "ZZZZZ";
  in.examLetters = "A";
  in.regFrom = "0";
  in.regTo = "ZZZZZZZZ";
  return in;
}

QString makeStagingFolder() {
  const QString dir = shell::session().programPath("CSV");
  QDir().mkpath(dir);
  return dir;
}

QString stagingText(const QString& fileName) {
  QFile f(shell::session().programPath("CSV/" + fileName));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Latin-1 turns each byte into exactly one character, whatever encoding the export used.
  return QString::fromLatin1(f.readAll());
}

void setInstallValue(const QString& section, const QString& key, const QString& value) {
  const QString path = shell::session().programPath("ZemraInstall.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  f.close();
  // The CR is removed so that the lines are not written back as "\r\r\n" when joined with CR LF
  // below.
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  int sectionAt = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].trimmed().compare("[" + section + "]", Qt::CaseInsensitive) == 0) sectionAt = i;
  if (sectionAt < 0) {
    // With no such section, the section and its key are added at the end of the file.
    lines << "[" + section + "]" << key + "=" + value;
  } else {
    int i = sectionAt + 1;
    bool set = false;
    // The search stops at the next section header, so a key of the same name in another section is
    // left unchanged.
    for (; i < lines.size() && !lines[i].trimmed().startsWith('['); ++i) {
      if (lines[i].section('=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
        lines[i] = key + "=" + value;
        set = true;
        break;
      }
    }
    // A key that is not yet in the section is put on the line right after the header.
    if (!set) lines.insert(sectionAt + 1, key + "=" + value);
  }
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(lines.join("\r\n").toUtf8());
  f.close();
  shell::session().loadInstallSettings();
}

QStringList stagingLines(const QString& fileName) {
  QString text = stagingText(fileName);
  // A missing file gives a null string, and so no lines.
  if (text.isNull()) return {};
  if (text.endsWith("\r\n")) text.chop(2);
  // For example, "a\r\nb\r\n" gives ["a", "b"]. An empty file gives no lines rather than one empty
  // line.
  return text.isEmpty() ? QStringList{} : text.split("\r\n");
}

void MasterDataTest::SetUp() {
  // The test skips before TestDatabase is built, because its constructor would fail to connect.
  if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
  db_ = std::make_unique<TestDatabase>();
  db_->signInSession();
  makeStagingFolder();
  dialogs::Dialogs::useScripted();
  dialogs::Dialogs::reset();
}

// Destroying the database closes the session's connection and returns the database to the pool.
void MasterDataTest::TearDown() { db_.reset(); }

QString MasterDataTest::runPhase(const std::function<void(exporting::AppExportContext&)>& phase,
                                 const exporting::AppExportInputs& in, const QString& degreeList) {
  // Each call builds a new context, but progress_ is shared, so captions build up across phases in
  // one test.
  exporting::AppExportContext ctx(in, shell::session().profile.instCode, progress_);
  ctx.degreeList = degreeList;
  phase(ctx);
  return ctx.degreeList;
}

std::vector<QStringList> MasterDataTest::table(const QString& name, const QString& orderBy) const {
  return db_->rows("select * from " + name + " order by " + orderBy);
}

// Taking the pid modulo 100000 keeps the prefix to at most six characters: pid 1234567 gives
// "P34567".
QString processPrefix() { return QStringLiteral("P%1").arg(getpid() % 100000); }

}  // namespace zemra::test
