#pragma once
// Every window of the program exists once: the registry creates a window on
// first use and brings the open one to the front afterwards. Feature libraries
// register the windows and main-window operations they provide when the
// program starts; a window that no library provides yet opens as an empty
// window with its caption.
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include <QMdiArea>
class QWidget;

namespace zemra::shell {

enum class WindowKind { Child, Modal, TopLevel };

class WindowRegistry {
 public:
  using Factory = std::function<QWidget*()>;
  static WindowRegistry& instance();

  // An empty factory leaves the window to its empty stand-in.
  void registerWindow(const QString& name, Factory factory);
  void registerOperation(const QString& name, std::function<void()> operation);

  // Shows the window of that name (creating it once) and returns it.
  QWidget* show(const QString& name);
  // The window of that name, created (not shown) when it is not open yet, so
  // that a caller can set it up before show().
  QWidget* prepare(const QString& name);
  // The open window of that name, or null.
  QWidget* window(const QString& name) const;
  // Runs a registered main-window operation; false when none is registered.
  bool runOperation(const QString& name);

  // Caption and kind of the windows the menu opens.
  static QString captionOf(const QString& name);
  static WindowKind kindOf(const QString& name);

  void setMdiArea(QMdiArea* area) { mdi_ = area; }
  QMdiArea* mdiArea() const { return mdi_; }
  // Closes and forgets every open window (tests).
  void closeAll();

 private:
  QHash<QString, Factory> factories_;
  QHash<QString, std::function<void()>> operations_;
  QHash<QString, QPointer<QWidget>> open_;
  QPointer<QMdiArea> mdi_;
};

// Centres a child window in the main window's inner area.
void centreInMain(QWidget* window);
// Centres a top-level window on its screen.
void centreOnScreen(QWidget* window);

}  // namespace zemra::shell
