/*
 * Builds the preview dialog: a toolbar with page stepping, a page list, print, save and font-size
 * buttons over a fixed-pitch text display, with the print panel laid over it. activate fills the
 * display and the page list from the report file. After that the page list drives showSelection,
 * which either re-reads the whole file or shows one page cached in pages_. printReport reads the
 * panel's choices and either writes the displayed text to a file or sends the report to a
 * DOS-style command or a Windows-style print job, keeping the window responsive while it runs. A
 * file-scope pointer tracks the newest preview for current().
 */
#include "shell/preview_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/printing/print_command.h"
#include "shell/main_window.h"
#include "shell/preview.h"
#include "shell/preview_print.h"
#include "shell/preview_report.h"
#include "shell/print_panel.h"
#include "shell/session.h"

namespace zemra::shell {
namespace {

using dialogs::Dialogs;
using dialogs::Icon;

// Set by each constructor and cleared only by the window it still names, on finishing or on
// destruction, so closing an older preview does not clear a newer one's entry.
PreviewWindow* g_current = nullptr;

constexpr int kToolbarHeight = 40;        // 600 twips
constexpr int kScreenHeightReserve = 33;  // 500 twips
constexpr double kDesignFontSize = 9.75;
// Font-size limits: the steps stop once the size is at or below 2 points, or at or above 20.
constexpr double kSmallestStep = 2;
constexpr double kLargestStep = 20;

// A small picture of a letter with a sign, for the font-size buttons.
QIcon letterIcon(const QString& sign) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(14);
  p.setFont(f);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A") + sign);
  return QIcon(pm);
}

void showFileError(const FileError& e) {
  Dialogs::message(QStringLiteral("%1 %2").arg(e.number).arg(e.description), {}, Icon::Warning);
}

// Restores the normal cursor at every end of a print.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Lets the window loop run about ten times a second during long work.
class Breather {
 public:
  Breather() { clock_.start(); }
  // Calls processEvents at most once per 100 ms of elapsed time; calls in between return at once.
  // Clicks and closes are handled inside these calls, which is why printReport guards against
  // re-entry and against deletion.
  void operator()() {
    if (clock_.elapsed() < 100) return;
    clock_.restart();
    QCoreApplication::processEvents();
  }

 private:
  QElapsedTimer clock_;
};

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("PREVIEWFRM");
  setWindowTitle("Preview . . .");
  g_current = this;
  connect(this, &QDialog::finished, this, [this] {
    if (g_current == this) g_current = nullptr;
  });

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setFixedHeight(kToolbarHeight + 12);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto addButton = [this](const char* key, const QString& caption, const QString& tip,
                          const QIcon& icon) {
    QAction* a = toolbar_->addAction(icon, caption);
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(tip);
    return a;
  };
  QAction* prev = addButton("prev", "&Prev", "Previous Page", style()->standardIcon(QStyle::SP_ArrowLeft));
  pageList_ = new QComboBox(this);
  pageList_->setObjectName("CMB(2)");
  pageList_->setEditable(false);
  pageList_->setMinimumWidth(46);  // 690 twips
  pageList_->addItem("All");
  toolbar_->addWidget(pageList_);
  QAction* next = addButton("next", "&Next", "Next Page", style()->standardIcon(QStyle::SP_ArrowRight));
  QAction* print = addButton("print", "&Print", "Print", style()->standardIcon(QStyle::SP_FileDialogContentsView));
  QAction* saveButton = addButton("save", "&Save", "Save Report", style()->standardIcon(QStyle::SP_DialogSaveButton));
  QAction* smaller = addButton("fontsmaller", QString(), QString(), letterIcon("-"));
  QAction* larger = addButton("fontlarger", QString(), QString(), letterIcon("+"));

  display_ = new QPlainTextEdit(this);
  display_->setObjectName("RTB");
  // Report columns are laid out with blanks: one fixed-pitch font, no wrapping.
  display_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(kDesignFontSize);
  display_->setFont(font);

