/*
 * Parses a comma-separated page text into ranges and tests a page against them; any bad item
 * rejects the whole text with kInvalidArgument.
 */
#include "platform/printing/page_list.h"

#include <QStringList>

namespace zemra::printing {
namespace {

PrintError invalid(const QString& text) {
  return {kInvalidArgument, QStringLiteral("The page range \"%1\" is not valid").arg(text)};
}

// A page number of one range item: digits only, at least 1.
bool pageNumber(const QString& part, int* out) {
  const QString t = part.trimmed();
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > '9') return false;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n < 1) return false;
  *out = n;
  return true;
}

}  // namespace

std::variant<PageList, PrintError> parsePageList(const QString& text) {
  PageList out;
  // Empty text splits into one empty item, which then fails as an invalid number.
  const QStringList items = text.split(',');
  for (const QString& item : items) {
    const QStringList ends = item.split('-');
    PageRange r;
    if (ends.size() == 1) {
      if (!pageNumber(ends[0], &r.first)) return invalid(text);
      r.last = r.first;
    } else if (ends.size() == 2) {
      if (!pageNumber(ends[0], &r.first) || !pageNumber(ends[1], &r.last) || r.last < r.first)
        return invalid(text);
    } else {
      return invalid(text);
    }
    out.push_back(r);
  }
  return out;
}

bool contains(const PageList& pages, int page) {
  for (const PageRange& r : pages)
    if (page >= r.first && page <= r.last) return true;
  return false;
}

}  // namespace zemra::printing
