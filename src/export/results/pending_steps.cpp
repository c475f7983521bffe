// Stand-ins for results export steps that are not written yet, so that the run
// links; each is replaced by its own file's definition.
#include "export/results/results_steps.h"

namespace zemra::exporting::results {

__attribute__((weak)) void exportResultSubjects(ResultsExam&) {}
__attribute__((weak)) void exportRevaluationCases(ResultsExam&) {}
__attribute__((weak)) void exportSubjectResults(ResultsExam&) {}
__attribute__((weak)) void exportMarkDetails(ResultsExam&) {}
__attribute__((weak)) void pushResultNotification(ProgressSink&) {}

}  // namespace zemra::exporting::results
