/*
 * Holds each sheet as maps keyed by row and column and turns them into an .xlsx file only in save,
 * which walks the sheets in list order and writes cells, formats, merges, breaks and page set-up
 * through libxlsxwriter. Cell formats are built on demand and shared through a cache for one save;
 * without the libxlsxwriter header at build time, save only throws.
 */
#include "platform/spreadsheet/workbook.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <tuple>

#include <QDir>

#if __has_include(<xlsxwriter.h>)
#include <xlsxwriter.h>
#define ZEMRA_HAVE_XLSXWRITER 1
#endif

namespace zemra::spreadsheet {

// The codes &"font,style" and &size set the font for the text after them, and each QChar(10)
// starts a new header line, so the three parts stand on three lines.
QString reportHeader(const QString& instTitle, const QString& instAddress, const QString& titleLine) {
  return QStringLiteral("&\"Arial,Bold\"&14") + instTitle + QStringLiteral("&\"Arial,Regular\"&10") +
         QChar(10) + instAddress + QStringLiteral("&\"Arial,Bold\"&12") + QChar(10) + titleLine;
}

void Sheet::formatWholeSheet(double fontSize) {
  fontSize_ = fontSize;
  wholeSheet_ = true;
}

// Rows or columns below 1 are ignored; a null value removes the cell, so it no longer counts for
// lastRow, lastColumn or saving.
void Sheet::setValue(int row, int column, const QVariant& value) {
  if (row < 1 || column < 1) return;
  if (value.isNull())
    cells_.remove(key(row, column));
  else
    cells_[key(row, column)] = value;
}

QVariant Sheet::value(int row, int column) const { return cells_.value(key(row, column)); }

// copyRows(3, 2, {{a, b}, {c}}) sets B3 = a, C3 = b and B4 = c; null entries clear cells.
void Sheet::copyRows(int row, int column, const std::vector<QVariantList>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) setValue(row + int(r), column + c, rows[r][c]);
}

void Sheet::merge(int row1, int column1, int row2, int column2) {
  merges_.push_back({row1, column1, row2, column2});
}

int Sheet::lastRow() const {
  int last = 0;
  // The row sits above the low 20 bits of the key, so row 5, column 3 (key 5 << 20 | 3) gives 5;
  // an empty sheet gives 0. Columns must stay below 1048576 for this split to hold.
  for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) last = std::max(last, int(it.key() >> 20));
  return last;
}

int Sheet::lastColumn() const {
  int last = 0;
  for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) last = std::max(last, int(it.key() & 0xFFFFF));
  return last;
}

Workbook::Workbook() {
  sheets_.emplace_back(QStringLiteral("Sheet1"));
  // Sheets live in a std::list, so active_ and references returned by addSheet stay valid when
  // more sheets are inserted.
  active_ = sheets_.begin();
}

Sheet& Workbook::addSheet(const QString& name) {
  ++added_;
  // added_ starts at 1, so on a new workbook addSheet() puts "Sheet2" in front of "Sheet1", and a
  // further addSheet("X") gives the order X, Sheet2, Sheet1.
  active_ = sheets_.emplace(active_, name.isEmpty() ? QStringLiteral("Sheet%1").arg(added_) : name);
  return *active_;
}

std::vector<const Sheet*> Workbook::sheets() const {
  std::vector<const Sheet*> out;
  for (const Sheet& s : sheets_) out.push_back(&s);
  return out;
}

