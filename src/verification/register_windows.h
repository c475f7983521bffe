#pragma once
namespace zemra::verification {
// Registers this folder's windows and main-window operations.
void registerWindows();
void registerVerifyOneWindows();
void registerVerifyTwoWindows();
}