  // The hidden menu carries the Ctrl+S shortcut.
  master_ = new QMenu("Master", this);
  master_->setObjectName("mnumaster");
  QAction* mnusave = master_->addAction("&Save");
  mnusave->setObjectName("mnusave");
  mnusave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnusave->setShortcutContext(Qt::WindowShortcut);
  addAction(mnusave);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar_);
  layout->addWidget(display_, 1);

  panel_ = new PrintPanel(this);

  connect(prev, &QAction::triggered, this, &PreviewWindow::previousPage);
  connect(next, &QAction::triggered, this, &PreviewWindow::nextPage);
  connect(print, &QAction::triggered, this, &PreviewWindow::openPrintPanel);
  connect(saveButton, &QAction::triggered, this, &PreviewWindow::save);
  connect(mnusave, &QAction::triggered, this, &PreviewWindow::save);
  connect(smaller, &QAction::triggered, this, &PreviewWindow::fontSmaller);
  connect(larger, &QAction::triggered, this, &PreviewWindow::fontLarger);
  // A new entry of the page list shows it; choosing the entry already shown
  // shows it again (the whole report is read from the file anew).
  connect(pageList_, &QComboBox::currentIndexChanged, this, [this] {
    // For a user's choice currentIndexChanged comes before activated, and the flag stops activated
    // from showing the same selection a second time. Choosing the entry already shown raises only
    // activated, so it is shown again.
    pageListJustChanged_ = true;
    showSelection();
  });
  connect(pageList_, &QComboBox::activated, this, [this] {
    if (!pageListJustChanged_) showSelection();
    pageListJustChanged_ = false;
  });
  // Changing the paper, orientation or printer redraws the current selection, which re-reads the
  // file while the whole report is shown.
  for (QComboBox* list : {panel_->paper, panel_->orientation, panel_->printers})
    connect(list, &QComboBox::activated, this, &PreviewWindow::showSelection);
  connect(panel_->print, &QPushButton::clicked, this, &PreviewWindow::printReport);

  // As wide as the screen, at the main window's place, then maximised.
  if (QScreen* s = screen()) {
    const QRect g = s->geometry();
    // The height leaves kScreenHeightReserve pixels of the screen free but never drops below 200
    // pixels.
    resize(g.width(), std::max(200, g.height() - kScreenHeightReserve));
  }
  if (MainWindow* main = MainWindow::instance()) move(main->pos());
  setWindowState(windowState() | Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() {
  if (g_current == this) g_current = nullptr;
}

PreviewWindow* PreviewWindow::current() { return g_current; }

void PreviewWindow::activate() {
  QString text;
  if (auto e = readReportText(reportFilePath(), &text)) {
    // Drops one level of the application's override cursor before the modal message.
    QApplication::restoreOverrideCursor();
    showFileError(*e);
    return;
  }
  display_->setPlainText(text);
  // pages_ keeps the split text for single-page views and for printing. A report with two form
  // feeds gives three entries, listed as 1, 2 and 3 after All.
  pages_ = splitPages(text);
  {
    // Signals are blocked so that filling the list and selecting All does not re-read the file
    // that was just shown.
    const QSignalBlocker quiet(pageList_);
    for (int i = 0; i < pages_.size(); ++i) pageList_->addItem(QString::number(i + 1));
    pageList_->setCurrentIndex(0);
  }
  display_->setFocus();
  panel_->paper->setCurrentIndex(1);        // A4
  panel_->orientation->setCurrentIndex(1);  // Portrait
}

int PreviewWindow::shownPage() const {
  // Index 0 (All) and -1 (an empty list) both give 0. Otherwise the entry's text is the page
  // number, so entry "3" gives 3.
  return pageList_->currentIndex() <= 0 ? 0 : pageList_->currentText().toInt();
}

void PreviewWindow::showSelection() {
  const int page = shownPage();
  if (page == 0) {
    QString text;
    // The whole report is read from the file again rather than joined from pages_, so any change
    // to the file since activate shows up.
    if (auto e = readReportText(reportFilePath(), &text)) {
      showFileError(*e);
      return;
    }
    display_->setPlainText(text);
  } else if (page <= pages_.size()) {
    display_->setPlainText(pages_[page - 1]);
  }
}

void PreviewWindow::previousPage() {
  // Moving the index raises currentIndexChanged, which shows the new selection. At All (index 0)
  // Prev does nothing.
  if (pageList_->currentIndex() > 0) pageList_->setCurrentIndex(pageList_->currentIndex() - 1);
}

void PreviewWindow::nextPage() {
  // At the last page Next does nothing.
  if (pageList_->currentIndex() < pageList_->count() - 1)
    pageList_->setCurrentIndex(pageList_->currentIndex() + 1);
}

void PreviewWindow::fontSmaller() {
  QFont f = display_->font();
  // Sizes move in one-point steps from the design size 9.75. They go down to 1.75, because 2.75 is
  // the last size above 2, and up to 20.75, because 19.75 is the last size below 20.
  if (f.pointSizeF() > kSmallestStep) {
    f.setPointSizeF(f.pointSizeF() - 1);
    display_->setFont(f);
  }
}

void PreviewWindow::fontLarger() {
  QFont f = display_->font();
  if (f.pointSizeF() < kLargestStep) {
    f.setPointSizeF(f.pointSizeF() + 1);
    display_->setFont(f);
  }
}

void PreviewWindow::save() {
  // The displayed text is saved as shown, so a single selected page is all that is written.
  const QString path =
      Dialogs::saveFile("Save As", session().programFolder(), QStringLiteral("*.txt (*.txt)"));
  // An empty path from the dialog is taken as a cancel, and only a hint is shown.
  if (path.isEmpty()) {
    Dialogs::message("Select Save file name", {}, Icon::Information);
    return;
  }
  if (auto e = writeOfficeText(path, display_->toPlainText())) showFileError(*e);
}

void PreviewWindow::openPrintPanel() {
  panel_->openPanel();
  placePanel();
}

void PreviewWindow::placePanel() {
  panel_->adjustSize();
  const QRect area = display_->geometry();
  // Centres the panel over the display and clamps each offset at 0. A display 1000 wide and a
  // panel 400 wide give x + 300; a panel wider than the display starts at the display's left edge.
  panel_->move(area.x() + std::max(0, (area.width() - panel_->width()) / 2),
               area.y() + std::max(0, (area.height() - panel_->height()) / 2));
}

void PreviewWindow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Keeps an open panel centred while the window changes size.
  if (panel_->isVisible()) placePanel();
}

