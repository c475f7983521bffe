#pragma once
// The program's windows in tests.
//
// Test programs link only some feature folders. A window the menu names whose
// folder is not linked is registered here as a plain window with its name and
// caption, so that a test can bring another window to the front (the program's
// own windows are opened by the application's menu test).

namespace zemra::test {

void registerPlainWindowsForTheRest();

// Closes what a test opened of the program: every window, the main window and
// the shared connection, so that the next test starts as the program does.
void closeTheProgram();

}  // namespace zemra::test
