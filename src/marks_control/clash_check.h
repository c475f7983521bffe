#pragma once
// The timetable clash check: the theory papers of one degree and exam letter
// grouped first-fit into numbered date groups (DATE01, DATE02, ...) so that no
// candidate sits two papers of one group. The groups go into tmpclash1 and
// onto a spreadsheet.
#include <QString>

namespace zemra::marks_control {

// Builds tmpclash1 for the degree and exam on the shared connection, writing
// progress through the status callback. Returns the number of papers placed.
// Throws shell::SqlFailure.
int buildClashGroups(const QString& degree, const QString& exam,
                     const std::function<void(const QString&)>& status);

// The main-window command "&Clash Check": asks for "degree,exam", builds the
// groups and shows them in a workbook.
void runClashCheck();

}  // namespace zemra::marks_control