void PreviewWindow::keyPressEvent(QKeyEvent* e) {
  // Escape with no modifier first closes an open print panel; only when the panel is already
  // closed does it close the preview.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    if (panel_->isOpen()) panel_->closePanel();
    else reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void PreviewWindow::printReport() {
  // The flag is needed because Breather lets the event loop handle a second Print click while this
  // print is still running.
  if (printing_) return;  // a second Print while one runs is ignored
  printing_ = true;
  // The QPointer becomes null if the window is deleted during the event processing below, and the
  // check after the print relies on that.
  QPointer<PreviewWindow> self(this);
  auto report = [](const printing::PrintError& e) {
    Dialogs::message(printErrorMessage(e), {}, Icon::None);
  };
  std::optional<printing::PrintError> failure;
  bool done = false;

  // Spooling writes the displayed text to a chosen .prn file and skips both print modes.
  // Cancelling the file dialog ends the print and leaves the panel open.
  if (panel_->spool->isChecked()) {
    const QString path = Dialogs::saveFile("Save As", QString(), QStringLiteral("*.prn (*.prn)"));
    if (path.isEmpty()) {
      Dialogs::message("Select Save file name", {}, Icon::Information);
      printing_ = false;
      return;
    }
    if (auto e = writeOfficeText(path, display_->toPlainText()))
      failure = printing::PrintError{e->number, e->description};
    done = true;
  }

  if (!done) {
    // The busy cursor and the Breather live only for this block, so the normal cursor is back
    // before any message below.
    const BusyCursor busy;
    Breather breathe;
    // While All is shown, shownPage is 0, so a Current Page print uses page 1.
    const int current = std::max(1, shownPage());
    if (panel_->dos->isChecked()) {
      QByteArray bytes;
      // The DOS mode reads the raw file bytes again instead of using the decoded display text.
      if (auto e = readReportBytes(reportFilePath(), &bytes)) {
        failure = printing::PrintError{e->number, e->description};
      } else {
        PrintRange range = panel_->rangeCurrent->isChecked() ? PrintRange::CurrentPage
                           : panel_->rangePages->isChecked() ? PrintRange::Pages
                                                             : PrintRange::All;
        auto text = dosPrintText(bytes, pages_, range, current, panel_->pagesText->text());
        if (auto* e = std::get_if<printing::PrintError>(&text)) {
          failure = *e;
        } else {
          const printing::PrintCommand command(
              session().install.value("Printing", "DosPrintCommand", "lp"));
          failure = command.print(std::get<QByteArray>(text), [&breathe] { breathe(); });
        }
      }
    } else if (panel_->windows->isChecked()) {
      WindowsPrint job;
      job.pages = pages_;
      job.range = panel_->rangeCurrent->isChecked() ? PrintRange::CurrentPage
                  : panel_->rangePages->isChecked() ? PrintRange::Pages
                                                    : PrintRange::All;
      job.currentPage = current;
      job.rangeText = panel_->pagesText->text();
      job.paper = panel_->paper->currentText();
      job.orientation = panel_->orientation->currentText();
      job.printer = panel_->printers->currentText();
      job.outputFile = session().install.value("Printing", "PdfOutputFile");
      failure = printWindowsStyle(job, [&breathe](int, int) { breathe(); });
    }
  }

  if (!self) return;  // the preview was closed while the print ran
  printing_ = false;
  if (failure) {
    report(*failure);  // the panel stays open for another try
    return;
  }
  // Reached on success, and also when neither mode was checked and nothing was printed.
  panel_->closePanel();
}

}  // namespace zemra::shell
