// Writes an office dBASE folder of any size:
//   gen_office_folder DIR --students N --options M [--seed S]
#include "lib/office_folder_gen.h"
#include "platform/dbase/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  zemra::tools::OfficeFolderPlan plan;
  QString dir;
  // An option takes the next argument as its value only when one is left, so an option at the end
  // falls through to the last branch.
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--students" && hasValue) {
      // Text that is not a number reads as 0 here and still passes the check below.
      plan.students = args[++i].toInt();
    } else if (a == "--options" && hasValue) {
      plan.options = args[++i].toLongLong();
    } else if (a == "--seed" && hasValue) {
      plan.seed = args[++i].toUInt();
    } else if (!a.startsWith("--") && dir.isEmpty()) {
      dir = a;
    } else {
      // An unknown option, a second folder or an option without its value clears the folder, so
      // the check below prints the usage.
      dir.clear();
      break;
    }
  }
  // Options not given keep the plan's own values; only a missing folder or a negative count is
  // refused.
  if (dir.isEmpty() || plan.students < 0 || plan.options < 0) {
    std::fprintf(stderr, "usage: gen_office_folder DIR --students N --options M [--seed S]\n");
    return 2;
  }
  try {
    QElapsedTimer timer;
    // Only the generation is timed; the elapsed milliseconds are printed as seconds with one
    // decimal.
    timer.start();
    const auto s = zemra::tools::generateOfficeFolder(dir, plan);
    std::printf("%s: %lld students, %lld options, %lld degree rows, %lld subjects, %lld results, %lld withheld (%.1f s)\n",
                qPrintable(dir), s.students, s.options, s.degreeRows, s.subjects, s.results, s.withheld,
                timer.elapsed() / 1000.0);
  } catch (const zemra::dbase::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
