#pragma once
// Office tables of the master-data phases of the application export, written
// with the DBF fixture builder, and what their tests share: the inputs of a
// run over a folder, a progress recorder and the staging files.
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "export/app_export_context.h"
#include "support/mariadb_fixture.h"

namespace zemra::test {

// FDEGREE, FDESCPN, FEXAMNO, FEXAMNAME, FTOTSUB, FFACULTY, FYEAR, FEXAMTYPE, FEXAMDATE
void writeOfficeDegrees(const QString& dir, const QList<QVariantList>& rows);
// FDEGREE, FEXAMNO, FSUBCODE, FMARKDESC1, FMARKDESC2, FSSUBCODE, FSSUBNAME, FSMAXMARKS,
// FSHORTNAME, FTHEORY, FINTASS, FRETAIN, FMANDATORY, FEXAMDATE, FEXAMTIME, FQPCODE,
// FSUBSHORT, FSUSPEND (flags are logical fields)
void writeOfficeSubjects(const QString& dir, const QList<QVariantList>& rows);
// FCOLLCODE, FCOLLNAME, FTOWN, FCOLLADD1, FCOLLADD2, FCOLLADD3, FCOLLADD4, FEXAMCODEP
void writeOfficeColleges(const QString& dir, const QList<QVariantList>& rows);
// FREGNO, FAREGNO, FDEGREE, FEXAMNO, FCOLLCODE, FNAME, FFATNAME, FMOTNAME, FCASTE, FSEX,
// FDOB, FDELETED (logical)
void writeOfficeStudents(const QString& dir, const QList<QVariantList>& rows);
// FREGNO, FSLNO (numeric)
void writeOfficeStudimp(const QString& dir, const QList<QVariantList>& rows);
// FQPCODE, FSUBNAME, FSSUBNAME, FSMAXMARKS, FEXAMDATE, FEXAMTIME
void writeOfficeMasqp(const QString& dir, const QList<QVariantList>& rows);

// A run over an office folder: degrees 0 to ZZZZZ, exam letter A, register
// numbers 0 to ZZZZZZZZ, no box ticked.
exporting::AppExportInputs officeRunInputs(const QString& folder);

// <program folder>/CSV, created.
QString makeStagingFolder();
// The bytes of a staging file of the program folder as text (Latin-1); a
// missing file gives a null string.
QString stagingText(const QString& fileName);

// Sets one value of the installation settings of the session's program folder
// (ZemraInstall.ini) and reloads them.
void setInstallValue(const QString& section, const QString& key, const QString& value);

// The rows of a staging file without their CR LF, for checks line by line.
QStringList stagingLines(const QString& fileName);

// Progress that remembers every caption set, in order, and the caption the
// window showed each time it was let repaint.
class CaptionRecorder : public shell::SilentProgress {
 public:
  void setCaption(const QString& c) override {
    SilentProgress::setCaption(c);
    captions << c;
  }
  void yieldToWindow() override { repainted << caption(); }
  QStringList captions;
  QStringList repainted;
};

// A test of one master-data phase: a fresh institution database with the
// session signed in on it, an empty office folder, the CSV staging folder and
// scripted dialogs.
class MasterDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString officeDir() const { return office_.path(); }
  // Runs a phase on a fresh context over the office folder, starting with the
  // degree list given; returns the degree list the context ends with.
  QString runPhase(const std::function<void(exporting::AppExportContext&)>& phase,
                   const exporting::AppExportInputs& in, const QString& degreeList = {});
  // Every row of a table in a fixed order, as text.
  std::vector<QStringList> table(const QString& name, const QString& orderBy) const;

  std::unique_ptr<TestDatabase> db_;
  CaptionRecorder progress_;

 private:
  QTemporaryDir office_;
};

// A prefix unique to this test process, for rows of the common portal
// database that every test process shares.
QString processPrefix();

}  // namespace zemra::test
