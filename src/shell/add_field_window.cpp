/*
 * A tool window gathers a table, field, type, fill value, keyword and remove choice, and process
 * turns them into an AddFieldRequest. Before anything runs, it checks the keyword, confirms a
 * removal once, requires plain table and field names and rebuilds the type with columnTypeText. It
 * then runs AddFieldRunner on the main connection, using Events to show each database in the
 * status bar and to confirm each column drop. Afterwards it reports either the first SqlFailure or
 * the count of databases changed.
 */
#include "shell/add_field_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/add_field.h"
#include "shell/add_field_type.h"
#include "shell/connection.h"
#include "shell/run_query_databases.h"
#include "shell/run_query_tool_support.h"

namespace zemra::shell {

using dialogs::Dialogs;
using dialogs::Icon;

AddFieldWindow::AddFieldWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("addfield");
  setWindowTitle("Add Field in all databases . . .");
  tools::dressToolWindow(this);

  auto* grid = new QGridLayout;
  int row = 0;
  // row is captured by reference, so each call fills the next grid row, and the label's object
  // name and buddy follow that row.
  auto addBox = [&](const QString& label, const QString& name) {
    auto* l = new QLabel(label, this);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(row));
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    l->setBuddy(box);
    tools::selectAllOnFocus(box);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
    return box;
  };
  table_ = addBox("Table Name", "text(0)");
  field_ = addBox("New Field", "text(1)");
  type_ = addBox("Type", "text(3)");
  value_ = addBox("Update Value", "text(4)");
  keyword_ = addBox("Key word", "text(2)");
  keyword_->setEchoMode(QLineEdit::Password);
  remove_ = new QCheckBox("&Remove", this);
  remove_->setObjectName("chk(0)");
  grid->addWidget(remove_, row++, 1);
  process_ = new QPushButton("&Process", this);
  process_->setObjectName("Command1");
  process_->setAutoDefault(false);
  grid->addWidget(process_, row++, 1, Qt::AlignRight);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  panel1_ = tools::addStatusBar(outer, this);
  // Takes the layout's natural size, but no narrower than 480.
  setFixedSize(sizeHint().expandedTo(QSize(480, 0)));

  connect(process_, &QPushButton::clicked, this, &AddFieldWindow::process);
}

void AddFieldWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tools::centreOnScreen(this);
}

void AddFieldWindow::process() {
  // Ignores clicks while a run is already under way.
  if (running_) return;
  // The keyword is checked before any other input is looked at.
  if (!toolKeywordMatches(keyword_->text())) {
    Dialogs::message("Invalid Keyword", {}, Icon::Warning);
    return;
  }
  const bool remove = remove_->isChecked();
  // A general confirmation comes first; each database's drop is confirmed again during the run.
  if (remove && Dialogs::message("Are you sure about Removing Column!!", {}, Icon::Critical,
                                 dialogs::Buttons::YesNo, /*defaultNo=*/true) != dialogs::Answer::Yes)
    return;

  AddFieldRequest request;
  request.table = table_->text().trimmed();
  request.field = field_->text().trimmed();
  request.value = value_->text().trimmed();
  request.remove = remove;
  const QString typed = type_->text().trimmed();
  // The texts are trimmed, so boxes holding only spaces count as empty.
  if (request.field.isEmpty() || request.table.isEmpty() || typed.isEmpty()) {
    Dialogs::message("Table / Field name should be specified!!", {}, Icon::Warning);
    return;
  }
  // Names and type reach the statements only in forms that cannot carry more.
  if (!isPlainName(request.table) || !isPlainName(request.field)) {
    Dialogs::message("Table / Field name should hold only letters, digits and _!!", {},
                     Icon::Warning);
    (isPlainName(request.table) ? field_ : table_)->setFocus();
    return;
  }
  const std::optional<QString> type = columnTypeText(typed);
  if (!type) {
    Dialogs::message("Type \"" + typed +
                         "\" is not known. Give a column type such as varchar(20), int, "
                         "decimal(10,2) or date, optionally followed by null / not null, "
                         "default <value>, character set, collate, first or after <field>",
                     {}, Icon::Warning);
    type_->setFocus();
    return;
  }
  request.type = *type;

  if (!openConnection()) return;
  running_ = true;
  std::optional<AddFieldCounts> counts;
  // The failure is kept and shown only after the busy scope ends, so the dialog appears with the
  // normal cursor.
  std::optional<SqlFailure> stopped;
  {
    tools::BusyCursor busy;
    tools::PacedRepaint repaint;
    AddFieldRunner::Events events;
    events.starting = [&](const QString& name) {
      panel1_->setText("Creating Field in " + name);
      repaint.tick();
    };
    events.confirmRemove = [&](const QString& name) {
      return Dialogs::message("Are you sure about Removing Column " + request.field + " in " +
                                  name + "." + request.table,
                              {}, Icon::Critical, dialogs::Buttons::YesNo,
                              /*defaultNo=*/true) == dialogs::Answer::Yes;
    };
    try {
      counts = AddFieldRunner::run(mainConnection(), request, events);
    } catch (const SqlFailure& f) {
      stopped = f;
    }
  }
  running_ = false;
  if (stopped) {
    Dialogs::message(stopped->number() + " " + stopped->description(), {}, Icon::Warning);
    return;
  }
  // Nothing comes back when the server listed no databases, and no message is shown then.
  if (!counts) return;
  // Only the count for the chosen mode is reported; in remove mode, nulls may still be filled
  // where a drop was declined.
  if (remove)
    Dialogs::message("Dropped column in " + QString::number(counts->dropped) + " databases!!", {},
                     Icon::Information);
  else
    Dialogs::message("Added in " + QString::number(counts->added) + " databases!!", {},
                     Icon::Information);
}

}  // namespace zemra::shell
