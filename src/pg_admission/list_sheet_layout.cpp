/*
 * Builds the PG list sheets: a page header trimmed to the spreadsheet's length limit, a sheet
 * writer that keeps row, column and serial cursors, and readers that turn a candidate row's
 * columns into cell values. The writer's constructor sets up the page and leaves the row cursor on
 * the last title row. Callers write the headings into rows 1 and 2, then for each candidate call
 * collegeBlock, nextRow, put or skip, and nextSerial. Every cursor step goes through advance and
 * every column lookup through columnIndex, and both report failures as ListRunFailure.
 */
#include "pg_admission/list_sheet_layout.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

#include "shell/session.h"

namespace zemra::pg_admission {

namespace {

// A cursor can reach this value but advance refuses to step past it.
constexpr int kLastCursor = 32767;

// Finds a column by name; a name the record lacks throws instead of giving -1, so no reader ever
// reads field -1.
int columnIndex(const QSqlRecord& r, const char* column) {
  const int i = r.indexOf(QString::fromLatin1(column));
  if (i < 0)
    throw ListRunFailure{QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                        "or ordinal. (%1)")
                             .arg(QString::fromLatin1(column)),
                         QStringLiteral("3265")};
  return i;
}

}  // namespace

QString collegewiseTitle(const ListCourse& course, const QString& ending) {
  return QStringLiteral("Collegewise Provisional Merit List") +
         (course.only371J ? QStringLiteral(" (371J) ") : QStringLiteral(" ")) +
         QStringLiteral("for the Admission to ") + course.description +
         QStringLiteral(" for the Academic year 2021-22") + ending;
}

namespace {

// Characters as the spreadsheet file counts them (one per code point).
int length(const QString& text) { return int(text.toUcs4().size()); }
// Cuts at code points, the same unit that length counts, so a character made of two UTF-16 units
// is never split. A count of zero or less gives an empty text, and a count at or above the length
// gives the text unchanged.
QString firstChars(const QString& text, int count) {
  if (count <= 0) return QString();
  const QList<uint> points = text.toUcs4();
  if (points.size() <= count) return text;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), count);
}

}  // namespace

QString listPageHeader(const QString& instTitle, const QString& instAddress, const QString& title) {
  // The workbook writer puts the section code "&C" in front.
  const int room = kListHeaderLimit - 2 - length(spreadsheet::reportHeader(QString(), QString(), QString()));
  QString address = instAddress;
  QString institution = instTitle;
  QString list = title;
  // Example: with room 200 and texts of 100, 80 and 40 characters, over is 20, so the address
  // drops to 60 and the other two stay whole. With an address of only 10, the address goes
  // entirely and the institution loses the other 10.
  int over = length(institution) + length(address) + length(list) - room;
  if (over > 0) {
    const int cut = std::min(over, length(address));
    address = firstChars(address, length(address) - cut);
    over -= cut;
  }
  if (over > 0) {
    const int cut = std::min(over, length(institution));
    institution = firstChars(institution, length(institution) - cut);
    over -= cut;
  }
  // Address and institution are both empty by this point, so over is no more than what the list
  // title alone exceeds.
  if (over > 0) list = firstChars(list, length(list) - over);
  return spreadsheet::reportHeader(institution, address, list);
}

ListSheetWriter::ListSheetWriter(spreadsheet::Workbook& book, const QString& code, const QString& title,
                                 double topMargin, int zoom)
    : ListSheetWriter(book, code, ListPage{title, topMargin, zoom}) {}

ListSheetWriter::ListSheetWriter(spreadsheet::Workbook& book, const QString& name, const ListPage& page)
    : sheet_(&book.addSheet(name)) {
  const shell::Session& s = shell::session();
  spreadsheet::PageSetup p;
  // With two title rows this gives "$1:$2", so rows 1 and 2 repeat on every printed page.
  p.printTitleRows = QStringLiteral("$1:$%1").arg(page.titleRows);
  p.landscape = page.landscape;
  p.centerHeader = listPageHeader(s.profile.instTitle, s.user.instAddress, page.title);
  p.centerFooter = QStringLiteral("&P of &N");
  p.leftFooter = QString();
  p.rightFooter = QString();
  p.paperSize = 9;
  p.leftMargin = 0.1;
  p.rightMargin = 0.1;
  p.topMargin = page.topMargin;
  p.bottomMargin = 0.3;
  p.headerMargin = 0.25;
  p.footerMargin = 0.2;
  p.printGridlines = true;
  p.centerHorizontally = true;
  p.centerVertically = false;
  p.zoom = page.zoom;
  sheet_->setPageSetup(p);
  sheet_->formatWholeSheet(10);
  for (int r = 1; r <= page.titleRows; ++r)
    if (r != 2 || page.boldSecondRow) sheet_->setRowBold(r);
  // The row cursor stays on the last title row, so the first nextRow or collegeBlock writes just
  // below the headings.
  row_ = page.titleRows;
}

// Steps a cursor by one: 32766 gives 32767, and 32767 throws "Overflow" rather than leaving the
// 16-bit range.
int ListSheetWriter::advance(int value) {
  if (value >= kLastCursor) throw ListRunFailure{QStringLiteral("Overflow"), QStringLiteral("6")};
  return value + 1;
}

void ListSheetWriter::heading(const QString& text, double width, bool alignLeft) {
  if (alignLeft) sheet_->setColumnAlign(column_, spreadsheet::HAlign::Left);
  // The merged cell shows the text of its top cell.
  sheet_->setValue(1, column_, text);
  sheet_->merge(1, column_, 2, column_);
  sheet_->setColumnWidth(column_, width);
  column_ = advance(column_);
}

