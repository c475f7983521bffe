#pragma once
namespace zemra::exporting {
// Registers the export window.
void registerWindows();
}
