#pragma once
namespace zemra::transfers {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerScholarshipWindows();
void registerPhotoWindows();
}
