#pragma once
// Small office folders for the registration phases of the application export:
// degree, student, options, result and withheld tables written with the DBF
// fixture builder, and the export inputs of a run over them.
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

#include "export/app_export_context.h"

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

}  // namespace zemra::test
