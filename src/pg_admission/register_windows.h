#pragma once
namespace zemra::pg_admission {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerAllotmentWindows();
void registerListWindows();
void registerMeritWindows();
void registerMarksWindows();
}
