// After a results export, institutions "008" and "003" (the latter without a
// variant letter) have the student portal prepare the result text messages
// and, when it reports that there are some, send them.
#include "export/results/results_steps.h"
#include "platform/dialogs/dialogs.h"
#include "shell/portal_request.h"
#include "shell/session.h"

namespace zemra::exporting::results {

void pushResultNotification(shell::ProgressSink& progress) {
  const shell::Session& s = shell::session();
  const QString& code = s.profile.instCode;
  const bool notifies = code == QLatin1String("008") ||
                        (code == QLatin1String("003") && s.profile.instVariant.isEmpty());
  if (!notifies) return;

  progress.setCaption(QStringLiteral("Export Utility...SMS Data Pushing Started..."));
  // Only the exact word, in any letter case, means there are messages to send.
  const QString answer = shell::portalHttpRequest(QStringLiteral("RE1"), QString(), false);
  if (answer.toLower() == QLatin1String("success")) {
    progress.setCaption(QStringLiteral("Export Utility...SMS Sending Started..."));
    shell::portalHttpRequest(QStringLiteral("RE2"), QString(), false);
    progress.yieldToWindow();
    progress.setCaption(QStringLiteral("Export Utility...SMS Sending Completed..."));
  } else {
    dialogs::Dialogs::warning(QStringLiteral("No Information to Push SMS Notification"));
  }
}

}  // namespace zemra::exporting::results
