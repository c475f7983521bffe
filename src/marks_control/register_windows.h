#pragma once
namespace zemra::marks_control {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerCloseWindows();
void registerFreezeWindows();
}
