/*
 * Shared sheet writing for the college-wise lists: the title text, a ListSheetWriter holding the
 * row, column and serial cursors over one sheet, and readers for a candidate row's columns. The
 * writer adds its sheet when it is constructed. heading and groupHeading then fill rows 1 and 2
 * from left to right, and collegeBlock, nextRow, put and nextSerial fill the data rows below them.
 * Headings come first, because they use the same column cursor that nextRow and collegeBlock later
 * reset. Every cursor step goes through advance, and the readers throw ListRunFailure for a
 * missing column, so both kinds of failure are reported like database errors.
 */
#include "pg_admission/optionwise_list_layout.h"

#include <QSqlField>
#include <QSqlRecord>

#include "shell/session.h"

namespace zemra::pg_admission {

namespace {

// The highest value a cursor may reach: advance(32766) gives 32767, and advance(32767) throws
// "Overflow".
constexpr int kLastCursor = 32767;

// indexOf returns -1 for a name the record lacks, and that fails the run with the column's name in
// the text.
int columnIndex(const QSqlQuery& q, const char* column) {
  const int i = q.record().indexOf(QString::fromLatin1(column));
  if (i < 0)
    throw ListRunFailure{QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                        "or ordinal. (%1)")
                             .arg(QString::fromLatin1(column)),
                         QStringLiteral("3265")};
  return i;
}

}  // namespace

// The ending comes last, for example " (Open Round)"; the 371J flag chooses between " (371J) " and
// one blank.
QString collegewiseTitle(const ListCourse& course, const QString& ending) {
  return QStringLiteral("Collegewise Provisional Merit List") +
         (course.only371J ? QStringLiteral(" (371J) ") : QStringLiteral(" ")) +
         QStringLiteral("for the Admission to ") + course.description +
         QStringLiteral(" for the Academic year 2021-22") + ending;
}

ListSheetWriter::ListSheetWriter(spreadsheet::Workbook& book, const QString& code, const QString& title,
                                 double topMargin, int zoom)
    : sheet_(&book.addSheet(code)) {
  const shell::Session& s = shell::session();
  spreadsheet::PageSetup p;
  // Rows 1 and 2, the heading rows, repeat at the top of every printed page.
  p.printTitleRows = QStringLiteral("$1:$2");
  p.landscape = true;
  p.centerHeader = spreadsheet::reportHeader(s.profile.instTitle, s.user.instAddress, title);
  // The page number over the page count, as header and footer field codes.
  p.centerFooter = QStringLiteral("&P of &N");
  p.leftFooter = QString();
  p.rightFooter = QString();
  p.paperSize = 9;
  p.leftMargin = 0.1;
  p.rightMargin = 0.1;
  p.topMargin = topMargin;
  p.bottomMargin = 0.3;
  p.headerMargin = 0.25;
  p.footerMargin = 0.2;
  p.printGridlines = true;
  p.centerHorizontally = true;
  p.centerVertically = false;
  p.zoom = zoom;
  sheet_->setPageSetup(p);
  sheet_->formatWholeSheet(10);
  sheet_->setRowBold(1);
  // The data cursor starts at the second heading row, so the first advance from collegeBlock or
  // nextRow lands on row 3.
  row_ = 2;
  sheet_->setRowBold(2);
}

int ListSheetWriter::advance(int value) {
  if (value >= kLastCursor) throw ListRunFailure{QStringLiteral("Overflow"), QStringLiteral("6")};
  return value + 1;
}

void ListSheetWriter::heading(const QString& text, double width, bool alignLeft) {
  // The alignment covers the whole column, its data rows included.
  if (alignLeft) sheet_->setColumnAlign(column_, spreadsheet::HAlign::Left);
  // The merged cell shows the text of its top cell.
  sheet_->setValue(1, column_, text);
  // Rows 1 and 2 of this column become one cell.
  sheet_->merge(1, column_, 2, column_);
  sheet_->setColumnWidth(column_, width);
  column_ = advance(column_);
}

void ListSheetWriter::groupHeading(const QString& text, const QStringList& subHeadings, double width) {
  // The merge spans as many columns as there are sub-headings. On the option-wise sheet the group
  // starts at column 9, so six sub-headings merge 9 to 14 and leave the cursor at 15.
  sheet_->merge(1, column_, 1, column_ + int(subHeadings.size()) - 1);
  sheet_->setValue(1, column_, text);
  for (const QString& sub : subHeadings) {
    sheet_->setValue(2, column_, sub);
    sheet_->setColumnWidth(column_, width);
    column_ = advance(column_);
  }
}

void ListSheetWriter::collegeBlock(const QString& key, const QString& name) {
  if (key != college_) {
    // The break goes above row_ + 1, the row the heading will use once row_ is advanced. A sheet's
    // first college gets none, because college_ is empty only until the first block.
    if (!college_.isEmpty()) sheet_->setPageBreakAbove(row_ + 1);
    column_ = 1;
    row_ = advance(row_);
    sheet_->setValue(row_, 1, QStringLiteral("College : ") + key + QLatin1Char('-') + name);
    sheet_->merge(row_, 1, row_, 6);
    sheet_->setCellAlign(row_, 1, spreadsheet::HAlign::Left);
    sheet_->setCellUnderline(row_, 1);
    sheet_->setRowBold(row_);
    // Serial numbers count within each college.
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

QString textOf(const QSqlQuery& q, const char* column) { return q.value(columnIndex(q, column)).toString(); }

double numberOf(const QSqlQuery& q, const char* column) {
  const QVariant v = q.value(columnIndex(q, column));
  // A null fails the run here, whereas textOf turns a null into an empty string.
  if (v.isNull()) throw ListRunFailure{QStringLiteral("Invalid use of Null"), QStringLiteral("94")};
  return v.toDouble();
}

QVariant storedOf(const QSqlQuery& q, const char* column) {
  const int i = columnIndex(q, column);
  const QVariant v = q.value(i);
  if (v.isNull()) return {};
  // The choice goes by the column's declared type, not by the value, so every numeric column
  // becomes a double and anything else becomes text.
  switch (q.record().field(i).metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
      return v.toDouble();
    default:
      return v.toString();
  }
}

QString specialCategories(const QSqlQuery& q) {
  const QString codes = textOf(q, "fspcat");
  // Text that is empty or only blanks gives an empty cell.
  if (codes.trimmed().isEmpty()) return QString("");
  // Every code is stored with a trailing ", "; a shorter text has none to drop.
  return codes.size() < 2 ? codes : codes.left(codes.size() - 2);
}

QString hkText(const QSqlQuery& q) {
  // The match is exact and case-sensitive: "yes" gives an empty cell.
  return textOf(q, "fhk") == QLatin1String("Yes") ? QStringLiteral("371(J)") : QString("");
}

QString collegeKey(const QSqlQuery& q) {
  const QString code = textOf(q, "fcollcode");
  // Rows without a college code share one block keyed "XX", and that key is never empty.
  return code.isEmpty() ? QStringLiteral("XX") : code;
}

}  // namespace zemra::pg_admission
