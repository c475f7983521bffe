/*
 * Adds the cumulative marks, rank generation and exam marks windows to the window registry;
 * PGAGENMERIT matches the object name RankWindow gives itself.
 */
#include "pg_admission/pg_marks_cum_window.h"
#include "pg_admission/pg_marks_exam_window.h"
#include "pg_admission/rank_window.h"
#include "pg_admission/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerMarksWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerWindow(QStringLiteral("PGAUPDCUMMARKS"), [] { return new CumMarksWindow; });
  reg.registerWindow(QStringLiteral("PGAGENMERIT"), [] { return new RankWindow; });
  reg.registerWindow(QStringLiteral("PGAUPDCUMMARKSWIN"), [] { return new ExamMarksWindow; });
}

}  // namespace zemra::pg_admission
