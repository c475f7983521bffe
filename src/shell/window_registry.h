#pragma once
// Every window of the program exists once: the registry creates a window on
// first use and brings the open one to the front afterwards. Feature libraries
// register the windows and main-window operations they provide when the
// program starts. A name without a registered window opens nothing: there is
// no empty stand-in, so a window that is not built cannot pass for one.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include <QMdiArea>
class QWidget;

namespace zemra::shell {

enum class WindowKind { Child, Modal, TopLevel };

class WindowRegistry {
 public:
  using Factory = std::function<QWidget*()>;
  static WindowRegistry& instance();

  void registerWindow(const QString& name, Factory factory);
  // Whether a window of that name is registered.
  bool hasWindow(const QString& name) const;
  void registerOperation(const QString& name, std::function<void()> operation);

  // Shows the window of that name (creating it once) and returns it; null
  // when no such window is registered.
  QWidget* show(const QString& name);
  // The window of that name, created (not shown) when it is not open yet, so
  // that a caller can set it up before show(); null when none is registered.
  QWidget* prepare(const QString& name);
  // The open window of that name, or null.
  QWidget* window(const QString& name) const;
  // Runs a registered main-window operation; false when none is registered.
  bool runOperation(const QString& name);

  // Caption and kind of the windows the menu opens, and their names.
  static QString captionOf(const QString& name);
  static QStringList knownWindowNames();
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
// Shows a window filling the screen it opens on: maximised, and placed over
// the screen's free area too, since without a window manager maximising alone
// leaves it where and as large as it was.
void showFillingScreen(QWidget* window);
// Makes a child window no larger than the main window's inner area: its
// layout gives room down to the smallest size its controls need.
void fitInMain(QWidget* window);
// Centres a top-level window on its screen.
void centreOnScreen(QWidget* window);

}  // namespace zemra::shell
