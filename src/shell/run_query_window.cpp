/*
 * Checks the typed statement and the keyword, then hands the statement to QueryRunner::run on the
 * main connection. The starting callback writes each database name to the status panel and lets
 * the window repaint. Each failure reported through the failed callback shows its own message. A
 * SqlFailure that escapes run ends the whole run with one message. Otherwise the returned count is
 * reported. running_ refuses a Process that arrives while a run is still going.
 */
#include "shell/run_query_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/run_query.h"
#include "shell/run_query_databases.h"
#include "shell/run_query_tool_support.h"

namespace zemra::shell {

using dialogs::Dialogs;

RunQueryWindow::RunQueryWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("runquery");
  setWindowTitle("Run Query...");
  tools::dressToolWindow(this);

  auto* queryLabel = new QLabel("Query", this);
  queryLabel->setObjectName("Label1");
  statement_ = new QPlainTextEdit(this);
  statement_->setObjectName("text(0)");
  statement_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  statement_->setTabChangesFocus(true);
  auto* keywordLabel = new QLabel("Key word", this);
  keywordLabel->setObjectName("Label3(0)");
  keyword_ = new QLineEdit(this);
  keyword_->setObjectName("text(1)");
  keyword_->setEchoMode(QLineEdit::Password);
  process_ = new QPushButton("&Process", this);
  process_->setObjectName("Command1");
  process_->setAutoDefault(false);
  tools::selectAllOnFocus(statement_);
  tools::selectAllOnFocus(keyword_);

  auto* grid = new QGridLayout;
  grid->addWidget(queryLabel, 0, 0, Qt::AlignTop);
  grid->addWidget(statement_, 0, 1, 1, 2);
  grid->addWidget(keywordLabel, 1, 0);
  grid->addWidget(keyword_, 1, 1);
  grid->addWidget(process_, 1, 2);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  panel1_ = tools::addStatusBar(outer, this);
  resize(620, 300);
  // The window is fixed at the larger of the layout's hint and 620 by 300, so it can be neither
  // shrunk below its contents nor resized.
  setFixedSize(sizeHint().expandedTo(QSize(620, 300)));

  connect(process_, &QPushButton::clicked, this, &RunQueryWindow::process);
}

void RunQueryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centring happens after the base show, when the window has its final size and screen.
  tools::centreOnScreen(this);
}

void RunQueryWindow::process() {
  if (running_) return;
  if (statement_->toPlainText().trimmed().isEmpty()) {
    Dialogs::message("Information should be entered!!", {}, dialogs::Icon::Warning);
    statement_->setFocus();
    return;
  }
  // The empty-statement check comes first, so a blank query is reported even when the keyword is
  // also wrong.
  if (!toolKeywordMatches(keyword_->text())) {
    Dialogs::message("Invalid Keyword", {}, dialogs::Icon::Warning);
    return;
  }

  running_ = true;
  std::optional<int> sent;
  std::optional<SqlFailure> stopped;
  {
    tools::BusyCursor busy;
    tools::PacedRepaint repaint;
    QueryRunner::Events events;
    events.starting = [&](const QString& name) {
      panel1_->setText("Runnung query in " + name);
      repaint.tick();
    };
    events.failed = [](const QString&, const SqlFailure& f) {
      Dialogs::message(f.number() + " " + f.description(), {}, dialogs::Icon::Warning);
    };
    try {
      sent = QueryRunner::run(mainConnection(), statement_->toPlainText(), events);
    } catch (const SqlFailure& f) {
      // The failure is kept rather than shown here, so its message appears only after the cursor
      // is restored and running_ is cleared.
      stopped = f;
    }
  }
  running_ = false;
  if (stopped) {
    Dialogs::message(stopped->number() + " " + stopped->description(), {}, dialogs::Icon::Warning);
    return;
  }
  // Reaching this line with no count means run gave none back, and the window then reports
  // nothing.
  if (!sent) return;
  Dialogs::message("Query run completed in " + QString::number(*sent) + " databases!!", {},
                   dialogs::Icon::Information);
}

}  // namespace zemra::shell
