#pragma once
// Test programs link only some feature folders. A window the menu names whose
// folder is not linked is registered here as a plain window with its name and
// caption, so that a test can bring another window to the front (the program's
// own windows are opened by the application's menu test).

namespace zemra::test {

void registerPlainWindowsForTheRest();

}  // namespace zemra::test
