#pragma once
// A message box with a smaller second text under its message that adds to
// it, such as the file a run wrote. Shown and scripted like every other
// message of Dialogs (platform/dialogs/dialogs.h).
#include <QString>
#include <cstddef>

#include "platform/dialogs/dialogs.h"

namespace zemra::dialogs {

// The message (with the Ok button) and its detail under it.
void messageWithDetail(const QString& text, const QString& detail, Icon icon, const QString& title = {});

// Scripted mode: the detail of the dialog Dialogs::shown()[index] ("" when it
// had none).
QString shownDetail(std::size_t index);

}  // namespace zemra::dialogs
