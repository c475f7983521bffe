/*
 * Shared helpers of the registration windows. They test institution lists against the session's
 * institution code, and convert box text to numbers and back to zero-padded text. They look up a
 * control column's declared length so that a counter which would not fit is refused. They also
 * build a type-mismatch failure, the common error report and the text boxes and child-window
 * border of each window. Only instCodeInList and controlCounterTooLong read outside state: the
 * session, and the database's information_schema.
 */
#include "registration/reg_gen_common.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/dialogs/dialogs.h"
#include "shell/session.h"

namespace zemra::registration {

// An empty code is refused outright. Otherwise, code "027" against "003*027*041*" gives true.
bool instCodeInList(const QString& list) {
  const QString code = shell::session().profile.instCode;
  return !code.isEmpty() && list.contains(code + QLatin1Char('*'));
}

double leadingNumber(const QString& text) {
  // An optional sign, then digits with an optional point and fraction, or a point and digits. So "
  // 12.5kg" gives 12.5, "-.5" gives -0.5, and "abc" or "" gives 0.
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool wholeNumber(const QString& text, qlonglong* value) {
  // At most 18 digits, so every accepted text fits a qlonglong. " 007 " gives 7, while "1.0" and
  // "" are refused and leave *value untouched.
  static const QRegularExpression digits(QStringLiteral("^[+-]?\\d{1,18}$"));
  const QString t = text.trimmed();
  if (!digits.match(t).hasMatch()) return false;
  *value = t.toLongLong();
  return true;
}

QString zeroPadded(qlonglong value, int width) {
  // The sign takes one position: (-42, 5) gives "-0042". Nothing is cut, so (123456, 5) gives
  // "123456".
  if (value < 0) return QLatin1Char('-') + zeroPadded(-value, width - 1);
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString controlCounterTooLong(const QSqlDatabase& db, const QString& column, const QString& what,
                              const QString& last) {
  QSqlQuery q = shell::runSql(db, QStringLiteral("select character_maximum_length from information_schema.columns "
                                                 "where table_schema = database() and table_name = 'control' "
                                                 "and column_name = ?"),
                              {column});
  // No row, or a column without a declared length, gives 0, which lets any counter through. With
  // width 5, "00123" fits and "100000" is refused.
  const qlonglong width = q.next() ? q.value(0).toLongLong() : 0;
  if (width <= 0 || last.size() <= width) return {};
  return "The last " + what + " " + last + " cannot be stored in control (at most " + QString::number(width) +
         " digits)!!\nNothing was changed.";
}

QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

shell::SqlFailure typeMismatch() {
  return shell::SqlFailure(
      QSqlError(QStringLiteral("Type mismatch"), QStringLiteral("Type mismatch"),
                QSqlError::UnknownError, QStringLiteral("13")));
}

void reportError(const shell::SqlFailure& e) {
  dialogs::Dialogs::message(e.description() + QLatin1Char(' ') + e.number(), {},
                            dialogs::Icon::Warning);
}

// Boxes are named text(index), the scheme the reference-subject window also uses.
QLineEdit* makeTextBox(QWidget* parent, int index, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QStringLiteral("text(%1)").arg(index));
  box->setMaxLength(maxLength);
  return box;
}

// Does nothing until the window's parent is a QMdiSubWindow.
void useFixedChildBorder(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

}  // namespace zemra::registration
