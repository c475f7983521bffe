#pragma once
// Printing a previewed report, apart from the window: the text the print
// command gets in the DOS way (whole file, one page, or a first-last range of
// pages), and the printer job of the Windows way (paper, orientation, fixed
// margins, printer and page range).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "platform/printing/print_error.h"
#include "platform/printing/text_printer.h"

namespace zemra::shell {

enum class PrintRange { All, CurrentPage, Pages };

// The message that reports a failed print.
QString printErrorMessage(const printing::PrintError& e);

// Text for the print command. reportBytes: the report file as it is on disk
// (printed unchanged for All); pages: the report's pages; currentPage: the
// page shown, counted from 1 (1 while the whole report is shown); rangeText:
// "first-last" for Pages. Every page printed alone or from a range is
// followed by CR LF; a range also puts a form-feed line after every page.
std::variant<QByteArray, printing::PrintError> dosPrintText(const QByteArray& reportBytes,
                                                            const QStringList& pages,
                                                            PrintRange range, int currentPage,
                                                            const QString& rangeText);

struct WindowsPrint {
  QStringList pages;       // the report's pages
  PrintRange range = PrintRange::All;
  int currentPage = 1;     // counted from 1
  QString rangeText;       // for Pages, report pages as typed: "2-4", "1,3"
  QString paper;           // "A3", "A4", "Legal", "Letter"; anything else keeps the printer's
  QString orientation;     // "Landscape", "Portrait"; anything else keeps the printer's
  QString printer;         // empty: the default printer
  QString outputFile;      // not empty: a PDF file instead of a printer
};

// The printer settings of a Windows-style print (paper, orientation, margins
// of 0.5 inch, 0.3 inch at the bottom, fixed-pitch font).
printing::PageSetup windowsPageSetup(const WindowsPrint& job);

std::optional<printing::PrintError> printWindowsStyle(
    const WindowsPrint& job, const printing::TextPrinter::Progress& progress = {});

}  // namespace zemra::shell
