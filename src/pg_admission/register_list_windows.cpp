/*
 * Adds the three candidate list windows to the shell's window registry, each name paired with a
 * factory that makes a new window on every call.
 */
#include "pg_admission/open_round_list_window.h"
#include "pg_admission/optionwise_list_window.h"
#include "pg_admission/register_windows.h"
#include "pg_admission/seat_allotted_list_window.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerListWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow(QStringLiteral("PGCANDLISTCOLL"), [] { return new OptionwiseListWindow; });
  registry.registerWindow(QStringLiteral("PGCANDLISTOR"), [] { return new OpenRoundListWindow; });
  registry.registerWindow(QStringLiteral("PGSEATALLOTLIST"), [] { return new SeatAllottedListWindow; });
}

}  // namespace zemra::pg_admission
