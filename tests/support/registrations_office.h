#pragma once
// Small office folders for the registration phases of the application export:
// degree, student, options, result and withheld tables written with the DBF
// fixture builder, the export inputs of a run over them, and a test fixture
// that runs one phase for a chosen institution code.
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "export/app_export_context.h"
#include "support/master_data_office.h"

namespace zemra::test {

struct OfficeDegree {
  QString degree, examno;
  int year = 2024;
  QString examtype = "R";
};

struct OfficeStudent {
  QString degree, regno, college = "C01", examno = "A";
  QString results;                     // one character per letter A.. ("" or ' ' = empty)
  std::array<QVariant, 10> attempts{};  // fnoattA..J (null = empty)
};

struct OfficeOption {
  QString degree, examno, regno, subcode;
  QString passmth;  // empty = not passed
  bool theoryPassed = false, practicalPassed = false;
};

struct OfficeResult {  // a row of RESULT<letter>.DBF
  QString regno, examno;
  bool active = true;
  int year = 2024;
  QString examtype = "R";
};

struct OfficeWithheld {
  QString degree, examno, regno, reason = "MP", remarks = "COPYING", college = "C01";
};

void writeDegrees(const QString& dir, const QList<OfficeDegree>& rows);
void writeStudents(const QString& dir, const QList<OfficeStudent>& rows);
void writeOptions(const QString& dir, const QList<OfficeOption>& rows);
// RESULTA.DBF .. RESULTJ.DBF; letters without rows get an empty table.
void writeResults(const QString& dir, const QList<OfficeResult>& rows);
void writeWithheld(const QString& dir, const QList<OfficeWithheld>& rows);

// Inputs of a run over the whole ranges ("0".."ZZZZZ", "0".."ZZZZZZZZ").
exporting::AppExportInputs wholeRangeInputs(const QString& folder, const QString& examLetters);

// A test of one registration phase: what MasterDataTest gives (a fresh
// institution database with the session on it, an empty office folder, the
// CSV folder, scripted dialogs), and runs for any institution code.
class RegistrationsTest : public MasterDataTest {
 protected:
  using PhaseFn = std::function<void(exporting::AppExportContext&)>;
  // Runs a phase on a fresh context for the institution code given, with the
  // degree list given (the text a degree phase would have built).
  void runAs(const PhaseFn& phase, const exporting::AppExportInputs& in, const QString& instCode,
             const QString& degreeList = QStringLiteral("'BA1'"));
  // The same, for the session's own code ("999").
  void run(const PhaseFn& phase, const exporting::AppExportInputs& in,
           const QString& degreeList = QStringLiteral("'BA1'")) {
    runAs(phase, in, QStringLiteral("999"), degreeList);
  }
  // One text per row of the query (values of a row joined by " "), NULL as "-".
  QStringList lines(const QString& sql) const;
};

// SQL pieces that show a candsum row's letter families as one word each:
// appear statuses "APNN..." (null as "-"), fees "0,1,0,..." (whole numbers,
// null as "-"), receipt marks "D,.,..." ("." for an empty one, "-" for null).
QString appearWord(const QString& alias = {});
QString feeWord(const QString& alias = {});
QString receiptWord(const QString& alias = {});

}  // namespace zemra::test
