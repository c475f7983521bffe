/*
 * Cuts the report's pages into sheet-sized blocks of lines and paints the chosen blocks, one per
 * sheet, on a printer or into a PDF file. print picks the output, applies the page set-up,
 * measures how many characters and lines fit in the printable area with the font, and passes those
 * counts to layoutSheets before choosing sheets and starting the painter.
 */
#include "platform/printing/text_printer.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace zemra::printing {
namespace {

// Every CR is dropped, then the text is split at LF; a final LF would leave an empty last element,
// which is removed, so "a\nb\n" gives two lines, "\n" one empty line and an empty page none.
QStringList linesOf(QString page) {
  page.remove(QLatin1Char('\r'));
  if (page.isEmpty()) return {};
  QStringList lines = page.split(QLatin1Char('\n'));
  if (page.endsWith(QLatin1Char('\n'))) lines.removeLast();
  return lines;
}

// Chooses the printer or the PDF file; an error when there is none to print on.
std::optional<PrintError> choosePrinter(QPrinter& printer, const PageSetup& setup) {
  if (!setup.outputFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(setup.outputFile);
    return std::nullopt;
  }
  QPrinterInfo info = setup.printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(setup.printerName);
  if (info.isNull()) {
    if (setup.printerName.isEmpty())
      return PrintError{kPrinterError, QStringLiteral("No printer is installed")};
    return PrintError{kPrinterError,
                      QStringLiteral("The printer \"%1\" is not installed").arg(setup.printerName)};
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(info.printerName());
  return std::nullopt;
}

}  // namespace

std::vector<QStringList> layoutSheets(const QStringList& documentPages, int charsPerLine,
                                      int linesPerSheet) {
  // Counts below 1 are raised to 1, so each stepping loop below always advances.
  charsPerLine = std::max(1, charsPerLine);
  linesPerSheet = std::max(1, linesPerSheet);
  std::vector<QStringList> sheets;
  for (const QString& page : documentPages) {
    QStringList lines;
    for (const QString& line : linesOf(page)) {
      // An empty line would give no pieces in the loop below, so it is kept as one empty line to
      // hold its place.
      if (line.isEmpty()) {
        lines << QString();
        continue;
      }
      // With 4 characters per line, "abcdefghij" becomes "abcd", "efgh" and "ij".
      for (qsizetype at = 0; at < line.size(); at += charsPerLine) lines << line.mid(at, charsPerLine);
    }
    if (lines.isEmpty()) {
      sheets.emplace_back();
      continue;
    }
    // 130 lines at 60 per sheet give sheets of 60, 60 and 10 lines.
    for (qsizetype at = 0; at < lines.size(); at += linesPerSheet)
      sheets.push_back(lines.mid(at, linesPerSheet));
  }
  return sheets;
}

std::optional<PrintError> TextPrinter::print(const QStringList& documentPages,
                                             const PageSetup& setup,
                                             const std::optional<PageList>& only,
                                             const Progress& progress) {
  QPrinter printer(QPrinter::HighResolution);
  if (auto e = choosePrinter(printer, setup)) return e;
  printer.setFullPage(false);
  if (setup.paper) printer.setPageSize(QPageSize(*setup.paper));
  if (setup.orientation) printer.setPageOrientation(*setup.orientation);
  printer.setPageMargins(setup.marginsPt, QPageLayout::Point);
  printer.setCopyCount(1);
  printer.setCollateCopies(true);

  const QFontMetricsF fm(setup.font, &printer);
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  // The width of 'M' stands for every character, as in a fixed-pitch font; at least one pixel
  // keeps the division finite.
  const double charWidth = std::max(1.0, fm.horizontalAdvance(QLatin1Char('M')));
  const int chars = static_cast<int>(std::floor(area.width() / charWidth));
  // A line spacing taller than the area gives 0 here, which layoutSheets raises to 1.
  const int lines = static_cast<int>(std::floor(area.height() / fm.lineSpacing()));
  const std::vector<QStringList> sheets = layoutSheets(documentPages, chars, lines);

  std::vector<int> chosen;
  for (int i = 0; i < static_cast<int>(sheets.size()); ++i)
    if (!only || contains(*only, i + 1)) chosen.push_back(i);
  // This check comes before the painter starts, so an empty selection paints nothing at all.
  if (chosen.empty())
    return PrintError{kInvalidArgument,
                      QStringLiteral("The report has %1 page(s); none of them is in the range")
                          .arg(sheets.size())};

  QPainter painter;
  if (!painter.begin(&printer)) {
    if (!setup.outputFile.isEmpty())
      return PrintError{kPathFileAccess,
                        QStringLiteral("Cannot write the file %1").arg(setup.outputFile)};
    return PrintError{kPrinterError, QStringLiteral("The printer could not be started")};
  }
  painter.setFont(setup.font);
  const int total = static_cast<int>(chosen.size());
  for (int n = 0; n < total; ++n) {
    // Each sheet after the first needs a new page; on failure the painter is ended before
    // returning.
    if (n > 0 && !printer.newPage()) {
      painter.end();
      return PrintError{kPrinterError, QStringLiteral("The printer refused a new page")};
    }
    // Text is drawn at its baseline, so the first line sits one ascent below the top.
    double y = fm.ascent();
    for (const QString& line : sheets[chosen[n]]) {
      painter.drawText(QPointF(0, y), line);
      y += fm.lineSpacing();
    }
    if (progress) progress(n + 1, total);
  }
  if (!painter.end()) return PrintError{kPrinterError, QStringLiteral("The print did not finish")};
  return std::nullopt;
}

}  // namespace zemra::printing
