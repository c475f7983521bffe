#pragma once
// The pages an operator asks a printer for, typed as a printer dialog takes
// them: page numbers and ranges separated by commas, such as "2-4" or "1,3,6-8".
#include <QString>
#include <variant>
#include <vector>

#include "platform/printing/print_error.h"

namespace zemra::printing {

struct PageRange {
  int first = 1;  // counted from 1
  int last = 1;   // inclusive, never below first
};

using PageList = std::vector<PageRange>;

// The ranges of the text, or an error for anything else (empty text, a page 0,
// a range that runs backwards, letters).
std::variant<PageList, PrintError> parsePageList(const QString& text);

// Whether a page (counted from 1) is one of the ranges.
bool contains(const PageList& pages, int page);

}  // namespace zemra::printing
