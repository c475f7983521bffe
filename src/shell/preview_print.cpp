/*
 * Produces the output for printing a previewed report in two ways. dosPrintText returns the bytes
 * for a print command, and printWindowsStyle builds a setup with windowsPageSetup, chooses the
 * pages and passes them to TextPrinter. Bad pages or ranges come back as PrintError values rather
 * than exceptions, and printErrorMessage formats them for display.
 */
#include "shell/preview_print.h"

#include "platform/encoding/codepage.h"
#include "platform/printing/page_list.h"

namespace zemra::shell {
namespace {

using printing::PrintError;

const QByteArray kLineEnd("\r\n");

PrintError noSuchPage() { return {printing::kSubscriptOutOfRange, "Subscript out of range"}; }
PrintError notANumber() { return {printing::kTypeMismatch, "Type mismatch"}; }

// A page number as typed in the range box: a whole number, blanks around allowed.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  // "3 " is accepted; "3a" and the empty text fail.
  const int n = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

QString printErrorMessage(const printing::PrintError& e) {
  return QStringLiteral("Error Message  : Err No. %1  %2").arg(e.number).arg(e.description);
}

std::variant<QByteArray, PrintError> dosPrintText(const QByteArray& reportBytes,
                                                  const QStringList& pages, PrintRange range,
                                                  int currentPage, const QString& rangeText) {
  switch (range) {
    case PrintRange::All:
      // The pages are not used here; the file's bytes go out unchanged.
      return reportBytes;
    case PrintRange::CurrentPage: {
      if (currentPage < 1 || currentPage > pages.size()) return noSuchPage();
      return encoding::toCodePage(pages[currentPage - 1]) + kLineEnd;
    }
    case PrintRange::Pages: {
      // "first-last", page numbers from 1; a last page beyond the report stops
      // at its end, a first page after the last gives an empty print.
      const QStringList parts = rangeText.split(QLatin1Char('-'));
      // "5", with no dash, is out of range. "2-4-6" uses only its first two parts.
      if (parts.size() < 2) return noSuchPage();
      const auto from = wholeNumber(parts[0]);
      const auto to = wholeNumber(parts[1]);
      // A non-number is reported before any page bound is checked.
      if (!from || !to) return notANumber();
      const int first = *from - 1;
      // With 3 pages, "2-9" gives first 1 and last 2, printing pages 2 and 3. "4-2" gives an empty
      // print because the loop never runs. "0-2" fails on its first step.
      const int last = std::min<int>(*to - 1, pages.size() - 1);
      QByteArray out;
      for (int i = first; i <= last; ++i) {
        if (i < 0) return noSuchPage();
        out += encoding::toCodePage(pages[i]) + kLineEnd;
        // Each page of a range is followed by a line holding only a form feed.
        out += QByteArray("\f") + kLineEnd;
      }
      return out;
    }
  }
  return QByteArray();
}

printing::PageSetup windowsPageSetup(const WindowsPrint& job) {
  printing::PageSetup s;
  // A paper or orientation that matches none of these keeps the PageSetup default.
  if (job.paper == "A3") s.paper = QPageSize::A3;
  else if (job.paper == "A4") s.paper = QPageSize::A4;
  else if (job.paper == "Letter") s.paper = QPageSize::Letter;
  else if (job.paper == "Legal") s.paper = QPageSize::Legal;
  if (job.orientation == "Landscape") s.orientation = QPageLayout::Landscape;
  else if (job.orientation == "Portrait") s.orientation = QPageLayout::Portrait;
  // 0.5 inch on three sides, 0.3 inch at the bottom.
  s.marginsPt = QMarginsF(36, 36, 36, 21.6);
  s.printerName = job.printer;
  s.outputFile = job.outputFile;
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(9.75);
  s.font = font;
  return s;
}

std::optional<PrintError> printWindowsStyle(const WindowsPrint& job,
                                            const printing::TextPrinter::Progress& progress) {
  const printing::PageSetup setup = windowsPageSetup(job);
  switch (job.range) {
    case PrintRange::All:
      return printing::TextPrinter::print(job.pages, setup, std::nullopt, progress);
    case PrintRange::CurrentPage:
      if (job.currentPage < 1 || job.currentPage > job.pages.size()) return noSuchPage();
      return printing::TextPrinter::print({job.pages[job.currentPage - 1]}, setup, std::nullopt,
                                          progress);
    case PrintRange::Pages: {
      auto list = printing::parsePageList(job.rangeText);
      // Parse errors of the page list are returned as they are.
      if (auto* e = std::get_if<PrintError>(&list)) return *e;
      // The range names pages of the report, as the page list does, however
      // many sheets a long page takes.
      const auto& wanted = std::get<printing::PageList>(list);
      QStringList chosen;
      // Pages are numbered from 1 against the list, so "1,3" on a 2-page report picks only page 1.
      for (int i = 0; i < job.pages.size(); ++i)
        if (printing::contains(wanted, i + 1)) chosen << job.pages[i];
      // An empty choice is an error naming the page count and the range, so an empty job is never
      // printed.
      if (chosen.isEmpty())
        return PrintError{printing::kSubscriptOutOfRange,
                          QStringLiteral("The report has %1 page(s); none of them is in the range %2")
                              .arg(job.pages.size())
                              .arg(job.rangeText)};
      return printing::TextPrinter::print(chosen, setup, std::nullopt, progress);
    }
  }
  return std::nullopt;
}

}  // namespace zemra::shell
