#pragma once
// Marks set-up folders for tests: the office's .IA / .PR set-up tables written
// with the DBF fixture builder, and a test base that runs the marks set-up
// export over them on a fresh institution database.
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <string>

#include "export/setup/setup_export_run.h"
#include "support/master_data_office.h"

namespace zemra::test {

// `ext` is "IA" or "PR": the file is <prefix><STEM>.<ext> (IACOLL.IA, PRCOLL.PR).
// FCOLLCODE, FCOLLNAME, FTOWN, FCOLLADD1, FCOLLADD2, FCOLLADD3, FCOLLADD4, FEXAMCODEP
void writeSetupColleges(const QString& dir, const QString& ext, const QList<QVariantList>& rows);
// FDEGREE, FDESCPN, FEXAMNO, FEXAMNAME, FTOTSUB, FFACULTY, FYEAR (N), FEXAMTYPE, FEXAMDATE (D),
// FADYEAR (N), FADEXAMTYP, FMEYEAR (N), FMEEXAMTYP
void writeSetupDegrees(const QString& dir, const QString& ext, const QList<QVariantList>& rows);
// FDEGREE, FEXAMNO, FSUBCODE, FSUBNAME, FSSUBCODE, FSSUBNAME, FSMAXMARKS (N), FSHORTNAME,
// FTHEORY, FINTASS, FRETAIN, FMANDATORY (L), FCSUBCODE, FDOE (D), FSESSION, FQPCODE, FSUSPEND (L)
void writeSetupSubjects(const QString& dir, const QString& ext, const QList<QVariantList>& rows);
// FREGNO, FDEGREE, FEXAMNO, FCOLLCODE, FNAME
void writeSetupStudents(const QString& dir, const QString& ext, const QList<QVariantList>& rows);
// IAMARKS.IA: FDEGREE, FEXAMNO, FCOLLCODE, FREGNO, FSUBCODE, FYEAR (N), FEXAMTYPE[, FREPEATER (L)]
void writeSetupIaMarks(const QString& dir, const QList<QVariantList>& rows, bool withRepeater = false);
// PRMARKS.PR: FDEGREE, FEXAMNO, FCOLLCODE, FOCOLLCODE, FREGNO, FSUBCODE, FVVSUB, FYEAR (N),
// FEXAMTYPE[, FREPEATER (L)]
void writeSetupPrMarks(const QString& dir, const QList<QVariantList>& rows, bool withRepeater = false);
// PRVV.PR: FDEGREE, FEXAMNO, FPRSUB, FVVSUB
void writeSetupPairs(const QString& dir, const QList<QVariantList>& rows);

// The rows of a query as one text, for readable comparisons: values joined
// by "|", rows by "\n", NULL as "<null>".
std::string rowsText(const TestDatabase& db, const QString& sql);

// Every box of the type: chk(0)-chk(4) for "I.A. Marks", chk(17)-chk(22) for "Practical Marks".
QSet<int> allSetupBoxes(const QString& type);

// A marks set-up test: a fresh database with the session signed in (initial
// login key word "Quill"), an office folder and scripted dialogs.
class SetupExportTest : public MasterDataTest {
 protected:
  void SetUp() override;

  exporting::SetupExportInputs inputs(const QString& type, const QString& folder, const QString& alt = {}) const;
  exporting::SetupExportEnd runSetup(const exporting::SetupExportInputs& in, exporting::SetupVariant variant);
  // The single folder over the office folder with every box of the type ticked.
  exporting::SetupExportEnd runSingle(const QString& type, const QString& alt = {});
};

}  // namespace zemra::test
