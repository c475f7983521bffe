#pragma once
// The theory marks-not-entered report of one valuation: the scripts (Detailed)
// or packets (Summary) of a faculty still without marks for valuation N,
// grouped by question paper or by valuation centre, written as a paged
// 80-column text file REPnnn.Prn in the program folder. Two ways of finding
// the scripts exist: comparing valuation N-1 with N (the live report) and the
// five-valuation form that gathers valuations 1 to 5 side by side.
#include <QString>

namespace zemra::marks_control {

struct TheoryReportInputs {
  QString faculty;
  QString centreFrom, centreTo;
  QString qpFrom, qpTo;
  QString packetFrom, packetTo;
  QString valNo;     // valuation number N, as typed
  QString totVal;    // total number of valuations, as typed
  bool qpWise = false;   // grouped by QP code, else by valuation centre
  bool summary = false;  // one line per packet, else one per script
};

// The first free name REP001.Prn .. REP999.Prn of the program folder; throws
// ReportFileFailure when all are taken.
QString nextReportPath();

// Builds the work table tmptabs1 (valuation N-1 against N) on the shared
// connection, then writes the report to `path`. Returns the number of detail
// lines (0: nothing written). Throws shell::SqlFailure or ReportFileFailure.
int writeTheoryReport(const TheoryReportInputs& in, const QString& path, const QString& instTitle);

// The same report from the five-valuation staging tables tmpdvtabs1..5.
int writeFiveValuationReport(const TheoryReportInputs& in, const QString& path, const QString& instTitle);

// The leading number of a text as a number (0 for none), as the office
// system's numeric conversion reads a typed value.
double leadingNumber(const QString& text);

}  // namespace zemra::marks_control
