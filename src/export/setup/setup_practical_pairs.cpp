/*
 * Turns PRVV rows into practical and viva-voce pairs for practical_master, loaded with no merge
 * beforehand.
 */
#include "export/setup/setup_practical_pairs.h"

namespace zemra::exporting {
namespace {

std::optional<SetupLine> writePair(const dbase::Cursor& c, const SetupPass& pass) {
  const QString own = setupText(c, "fdegree");
  if (own.trimmed().isEmpty()) return std::nullopt;
  // Both paper codes are cut to their first four characters, ftest is staged as "F", and rows with
  // a blank degree are skipped.
  return SetupLine{{pass.degreeOf(own), setupText(c, "fexamno"), setupText(c, "fprsub").left(4),
                    setupText(c, "fvvsub").left(4), QStringLiteral("F")},
                   QStringLiteral("Export Utility . . . Processing PRVV "), true};
}

}  // namespace

SetupTable practicalPairSetup() {
  SetupTable t;
  t.stagingFile = QStringLiteral("PRVVEXP.csv");
  t.webTable = QStringLiteral("practical_master");
  t.columns = QStringLiteral("fdegree, fexamno, fprcode, fvvcode, ftest");
  t.writeRow = writePair;
  return t;
}

}  // namespace zemra::exporting
