#pragma once
// Generator of office dBASE folders of any size, for the demo and the
// benchmarks: degrees, subjects, colleges, students, their subject options,
// one result table per exam letter, question papers, withheld rows and the
// studimp serials, written with the project's own DBF codec.
//
// The tables agree with each other the way the office system's do: every
// option belongs to a student of the same degree and to a degree row of its
// exam letter; subjects exist for every degree and letter; results, withheld
// rows and serials name existing students; question papers name the subjects'
// paper codes. The same seed gives the same folder, byte for byte (apart from
// the headers' date of last change).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zemra::tools {

struct OfficeFolderPlan {
  int students = 1000;
  qint64 options = 10000;  // subject option rows, spread over the students
  int degrees = 24;
  int colleges = 120;
  std::uint32_t seed = 1;
  // Degree codes to use instead of the generated ones (BA01, BC02, ...), in
  // order; degrees beyond the list keep the generated codes.
  QStringList degreeCodes;
  // Internal-assessment marks of a subject are retained for later attempts
  // (FRETAIN set wherever FINTASS is).
  bool retainInternalAssessment = false;
  // Digits after the "U" of a register number (7 gives the office's usual
  // eight characters).
  int registerDigits = 9;
  // Subject codes as the office writes them: the exam letter first, then the
  // degree's number and the paper's ("A101", up to nine degrees), instead of
  // the generated "01A01".
  bool officeSubjectCodes = false;
};

struct OfficeFolderSummary {
  qint64 students = 0, options = 0, degreeRows = 0, subjects = 0, results = 0, withheld = 0;
};

// Writes the tables into dir (created when missing), replacing files of the
// same names. Throws zemra::dbase::Error when a file cannot be written.
OfficeFolderSummary generateOfficeFolder(const QString& dir, const OfficeFolderPlan& plan);

}  // namespace zemra::tools
