/*
 * Registers four window factories with the shared registry, one under each key; each factory
 * builds a new window of its type with no parent.
 */
#include "shell/register_windows.h"

#include "shell/add_field_window.h"
#include "shell/message_board_window.h"
#include "shell/run_query_window.h"
#include "shell/user_accounts_window.h"
#include "shell/window_registry.h"

namespace zemra::shell {

void registerWindows() {
  WindowRegistry& reg = WindowRegistry::instance();
  reg.registerWindow("FRMPASS", [] { return new UserAccountsWindow; });
  reg.registerWindow("FRMMESSAGE", [] { return new MessageBoardWindow; });
  reg.registerWindow("runquery", [] { return new RunQueryWindow; });
  reg.registerWindow("addfield", [] { return new AddFieldWindow; });
}

}  // namespace zemra::shell
