#pragma once
// Prints plain text on a printer, or into a PDF file, the way a word processor
// prints a plain-text report: a fixed-pitch font, the paper, orientation and
// margins asked for, every form-feed page of the report starting a new sheet,
// lines too long for the sheet continued on the next line and pages too long
// for one sheet continued on the next sheet.
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/printing/page_list.h"
#include "platform/printing/print_error.h"

namespace zemra::printing {

struct PageSetup {
  std::optional<QPageSize::PageSizeId> paper;             // none: the printer's own
  std::optional<QPageLayout::Orientation> orientation;    // none: the printer's own
  QMarginsF marginsPt;   // left, top, right, bottom, in points
  QString printerName;   // empty: the system's default printer
  QString outputFile;    // not empty: a PDF file is written here instead of printing
  QFont font;            // a fixed-pitch font; its point size is kept
};

// The lines of each sheet. Line ends may be CR LF or LF; a page's last line end
// opens no further line. An empty page still takes a sheet of its own.
std::vector<QStringList> layoutSheets(const QStringList& documentPages, int charsPerLine,
                                      int linesPerSheet);

class TextPrinter {
 public:
  // Called after every sheet; lets a window stay responsive.
  using Progress = std::function<void(int done, int total)>;

  // Prints every sheet, or only the sheets whose numbers (from 1) are in `only`.
  // Nothing is printed when no sheet is in `only`.
  static std::optional<PrintError> print(const QStringList& documentPages, const PageSetup& setup,
                                         const std::optional<PageList>& only = std::nullopt,
                                         const Progress& progress = {});
};

}  // namespace zemra::printing
