#pragma once
// Every message box, input box, Yes/No question, file or folder dialog and the
// ending of the program goes through here. In the program these are Qt's
// standard dialogs; tests switch to the scripted mode, queue answers in advance
// and read back everything that was shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace zemra::dialogs {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// One dialog as shown, recorded in scripted mode.
struct Shown {
  QString kind;   // "message", "input", "openFile", "saveFile", "folder"
  QString text;   // message text or prompt
  QString title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};

class Dialogs {
 public:
  // Message box; returns the button pressed. defaultNo makes No the default button.
  static Answer message(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                        Buttons buttons = Buttons::Ok, bool defaultNo = false);
  // Convenience forms.
  static void info(const QString& text, const QString& title = {});
  static void warning(const QString& text, const QString& title = {});
  static void critical(const QString& text, const QString& title = {});
  static bool askYesNo(const QString& text, const QString& title = {}, Icon icon = Icon::Question,
                       bool defaultNo = false);
  // Input box; std::nullopt when cancelled (callers that only read the text take it as "").
  static std::optional<QString> input(const QString& prompt, const QString& title = {},
                                      const QString& defaultText = {});
  static QString openFile(const QString& caption, const QString& dir, const QString& filter);
  static QString saveFile(const QString& caption, const QString& dir, const QString& filter);
  static QString folder(const QString& caption, const QString& dir);

  // Ends the program at once. In scripted mode it records the end and returns:
  // callers must return straight after calling it.
  static void endProgram(int code = 0);

  // ---- scripted mode (tests) ----
  static void useScripted();
  static bool scripted();
  // Answers for the next message boxes / input boxes / file dialogs, in order.
  static void queueAnswer(Answer a);
  static void queueInput(std::optional<QString> text);
  static void queuePath(const QString& path);
  // Everything shown since the last reset.
  static const std::vector<Shown>& shown();
  static QStringList shownTexts();
  static bool programEnded();
  static int endCode();
  static void reset();
  // The application's default title for message boxes.
  static QString appTitle();
};

}  // namespace zemra::dialogs
