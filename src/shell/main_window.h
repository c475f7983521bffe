#pragma once
// MDIMainMenu: the program's main window, whose menu opens every feature.
#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace zemra::shell {

// The two text panels of the status bar, each as wide as the main window
// sets it (half its inner width).
class StatusPanels : public QWidget {
  Q_OBJECT
 public:
  explicit StatusPanels(QWidget* parent = nullptr);
  QLabel* panel(int index) const { return panels_[index]; }
  void setPanelWidth(int width);
  int panelWidth() const { return width_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void layoutPanels();
  QLabel* panels_[2] = {};
  int width_ = 0;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Creates the one main window (once) and shows it maximised.
  static MainWindow* showMain();
  static MainWindow* instance();

  // Status-bar panels 1 and 2 (features write their progress here).
  void setPanelText(int panel, const QString& text);
  QString panelText(int panel) const;
  QMdiArea* mdiArea() const { return mdi_; }

  // What a menu entry does, by its object name ("N11", "N63", ...).
  void runCommand(const QString& entry);

  // The window's two key dispatchers, written for tool-bar buttons and their
  // drop-down items; the window has no tool bar and no control calls them.
  // Each opens the window of a key ("Purge", "MsgBox", ... / "Export", "V1",
  // "BE2", "PGA01", ...); an unknown key, or one whose institution test fails,
  // does nothing.
  void OpenFormByButtonKey(const QString& key);
  void OpenFormByMenuKey(const QString& key);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildMenu();
  void showDisplay(const QString& tag);

  QMdiArea* mdi_;
  StatusPanels* panels_;
  QLabel* panel1_;
  QLabel* panel2_;
};

}  // namespace zemra::shell
