// Writes the demo institution's office folder and its web rows:
//   gen_demo OFFICE_DIR SQL_FILE
#include "lib/demo_gen.h"
#include "platform/dbase/error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Index 0 of the argument list is the program itself, so mid(1) keeps only the office folder and
  // the SQL file.
  const QStringList args = app.arguments().mid(1);
  // Exactly two positional arguments are accepted; anything that looks like an option prints the
  // usage and exits with status 2.
  if (args.size() != 2 || args[0].startsWith("-") || args[1].startsWith("-")) {
    std::fprintf(stderr, "usage: gen_demo OFFICE_DIR SQL_FILE\n");
    return 2;
  }
  try {
    const auto s = zemra::tools::generateDemo(args[0], args[1]);
    std::printf("%s: %d students, %d degrees, %d colleges, %d IA mark slots; results of exam %s for %d students\n",
                qPrintable(args[0]), s.students, s.degrees, s.colleges, s.markSlots, qPrintable(s.resultLetter),
                s.resultStudents);
  } catch (const zemra::dbase::Error& e) {
    // A dbase::Error ends the run with its message and status 1.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