void ListSheetWriter::groupHeading(const QString& text, const QStringList& subHeadings, double width) {
  // The group spans the columns its sub-headings will fill: three sub-headings starting at column
  // 5 merge columns 5 to 7 of row 1.
  sheet_->merge(1, column_, 1, column_ + int(subHeadings.size()) - 1);
  sheet_->setValue(1, column_, text);
  for (const QString& sub : subHeadings) {
    sheet_->setValue(2, column_, sub);
    sheet_->setColumnWidth(column_, width);
    column_ = advance(column_);
  }
}

void ListSheetWriter::collegeBlock(const QString& key, const QString& name) {
  // A key equal to the current college writes nothing, so the consecutive rows of one college
  // share one heading.
  if (key != college_) {
    // The break goes above row_ + 1, the heading row about to be written; a sheet's first college
    // gets none because college_ is still empty.
    if (!college_.isEmpty()) sheet_->setPageBreakAbove(row_ + 1);
    column_ = 1;
    row_ = advance(row_);
    sheet_->setValue(row_, 1, QStringLiteral("College : ") + key + QLatin1Char('-') + name);
    sheet_->merge(row_, 1, row_, 6);
    sheet_->setCellAlign(row_, 1, spreadsheet::HAlign::Left);
    sheet_->setCellUnderline(row_, 1);
    sheet_->setRowBold(row_);
    serial_ = 1;
  }
  college_ = key;
}

void ListSheetWriter::nextRow() {
  column_ = 1;
  row_ = advance(row_);
}

void ListSheetWriter::put(const QVariant& value) {
  sheet_->setValue(row_, column_, value);
  column_ = advance(column_);
}

void ListSheetWriter::nextSerial() { serial_ = advance(serial_); }

void ListSheetWriter::skip() { column_ = advance(column_); }

QString textOf(const QSqlRecord& r, const char* column) { return r.value(columnIndex(r, column)).toString(); }

QVariant marksOf(const QSqlRecord& r, const char* column) {
  const QVariant v = r.value(columnIndex(r, column));
  // A null becomes an invalid value, which writes an empty cell; any other value is written as a
  // double.
  return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

QVariant storedOf(const QSqlRecord& r, const char* column) { return storedValue(r, columnIndex(r, column)); }

QVariant storedValue(const QSqlRecord& r, int i) {
  const QVariant v = r.value(i);
  if (v.isNull()) return {};
  // The choice follows the column's declared type, not the value: the listed numeric types come
  // out as doubles, and every other type comes out as text.
  switch (r.field(i).metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
      return v.toDouble();
    default:
      return v.toString();
  }
}

QString specialCategories(const QSqlRecord& r) {
  const QString codes = textOf(r, "fspcat");
  if (codes.trimmed().isEmpty()) return QString("");
  // Every code is stored with a trailing ", "; a shorter text has none to drop.
  return codes.size() < 2 ? codes : codes.left(codes.size() - 2);
}

QString hkText(const QSqlRecord& r) {
  // Only the exact text "Yes" counts, so "yes" or "Yes " gives an empty cell.
  return textOf(r, "fhk") == QLatin1String("Yes") ? QStringLiteral("371(J)") : QString("");
}

QString only371JCondition(const QString& column) {
  // The leading " and" lets callers append this to a WHERE clause that already holds a condition.
  return QStringLiteral(" and binary ") + column + QStringLiteral(" = 'Yes'");
}

QString collegeKey(const QSqlRecord& r) {
  const QString code = textOf(r, "fcollcode");
  return code.isEmpty() ? QStringLiteral("XX") : code;
}

SemesterMarks semesterMarksOf(const QSqlRecord& r) {
  static constexpr const char* kEntered[6][2] = {{"famo", "famm"}, {"fbmo", "fbmm"}, {"fcmo", "fcmm"},
                                                 {"fdmo", "fdmm"}, {"femo", "femm"}, {"ffmo", "ffmm"}};
  static constexpr const char* kValuation[6][2] = {{"fmarksa", "fmaxmarksa"}, {"fmarksb", "fmaxmarksb"},
                                                   {"fmarksc", "fmaxmarksc"}, {"fmarksd", "fmaxmarksd"},
                                                   {"fmarkse", "fmaxmarkse"}, {"fmarksf", "fmaxmarksf"}};
  // A valuation mark that is empty or 0 counts as none.
  const auto none = [](const QVariant& v) { return v.isNull() || v.toDouble() == 0; };
  SemesterMarks m;
  // Only exactly "Y" marks the university's own student; any other value reads the entered marks
  // for all six semesters.
  const bool own = textOf(r, "funivstud") == QLatin1String("Y");
  for (int s = 0; s < 6; ++s) {
    if (!own) {
      m.obtained[s] = marksOf(r, kEntered[s][0]);
      m.maximum[s] = marksOf(r, kEntered[s][1]);
      continue;
    }
    m.obtained[s] = marksOf(r, kValuation[s][0]);
    m.maximum[s] = marksOf(r, kValuation[s][1]);
    // The entered obtained mark replaces an empty or zero valuation mark, and the maximum is
    // replaced only when it is empty or zero too. Example: with fmarksa null and fmaxmarksa 100,
    // obtained comes from famo and the maximum stays 100.
    if (none(m.obtained[s])) {
      m.obtained[s] = marksOf(r, kEntered[s][0]);
      if (none(m.maximum[s])) m.maximum[s] = marksOf(r, kEntered[s][1]);
    }
  }
  return m;
}

QVariant semesterCell(const QVariant& obtained, const QVariant& maximum, const std::function<QString(double)>& form) {
  // With a form that writes whole numbers, 450 and 600 give "450/600".
  if (obtained.isNull() || maximum.isNull()) return {};
  return form(obtained.toDouble()) + QLatin1Char('/') + form(maximum.toDouble());
}

}  // namespace zemra::pg_admission
