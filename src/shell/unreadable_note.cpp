/*
 * Shows one warning built by dbase::unreadableValuesNote from the collected values; an empty list
 * shows nothing.
 */
#include "shell/unreadable_note.h"

#include "platform/dialogs/dialogs.h"

namespace zemra::shell {

void showUnreadableValues(const QList<dbase::UnreadableValue>& values) {
  if (values.isEmpty()) return;
  dialogs::Dialogs::warning(dbase::unreadableValuesNote(values));
}

}  // namespace zemra::shell
