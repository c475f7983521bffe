// Cross-check of the dBASE codec with an independent implementation, Debian's
// python3-dbf: a folder it wrote reads correctly here, and a table written here
// reads correctly there.
#include "platform/dbase/folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zemra::dbase::Folder;

namespace {

// The system interpreter: the python3 first on PATH may lack Debian's modules.
const char* const kPython = "/usr/bin/python3";

// Runs `import dbf` in the system interpreter and reports true only if it finishes within 30
// seconds, exits normally and returns 0. A timeout, a crash or a failed import all give false, so
// the fixture skips instead of failing.
bool pythonDbfAvailable() {
  QProcess p;
  p.start(kPython, {"-c", "import dbf"});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs the script with workDir as the current directory, so relative names such as 'OPTIONS.DBF'
// land in the test's temporary folder. A timeout or a nonzero exit is recorded as a failure with
// stderr attached. Because EXPECT does not stop the test, stdout is still returned and the
// comparison that follows also reports.
QString runPython(const QString& script, const QString& workDir) {
  QProcess p;
  p.setWorkingDirectory(workDir);
  p.start(kPython, {"-c", script});
  EXPECT_TRUE(p.waitForFinished(60000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Renders each row as "a|b|c" and shows NULL as "<null>". This keeps NULL apart from empty text,
// since text() of a NULL gives "".
QStringList rows(Folder& folder, const QString& sql) {
  auto c = folder.select(sql);
  QStringList out;
  while (c.next()) {
    QStringList values;
    for (int i = 0; i < c.columnCount(); ++i) values.append(c.value(i).isNull() ? "<null>" : c.text(i));
    out.append(values.join('|'));
  }
  return out;
}

// Each test gets its own temporary folder. The whole fixture skips where python3-dbf is not
// installed.
class DbasePythonDbf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pythonDbfAvailable()) GTEST_SKIP() << kPython << " has no dbf module (Debian package python3-dbf)";
    ASSERT_TRUE(dir.isValid());
  }
  QTemporaryDir dir;
};

TEST_F(DbasePythonDbf, FolderWrittenByPythonDbfReadsCorrectly) {
  // Python writes a db3 table in cp1252 with several awkward values: a trailing blank ('R002 '), a
  // lower-case 'b', None in the number, logical and date fields, and a non-ASCII letter. It also
  // writes a record at index 3 ('GONE') and marks it deleted.
  runPython(R"(
import dbf, datetime
t = dbf.Table('OPTIONS.DBF', 'FREGNO C(10); FEXAMNO C(1); FMARKS N(3,0); FAVG N(6,2); FPASSTH L; FDOE D',
              dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('R001', 'A', 45, 61.5, True, datetime.date(2024, 3, 9)))
t.append(('R002 ', 'b', None, None, False, None))
t.append(('Zoë', 'C', -7, -0.25, None, datetime.date(1999, 12, 31)))
t.append(('GONE', 'A', 1, 1, True, datetime.date(2000, 1, 1)))
dbf.delete(t[3])
t.close()
)",
            dir.path());
  Folder folder;
  ASSERT_TRUE(folder.open(dir.path(), nullptr));
  // 'GONE' is absent because it is deleted, and the trailing blank of 'R002 ' is gone. N(3,0)
  // reads as 45 and N(6,2) as 61.5, the logicals read as True/False, and each None reads as NULL.
  EXPECT_EQ(rows(folder, "SELECT * FROM OPTIONS ORDER BY FREGNO"),
            QStringList({"R001|A|45|61.5|True|2024-03-09", "R002|b|<null>|<null>|False|<null>",
                         QString::fromUtf8("Zoë|C|-7|-0.25|<null>|1999-12-31")}));
  // 'B' matches the stored 'b', so the comparison ignores case. IS NULL matches the empty number.
  EXPECT_EQ(rows(folder, "SELECT FREGNO FROM OPTIONS WHERE FEXAMNO = 'B' AND FMARKS IS NULL"), QStringList({"R002"}));
}

TEST_F(DbasePythonDbf, TablesWrittenHereReadCorrectlyInPythonDbf) {
  runPython(R"(
import dbf, datetime
t = dbf.Table('STUDENT.DBF', 'FREGNO C(10); FNOATTA N(3,0); FFEE N(7,2); FACTIVE L; FDOB D', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('R1', 0, 10.5, False, datetime.date(2001, 2, 3)))
t.append(('R2', 1, None, True, None))
t.close()
)",
            dir.path());
  Folder folder;
  ASSERT_TRUE(folder.open(dir.path(), nullptr));
  // 999 fills N(3,0) exactly, and the text 'TRUE' is stored in the logical field.
  folder.exec("UPDATE STUDENT SET FNOATTA = 999, FACTIVE = 'TRUE', FFEE = 12.25 WHERE FREGNO = 'R1'");
  // FFEE is omitted, so it stays NULL. 'F' becomes False, and 2024-02-29 is a valid leap day. The
  // '€' must be encoded in cp1252.
  folder.exec(QString::fromUtf8("INSERT INTO STUDENT (FREGNO, FNOATTA, FACTIVE, FDOB) VALUES ('Zoë €', -5, 'F', '2024-02-29')"));
  folder.exec("DELETE FROM STUDENT WHERE FREGNO = 'R2'");
  // Creates WORK.DBF in the folder. TWICE is computed: 999*2 = 1998 and -5*2 = -10.
  folder.exec("SELECT FREGNO, FNOATTA * 2 AS TWICE, FDOB INTO WORK.DBF FROM STUDENT");

