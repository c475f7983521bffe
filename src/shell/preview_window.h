#pragma once
// PREVIEWFRM: shows a report file whole or one page at a time, steps through
// its pages, changes the font size, saves the displayed text and prints the
// report through its print panel.
#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace zemra::shell {

class PrintPanel;

class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PreviewWindow(QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // The open preview, or null.
  static PreviewWindow* current();

  // Reads the report file named by reportFilePath(), makes the page list and
  // shows the whole report. A file that cannot be read is reported and the
  // window stays open with what it holds.
  void activate();

  const QStringList& pages() const { return pages_; }
  PrintPanel* printPanel() const { return panel_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void showSelection();
  void previousPage();
  void nextPage();
  void fontSmaller();
  void fontLarger();
  void save();
  void openPrintPanel();
  void printReport();
  void placePanel();
  // The page shown, counted from 1; 0 while the whole report is shown.
  int shownPage() const;

  QToolBar* toolbar_;
  QComboBox* pageList_;
  QPlainTextEdit* display_;
  QMenu* master_;
  PrintPanel* panel_;
  QStringList pages_;
  bool pageListJustChanged_ = false;
  bool printing_ = false;
};

}  // namespace zemra::shell
