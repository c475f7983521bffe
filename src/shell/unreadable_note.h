#pragma once
// The end of a run that read office folders: after its own closing message, a
// warning that names the fields it read as empty because their values were not
// numbers or dates (table, field, records). Nothing is shown when there were none.
#include "platform/dbase/unreadable_values.h"

#include <QList>

namespace zemra::shell {

void showUnreadableValues(const QList<dbase::UnreadableValue>& values);

}  // namespace zemra::shell
