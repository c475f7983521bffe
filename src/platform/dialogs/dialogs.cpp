/*
 * Sends every dialog either to Qt's standard dialogs or, after useScripted, to one Script shared
 * by the whole process, which records each dialog shown and answers it from queues. Each scripted
 * call appends a Shown entry and then pops the front of its own queue (answers, inputs or paths).
 * When that queue is empty, it falls back to a default. endProgram records the ending instead of
 * exiting, and reset empties the queues and records but leaves scripted mode on.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_detail.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdlib>
#include <map>

namespace zemra::dialogs {
namespace {

struct Script {
  bool on = false;
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> inputs;
  std::deque<QString> paths;
  std::vector<Shown> shown;
  // Keyed by position, so shownDetail(i) belongs to shown()[i].
  std::map<std::size_t, QString> details;  // by the index in `shown`
  bool ended = false;
  int code = 0;
};

// Created on first use and kept for the rest of the process.
Script& script() {
  static Script s;
  return s;
}

// Null when no window of the application is active.
QWidget* parentWindow() { return QApplication::activeWindow(); }

// The affirmative button of each set, whatever defaultNo says.
Answer defaultAnswer(Buttons b) {
  switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel:
      return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
      return Answer::Yes;
  }
  return Answer::Ok;
}

// The entry has no title. An empty queue gives an empty path, the same result a cancelled Qt file
// dialog gives.
QString nextPath(const QString& kind, const QString& caption) {
  auto& s = script();
  s.shown.push_back({kind, caption, {}, Icon::None, Buttons::Ok});
  if (s.paths.empty()) return {};
  QString p = s.paths.front();
  s.paths.pop_front();
  return p;
}

}  // namespace

QString Dialogs::appTitle() {
  const QString n = QCoreApplication::applicationName();
  return n.isEmpty() ? QStringLiteral("ZEMRA") : n;
}

namespace {

Answer showMessage(const QString& text, const QString& detail, const QString& title, Icon icon, Buttons buttons,
                   bool defaultNo) {
  const QString t = title.isEmpty() ? Dialogs::appTitle() : title;
  auto& s = script();
  if (s.on) {
    // Stored before push_back, so the key is the index of the entry about to be added.
    if (!detail.isEmpty()) s.details[s.shown.size()] = detail;
    s.shown.push_back({"message", text, t, icon, buttons});
    if (s.answers.empty()) return defaultAnswer(buttons);
    Answer a = s.answers.front();
    s.answers.pop_front();
    return a;
  }
  QMessageBox box(parentWindow());
  box.setWindowTitle(t);
  box.setText(text);
  if (!detail.isEmpty()) box.setInformativeText(detail);
  switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  if (defaultNo) box.setDefaultButton(QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Ok and any other result map to Ok.
    default: return Answer::Ok;
  }
}

}  // namespace

Answer Dialogs::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                        bool defaultNo) {
  return showMessage(text, {}, title, icon, buttons, defaultNo);
}

// Always shows only an Ok button; the detail appears as the box's informative text.
void messageWithDetail(const QString& text, const QString& detail, Icon icon, const QString& title) {
  showMessage(text, detail, title, icon, Buttons::Ok, false);
}

// Empty when that dialog had no detail or there is no such index.
QString shownDetail(std::size_t index) {
  const auto& details = script().details;
  const auto it = details.find(index);
  return it == details.end() ? QString() : it->second;
}

void Dialogs::info(const QString& text, const QString& title) {
  message(text, title, Icon::Information);
}
void Dialogs::warning(const QString& text, const QString& title) {
  message(text, title, Icon::Warning);
}
void Dialogs::critical(const QString& text, const QString& title) {
  message(text, title, Icon::Critical);
}
bool Dialogs::askYesNo(const QString& text, const QString& title, Icon icon, bool defaultNo) {
  // Only Yes gives true. In scripted mode an empty queue answers Yes, so the result is true.
  return message(text, title, icon, Buttons::YesNo, defaultNo) == Answer::Yes;
}

std::optional<QString> Dialogs::input(const QString& prompt, const QString& title,
                                      const QString& defaultText) {
  const QString t = title.isEmpty() ? appTitle() : title;
  auto& s = script();
  if (s.on) {
    s.shown.push_back({"input", prompt, t, Icon::None, Buttons::OkCancel});
    // An empty queue returns the default text rather than nullopt; a cancel is simulated by
    // queueing nullopt.
    if (s.inputs.empty()) return defaultText;
    auto v = s.inputs.front();
    s.inputs.pop_front();
    return v;
  }
  bool ok = false;
  QString v = QInputDialog::getText(parentWindow(), t, prompt, QLineEdit::Normal, defaultText, &ok);
  if (!ok) return std::nullopt;
  return v;
}

QString Dialogs::openFile(const QString& caption, const QString& dir, const QString& filter) {
  if (script().on) return nextPath("openFile", caption);
  return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}
QString Dialogs::saveFile(const QString& caption, const QString& dir, const QString& filter) {
  if (script().on) return nextPath("saveFile", caption);
  return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter);
}
QString Dialogs::folder(const QString& caption, const QString& dir) {
  if (script().on) return nextPath("folder", caption);
  return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
}

void Dialogs::endProgram(int code) {
  auto& s = script();
  if (s.on) {
    s.ended = true;
    s.code = code;
    return;
  }
  // Does not return.
  std::exit(code);
}

void Dialogs::useScripted() { script().on = true; }
bool Dialogs::scripted() { return script().on; }
void Dialogs::queueAnswer(Answer a) { script().answers.push_back(a); }
void Dialogs::queueInput(std::optional<QString> text) { script().inputs.push_back(std::move(text)); }
void Dialogs::queuePath(const QString& path) { script().paths.push_back(path); }
const std::vector<Shown>& Dialogs::shown() { return script().shown; }
QStringList Dialogs::shownTexts() {
  QStringList out;
  for (const auto& s : script().shown) out << s.text;
  return out;
}
bool Dialogs::programEnded() { return script().ended; }
int Dialogs::endCode() { return script().code; }
// Leaves scripted mode as it is.
void Dialogs::reset() {
  auto& s = script();
  s.answers.clear();
  s.inputs.clear();
  s.paths.clear();
  s.shown.clear();
  s.details.clear();
  s.ended = false;
  s.code = 0;
}

}  // namespace zemra::dialogs
