#pragma once
// The internal-assessment marks list: for one exam letter of the degrees that
// match a pattern, one sheet per degree listing every student with the mark
// of each I.A. subject in a column of its own, set up for A4 landscape.
#include <QString>

namespace zemra::marks_control {

// The column a subject's short name gives: spaces removed, "-" made "_".
QString iaListColumn(const QString& shortName);

// The main-window command "Studentwise IA Marks List (XELQUD Format) ".
void runIaMarksList();

}  // namespace zemra::marks_control