  // Deleted records are skipped. Output is written as UTF-8 bytes so that fromUtf8 in runPython
  // decodes the non-ASCII text whatever the process locale is.
  const QString printed = runPython(R"(
import dbf, sys
for name in ('STUDENT.DBF', 'WORK.DBF'):
    t = dbf.Table(name, codepage='cp1252')
    t.open()
    for r in t:
        if dbf.is_deleted(r):
            continue
        values = [('<null>' if v is None else str(v).strip()) for v in r]
        sys.stdout.buffer.write((name + ':' + '|'.join(values) + '\n').encode('utf-8'))
    t.close()
)",
                                    dir.path());
  // Records come in file order: R1 is changed in place, R2 is deleted, and the inserted row is
  // appended last.
  EXPECT_EQ(printed.split('\n', Qt::SkipEmptyParts),
            QStringList({"STUDENT.DBF:R1|999|12.25|True|2001-02-03",
                         QString::fromUtf8("STUDENT.DBF:Zoë €|-5|<null>|False|2024-02-29"), "WORK.DBF:R1|1998|2001-02-03",
                         QString::fromUtf8("WORK.DBF:Zoë €|-10|2024-02-29")}));
}

// Tables of MS-DOS code pages, as python3-dbf writes them with the language
// driver of their code page in the header: read in that code page (not as
// Windows-1252: "Иван" is not "ˆ¢ ­"), by the plain read and the engine alike,
// and a change written back in it.
TEST_F(DbasePythonDbf, TablesMarkedWithAnotherCodePageAreReadAndWrittenInIt) {
  runPython(R"(
import dbf
for name, page, names in (('RUSSIAN.DBF', 'cp866', ('Иван', 'Пётр')), ('DOS.DBF', 'cp437', ('Café', 'Zoë'))):
    t = dbf.Table(name, 'FREGNO C(4); FNAME C(10)', dbf_type='db3', codepage=page)
    t.open(dbf.READ_WRITE)
    t.append(('R1', names[0]))
    t.append(('R2', names[1]))
    t.close()
)",
            dir.path());
  {
    // The block ends this Folder's life before Python reads the files back.
    Folder folder;
    ASSERT_TRUE(folder.open(dir.path(), nullptr));
    for (const char* table : {"RUSSIAN", "DOS"}) {
      const QStringList expected = QString(table) == "RUSSIAN" ? QStringList{"R1|Иван", "R2|Пётр"}
                                                               : QStringList{"R1|Café", "R2|Zoë"};
      // With no condition this is the plain read. The next statement, with WHERE and ORDER BY,
      // goes through the engine, and both must decode the same way.
      EXPECT_EQ(rows(folder, QString("SELECT FREGNO, FNAME FROM %1").arg(table)), expected);
      EXPECT_EQ(rows(folder, QString("SELECT FREGNO, FNAME FROM %1 WHERE FREGNO <> '' ORDER BY FREGNO").arg(table)),
                expected);
    }
    // 'ИВАН' matches the stored 'Иван', so case is ignored beyond ASCII in cp866 text too.
    EXPECT_EQ(rows(folder, "SELECT FREGNO FROM RUSSIAN WHERE FNAME = 'ИВАН'"), QStringList({"R1"}));
    folder.exec("UPDATE RUSSIAN SET FNAME = 'Сергей' WHERE FREGNO = 'R2'");
    folder.exec("UPDATE DOS SET FNAME = 'Müller' WHERE FREGNO = 'R2'");
  }
  // No codepage is passed here, so the expected text depends on the code page python3-dbf takes
  // from each file's header.
  const QString printed = runPython(R"(
import dbf, sys
for name in ('RUSSIAN.DBF', 'DOS.DBF'):
    t = dbf.Table(name)
    t.open()
    for r in t:
        sys.stdout.buffer.write((name + ':' + '|'.join(str(v).strip() for v in r) + '\n').encode('utf-8'))
    t.close()
)",
                                    dir.path());
  EXPECT_EQ(printed.split('\n', Qt::SkipEmptyParts),
            QStringList({"RUSSIAN.DBF:R1|Иван", "RUSSIAN.DBF:R2|Сергей", "DOS.DBF:R1|Café", "DOS.DBF:R2|Müller"}));
}

}  // namespace
