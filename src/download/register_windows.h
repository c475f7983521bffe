#pragma once
namespace zemra::download {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerImportWindows();
void registerOfficeStudentWindows();
}
