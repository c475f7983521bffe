#pragma once
namespace zemra::registration {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerNumberWindows();
void registerCorrectionWindows();
}
