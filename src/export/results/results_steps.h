#pragma once
// The steps of the results export, in the order the run calls them for each
// exam file set (see results_exam.h for the step contract):
//
//   settleRevaluationFees   fees and day counts of the exam (may end the run)
//   exportDegreeResults     degree result rows           resdeg.csv
//   exportResultStudents    students, and inside it the result fees and
//                           last dates                    rvstud.csv
//   exportResultSubjects    subjects, and for institution "027" their credits
//                                                         ressub.csv
//   exportResultColleges    colleges                      rescol.csv
//   exportRevaluationCases  revaluation cases list (called only when RV Only
//                           is ticked)                    resmres.csv
//   exportSubjectResults    subject results               resmarks.csv
//   exportMarkDetails       mark details and tabulation codes
//                                                         resdet.csv, restab.csv
//   exportExaminationDates  the exam's dates in degexam
//
// After the last set the run closes the shared connection and calls
// pushResultNotification once.
#include "export/app_export_context.h"
#include "export/results/results_exam.h"

namespace zemra::exporting::results {

// Reads the exam's fees and day counts from `degree`, asking the operator for
// them where none are set. Returns false when the operator ends the run (the
// message has been shown; the caller closes the shared connection).
bool settleRevaluationFees(ResultsExam& exam);

void exportDegreeResults(ResultsExam& exam);
void exportResultStudents(ResultsExam& exam);
void exportResultSubjects(ResultsExam& exam);
void exportResultColleges(ResultsExam& exam);
void exportRevaluationCases(ResultsExam& exam);
void exportSubjectResults(ResultsExam& exam);
void exportMarkDetails(ResultsExam& exam);
void exportExaminationDates(ResultsExam& exam);

// Has the student portal prepare and send the result messages, for the
// institutions that have them (decides itself from the session's institution
// profile). Caption through `progress`.
void pushResultNotification(shell::ProgressSink& progress);

}  // namespace zemra::exporting::results