const Sheet* Workbook::sheet(const QString& name) const {
  for (const Sheet& s : sheets_)
    if (s.name().compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

#ifdef ZEMRA_HAVE_XLSXWRITER
namespace {

// One format per combination of the properties a cell can take.
class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {}
  // The five properties form the cache key, so cells with the same combination share one format.
  // With wrapCentre, text is wrapped and centred vertically, and left chooses left or centred
  // horizontally; without it, left only sets left alignment and otherwise the default is kept.
  lxw_format* get(double size, bool wrapCentre, bool left, bool bold, bool underline) {
    const auto k = std::make_tuple(size, wrapCentre, left, bold, underline);
    if (auto it = cache_.find(k); it != cache_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    format_set_font_size(f, size);
    if (wrapCentre) {
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
      format_set_text_wrap(f);
      format_set_align(f, left ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
    } else if (left) {
      format_set_align(f, LXW_ALIGN_LEFT);
    }
    if (bold) format_set_bold(f);
    if (underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    cache_.emplace(k, f);
    return f;
  }

 private:
  lxw_workbook* book_;
  std::map<std::tuple<double, bool, bool, bool, bool>, lxw_format*> cache_;
};

// "$1:$3" -> rows 1 and 3 (counted from 1); false when it names no rows.
bool titleRows(const QString& text, int& first, int& last) {
  // "$1:$3" gives 1 and 3; "$2" or "" split into one part and give false, as does "$3:$1", whose
  // last row comes before its first.
  const QStringList parts = QString(text).remove('$').split(':');
  if (parts.size() != 2) return false;
  bool ok1 = false, ok2 = false;
  first = parts[0].toInt(&ok1);
  last = parts[1].toInt(&ok2);
  return ok1 && ok2 && first >= 1 && last >= first;
}

void writeSheet(lxw_workbook* book, lxw_worksheet* ws, const Sheet& s, Formats& formats,
                const QMap<qint64, QVariant>& cells, const QSet<int>& boldRows,
                const QMap<int, double>& widths, const QMap<int, HAlign>& columnAlign,
                const QMap<qint64, HAlign>& cellAlign, const QSet<qint64>& underlined) {
  Q_UNUSED(book);
  const double size = s.fontSize();
  const bool whole = s.wholeSheetFormatted();
  // A cell's own alignment wins over its column's; with neither, the cell is not left-aligned.
  const auto leftAt = [&](int r, int c) {
    const qint64 k = qint64(r) << 20 | c;
    if (cellAlign.contains(k)) return cellAlign.value(k) == HAlign::Left;
    return columnAlign.value(c, HAlign::Centre) == HAlign::Left && (whole || columnAlign.contains(c));
  };
  const auto formatAt = [&](int r, int c) {
    const qint64 k = qint64(r) << 20 | c;
    return formats.get(size, whole, leftAt(r, c), boldRows.contains(r), underlined.contains(k));
  };
  // Sets the default row height and gives every column width 5 with the wrapped, centred format;
  // the per-column calls below then override single columns.
  if (whole) {
    worksheet_set_default_row(ws, 24, LXW_FALSE);
    worksheet_set_column(ws, 0, LXW_COL_MAX - 1, 5, formats.get(size, true, false, false, false));
  }
  // Columns count from 1 here and from 0 in the library, hence the minus one.
  for (auto it = widths.cbegin(); it != widths.cend(); ++it)
    worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(),
                         formats.get(size, whole, columnAlign.value(it.key()) == HAlign::Left, false, false));
  for (auto it = columnAlign.cbegin(); it != columnAlign.cend(); ++it)
    if (!widths.contains(it.key()))
      worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), whole ? 5 : LXW_DEF_COL_WIDTH,
                           formats.get(size, whole, it.value() == HAlign::Left, false, false));
  for (int r : boldRows)
    worksheet_set_row(ws, lxw_row_t(r - 1), whole ? 24 : LXW_DEF_ROW_HEIGHT, formats.get(size, whole, false, true, false));

  QSet<qint64> mergedTopLeft;
  // Each merged range gets the top-left cell's value as text (empty when unset) and that cell's
  // format; the key is recorded so the cell loop below does not write that cell again over the
  // merge.
  for (const auto& m : s.merges()) {
    const QVariant v = cells.value(qint64(m.r1) << 20 | m.c1);
    worksheet_merge_range(ws, lxw_row_t(m.r1 - 1), lxw_col_t(m.c1 - 1), lxw_row_t(m.r2 - 1), lxw_col_t(m.c2 - 1),
                          v.toString().toUtf8().constData(), formatAt(m.r1, m.c1));
    mergedTopLeft.insert(qint64(m.r1) << 20 | m.c1);
  }
  for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
    if (mergedTopLeft.contains(it.key())) continue;
    const int r = int(it.key() >> 20), c = int(it.key() & 0xFFFFF);
    const QVariant& v = it.value();
    lxw_format* f = formatAt(r, c);
    switch (v.typeId()) {
      case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
      case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v.toDouble(), f);
        break;
      default:
        worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v.toString().toUtf8().constData(), f);
    }
  }
}

}  // namespace
#endif

