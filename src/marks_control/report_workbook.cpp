/*
 * Builds the page set-up for a printed report sheet, with the institution title and address from
 * the shared session over the given title line and a page counter footer.
 */
#include "marks_control/report_workbook.h"

#include "shell/session.h"

namespace zemra::marks_control {

spreadsheet::PageSetup reportPageSetup(const QString& titleLine) {
  const shell::Session& s = shell::session();
  spreadsheet::PageSetup p;
  p.centerHeader = spreadsheet::reportHeader(s.profile.instTitle, s.user.instAddress, titleLine);
  p.centerFooter = QStringLiteral("&P of &N");
  p.paperSize = 9;
  p.leftMargin = 0.1;
  p.rightMargin = 0.1;
  p.bottomMargin = 0.3;
  p.headerMargin = 0.25;
  p.footerMargin = 0.2;
  p.printGridlines = true;
  p.centerHorizontally = true;
  p.centerVertically = false;
  return p;
}

}  // namespace zemra::marks_control
