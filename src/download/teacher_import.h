#pragma once
// The teacher import of the main window (imp_teach): the eligible teachers of
// the web table masteach are appended to the office system's teacher table
// MASTEACH.DBF in a folder the operator types. A teacher whose code the office
// table holds is left as it is. The operation has no window; it asks and
// reports through message and input boxes, and can start the folder's own
// program "1" before writing.
#include <QString>

namespace zemra::download {

// Runs the import from the confirmation to the closing message.
void importTeachers();

}  // namespace zemra::download