void Workbook::save(const QString& path) const {
#ifdef ZEMRA_HAVE_XLSXWRITER
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) throw WriteFailure(QStringLiteral("Cannot create the workbook %1").arg(path));
  Formats formats(book);
  // Headers and page-break lists must outlive the worksheet calls until close.
  std::list<QByteArray> keep;
  // std::list keeps earlier elements in place when more are appended, so pointers already handed
  // to the library stay valid.
  std::list<std::vector<lxw_row_t>> breakLists;
  for (const Sheet& s : sheets_) {
    const QByteArray name = s.name().toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
    if (!ws) {
      // The book is closed and the partly written file removed before throwing.
      workbook_close(book);
      QFile::remove(path);
      throw WriteFailure(QStringLiteral("Invalid sheet name \"%1\"").arg(s.name()));
    }
    writeSheet(book, ws, s, formats, s.cells_, s.boldRows_, s.widths_, s.columnAlign_, s.cellAlign_, s.underlined_);
    // Breaks above row 1 are dropped and the rest turned to the library's 0-based rows, sorted and
    // ended by a 0 that closes the list: breaks {10, 1, 5} give {4, 9, 0}.
    if (!s.breaks_.isEmpty()) {
      std::vector<lxw_row_t> rows;
      for (int r : s.breaks_)
        if (r > 1) rows.push_back(lxw_row_t(r - 1));
      std::sort(rows.begin(), rows.end());
      rows.push_back(0);
      breakLists.push_back(rows);
      worksheet_set_h_pagebreaks(ws, breakLists.back().data());
    }
    if (s.hasPageSetup()) {
      const PageSetup& p = s.pageSetup();
      int first = 0, last = 0;
      if (titleRows(p.printTitleRows, first, last))
        worksheet_repeat_rows(ws, lxw_row_t(first - 1), lxw_row_t(last - 1));
      if (p.landscape)
        worksheet_set_landscape(ws);
      else
        worksheet_set_portrait(ws);
      lxw_header_footer_options header = {p.headerMargin};
      lxw_header_footer_options footer = {p.footerMargin};
      // Left, centre and right footers are one text with section codes.
      QString footerText;
      // Sections with empty text are left out: a left footer "A" and a right footer "B" give
      // "&LA&RB"; the header always keeps its "&C".
      if (!p.leftFooter.isEmpty()) footerText += "&L" + p.leftFooter;
      if (!p.centerFooter.isEmpty()) footerText += "&C" + p.centerFooter;
      if (!p.rightFooter.isEmpty()) footerText += "&R" + p.rightFooter;
      keep.push_back(("&C" + p.centerHeader).toUtf8());
      const lxw_error headerError = worksheet_set_header_opt(ws, keep.back().constData(), &header);
      keep.push_back(footerText.toUtf8());
      const lxw_error footerError = worksheet_set_footer_opt(ws, keep.back().constData(), &footer);
      // A header or footer the file cannot hold is never dropped in silence.
      if (headerError != LXW_NO_ERROR || footerError != LXW_NO_ERROR) {
        workbook_close(book);
        QFile::remove(path);
        throw WriteFailure(QStringLiteral("The page %1 of the sheet \"%2\" cannot be written: %3")
                               .arg(headerError != LXW_NO_ERROR ? QStringLiteral("header") : QStringLiteral("footer"),
                                    s.name(),
                                    QString::fromUtf8(lxw_strerror(headerError != LXW_NO_ERROR ? headerError
                                                                                               : footerError))));
      }
      worksheet_set_paper(ws, uint8_t(p.paperSize));
      worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
      worksheet_gridlines(ws, p.printGridlines ? LXW_SHOW_PRINT_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
      if (p.centerHorizontally) worksheet_center_horizontally(ws);
      if (p.centerVertically) worksheet_center_vertically(ws);
      // A zoom of 5 prints at 10 percent, one of 500 at 400.
      worksheet_set_print_scale(ws, uint16_t(std::clamp(p.zoom, 10, 400)));
    }
  }
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR)
    throw WriteFailure(QStringLiteral("Cannot write the workbook %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
#else
  throw WriteFailure(QStringLiteral("Spreadsheet files cannot be written on this installation (%1)").arg(path));
#endif
}

QString reportPath(const QString& folder, const QString& stem) {
  for (int n = 1;; ++n) {
    // The number is padded to three digits, so n = 1 gives "<stem>001.xlsx" and n = 1000 gives
    // "<stem>1000.xlsx"; the first name with no existing file is returned.
    const QString path = QDir(folder).filePath(stem + QStringLiteral("%1.xlsx").arg(n, 3, 10, QLatin1Char('0')));
    if (!QFileInfo::exists(path)) return path;
  }
}

}  // namespace zemra::spreadsheet
