/*
 * Shows lookup entries in a fixed-size modal dialog at the screen's top right and turns the
 * operator's keys and clicks into a LookupResult. An event filter on the list handles three cases:
 * Enter takes the current entry and accepts, Esc clears the choice and rejects, and each key
 * release while visible re-takes the current entry. A single click only shows the code in the
 * status panel. showLookup checks the table name, opens the connection and reads the entries,
 * reporting any error as a message, then runs the dialog and returns its choice.
 */
#include "shell/lookup_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::shell {

using dialogs::Dialogs;

LookupWindow::LookupWindow(const QStringList& entries, QWidget* parent) : QDialog(parent) {
  setObjectName("frmHLPItem");
  setWindowTitle("Help");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  list_ = new QListWidget(this);
  list_->setObjectName("dataList1");
  QFont font("MS Sans Serif");
  font.setPointSizeF(9.75);
  font.setBold(true);
  list_->setFont(font);
  // The code stands to the right of the description, out of view.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No eliding either, so a long entry is not shortened with an ellipsis.
  list_->setTextElideMode(Qt::ElideNone);
  list_->addItems(entries);

  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  panel1_ = new QLabel(bar);
  panel1_->setObjectName("Panel1");
  bar->addWidget(panel1_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(list_);
  layout->addWidget(bar);
  setFixedSize(360, 300);

  list_->installEventFilter(this);
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { panel1_->setText(entryCode(item->text())); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    takeCurrent();
    accept();
  });
}

void LookupWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Top right corner of the screen.
  if (QScreen* s = screen()) {
    const QRect avail = s->geometry();
    // Uses the whole screen's geometry, task bars included. right() + 1 is the screen's right
    // edge: on a 1920-wide screen a 376-pixel frame lands at x = 1544.
    move(avail.right() + 1 - frameGeometry().width(), avail.top());
  }
  // Focus on the list so the first key reaches the event filter.
  list_->setFocus();
}

void LookupWindow::takeCurrent() {
  QListWidgetItem* item = list_->currentItem();
  // With no current item the choice is empty.
  choice_ = item ? LookupResult{entryCode(item->text()), entryDescription(item->text())}
                 : LookupResult{};
}

bool LookupWindow::eventFilter(QObject* obj, QEvent* e) {
  if (obj != list_) return QDialog::eventFilter(obj, e);
  if (e->type() == QEvent::KeyRelease) {
    // The release of the Enter or Esc that closed the list no longer counts.
    if (isVisible()) takeCurrent();
    return false;
  }
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      takeCurrent();
      accept();
      // Returning true consumes the key, so the list does not also act on it.
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Clears any choice an earlier key release left.
      choice_ = {};
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(obj, e);
}

LookupResult showLookup(const LookupRequest& request) {
  if (request.table.isEmpty()) {
    Dialogs::message(QStringLiteral("Table not found."));
    return {};
  }
  // A failed connection returns an empty result with no message from here.
  if (!openConnection()) return {};
  QStringList entries;
  try {
    entries = readLookupEntries(mainConnection(), request);
  } catch (const SqlFailure& e) {
    Dialogs::message(e.description());
    return {};
  } catch (const std::invalid_argument& e) {
    Dialogs::message(QString::fromStdString(e.what()));
    return {};
  }
  // An empty list still shows the window. The choice is read only after exec() returns.
  LookupWindow window(entries);
  window.setWindowModality(Qt::ApplicationModal);
  window.exec();
  return window.choice();
}

}  // namespace zemra::shell
