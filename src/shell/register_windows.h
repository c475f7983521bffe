#pragma once
namespace zemra::shell {
// Registers the shell's own windows (user accounts, message board, tools).
void registerWindows();
}
