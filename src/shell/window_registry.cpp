/*
 * Keeps one instance per window name. A static table gives each known name its caption and kind,
 * registered factories build the windows, and open_ tracks built windows through guarded pointers
 * that read null once Qt deletes a closed window. prepare() reuses a live window or builds one
 * that deletes itself on close. show() places a window the first time by its kind (MDI sub-window,
 * application-modal dialog or screen-filling top level) and later only brings it forward. The free
 * functions size and centre windows against the registry's MDI area or the window's screen.
 */
#include "shell/window_registry.h"

#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

namespace zemra::shell {
namespace {

struct KnownWindow {
  const char* caption;
  WindowKind kind;
};

// Built once on the first call and shared by every static lookup; several names share one caption,
// so a caption does not identify a window.
const QHash<QString, KnownWindow>& knownWindows() {
  static const QHash<QString, KnownWindow> table = {
      {"FRMEXP", {"Export Utility . . .", WindowKind::Child}},
      {"FRMIMP", {"Import Utility . . .", WindowKind::Child}},
      {"IMPSTUDDATA", {"Import Student Data (First Sem / Year) . . .", WindowKind::Child}},
      {"FRMREGRANGE", {"Generate Reg. No.", WindowKind::Child}},
      {"FRMREGGEN", {"Generate Reg. No.", WindowKind::Child}},
      {"FRMSTUDIDGEN", {"Generate Student Id...", WindowKind::Child}},
      {"FRMUPDMAINSYS", {"Update to Main System . . .", WindowKind::Child}},
      {"FRMQPINDENT", {"QP Indent . . .", WindowKind::Child}},
      {"STUDSUB", {"Student Subjects . . .", WindowKind::Child}},
      {"STUDSUBAPP", {"Application Correction. . .", WindowKind::Child}},
      {"FRMMISC", {"Create Canddet based on reference subject", WindowKind::Child}},
      {"FRMVERIFY", {"Verify - 1", WindowKind::Child}},
      {"FRMVERIFY2", {"Verify - 2", WindowKind::Child}},
      {"FRMVERIFY3", {"Verify - 3", WindowKind::Child}},
      {"FRMPURGE", {"Close / Services . . .", WindowKind::Child}},
      {"FRMFREEZE", {"Freeze / Unfreeze Marks . . .", WindowKind::Child}},
      {"FRMPENDLIST", {"Pending List . . .", WindowKind::Child}},
      {"FRMDOWNLOAD", {"Download Photos . . .", WindowKind::Child}},
      {"FRMRENAMEPHOTOS", {"Rename Photos . . .", WindowKind::Child}},
      {"FRMUPDPC", {"Upload PC Files . . .", WindowKind::Child}},
      {"SSPUPLOAD", {"SSP Marks Upload . . .", WindowKind::Child}},
      {"PGAUPDCUMMARKS", {"Export Utility . . .", WindowKind::Child}},
      {"PGAUPDCUMMARKSWIN", {"Export Utility . . .", WindowKind::Child}},
      {"PGAGENMERIT", {"Rank Generation . . .", WindowKind::Child}},
      {"PGASEATALLOT", {"Seat Allotment . . .", WindowKind::Child}},
      {"PGASEATALLOTWQX", {"Seat Allotment . . .", WindowKind::Child}},
      {"PGASEATALLOTQVH", {"Seat Allotment (QVH) . . .", WindowKind::Child}},
      {"PGCANDLIST", {"Candidate List . . .", WindowKind::Child}},
      {"PGCANDLISTCOLL", {"Candidate List (Optionswise). . .", WindowKind::Child}},
      {"PGCANDLISTOR", {"Candidate List (Open Round). . .", WindowKind::Child}},
      {"PGSEATALLOTLIST", {"Candidate List . . .", WindowKind::Child}},
      {"frmdisplay1", {"Seat Availability . . .", WindowKind::TopLevel}},
      {"FRMMESSAGE", {"Message Board . . .", WindowKind::Child}},
      {"FRMPASS", {"Change Password . . .", WindowKind::Child}},
      {"addfield", {"Add Field in all databases . . .", WindowKind::Modal}},
      {"runquery", {"Run Query...", WindowKind::Modal}},
  };
  return table;
}

}  // namespace

WindowRegistry& WindowRegistry::instance() {
  static WindowRegistry r;
  return r;
}

// A name missing from the table is its own caption, e.g. "XYZ" gives "XYZ".
QString WindowRegistry::captionOf(const QString& name) {
  auto it = knownWindows().find(name);
  return it == knownWindows().end() ? name : QString::fromUtf8(it->caption);
}

// Sorted because QHash keys come in no fixed order.
QStringList WindowRegistry::knownWindowNames() {
  QStringList names = knownWindows().keys();
  names.sort();
  return names;
}

// Unknown names are placed as MDI children.
WindowKind WindowRegistry::kindOf(const QString& name) {
  auto it = knownWindows().find(name);
  return it == knownWindows().end() ? WindowKind::Child : it->kind;
}

void WindowRegistry::registerWindow(const QString& name, Factory factory) {
  factories_.insert(name, std::move(factory));
}

// A name registered with an empty function counts as not registered, so prepare() never calls an
// empty factory.
bool WindowRegistry::hasWindow(const QString& name) const {
  const auto f = factories_.find(name);
  return f != factories_.end() && *f;
}

void WindowRegistry::registerOperation(const QString& name, std::function<void()> operation) {
  operations_.insert(name, std::move(operation));
}

QWidget* WindowRegistry::window(const QString& name) const {
  auto it = open_.find(name);
  return it == open_.end() ? nullptr : it->data();
}

// A window closed earlier was deleted through WA_DeleteOnClose, so its guarded entry reads null
// and a fresh one is built; insert then replaces the stale entry. The object name is set only when
// the factory left it empty.
QWidget* WindowRegistry::prepare(const QString& name) {
  if (QWidget* w = window(name)) return w;
  if (!hasWindow(name)) {
    qWarning("No window is registered under the name %s", qPrintable(name));
    return nullptr;
  }
  QWidget* w = factories_.value(name)();
  if (w->objectName().isEmpty()) w->setObjectName(name);
  w->setAttribute(Qt::WA_DeleteOnClose);
  open_.insert(name, w);
  return w;
}

QWidget* WindowRegistry::show(const QString& name) {
  QWidget* w = prepare(name);
  if (!w) return nullptr;
  // The property separates a window already placed once from one that prepare() built and a caller
  // may have set up but never shown.
  static const char* kPlaced = "zemraPlaced";
  if (w->property(kPlaced).toBool()) {
    // Already open: bring it to the front.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      w->show();
      sub->showNormal();
      if (mdi_) mdi_->setActiveSubWindow(sub);
    } else {
      // A hidden screen-filling window gets its full-screen geometry again rather than a plain
      // show.
      if (!w->isVisible() && kindOf(name) == WindowKind::TopLevel) {
        showFillingScreen(w);
      } else {
        w->show();
      }
      w->raise();
      w->activateWindow();
    }
    return w;
  }
  // Set before placing, so any later call takes the bring-forward branch above.
  w->setProperty(kPlaced, true);
  switch (kindOf(name)) {
    case WindowKind::Child:
      if (mdi_) {
        QMdiSubWindow* sub = mdi_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Shown inside its sub-window before fitting and centring, which measure the sub-window's
        // size.
        w->show();
        fitInMain(w);
        centreInMain(w);
        mdi_->setActiveSubWindow(sub);
      } else {
        w->show();
      }
      break;
    case WindowKind::Modal:
      // A dialog of the main window: fixed border, no minimise or maximise
      // box, and no task-bar entry of its own.
      w->setParent(mdi_ ? mdi_->window() : nullptr,
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
      // In Qt, reparenting with new flags hides a widget, so show() must follow. ApplicationModal
      // blocks input to every other window while it is open. Without an MDI area the dialog has no
      // parent.
      w->setWindowModality(Qt::ApplicationModal);
      w->show();
      break;
    case WindowKind::TopLevel:
      showFillingScreen(w);
      break;
  }
  return w;
}

bool WindowRegistry::runOperation(const QString& name) {
  auto it = operations_.find(name);
  if (it == operations_.end()) return false;
  (*it)();
  return true;
}

// Deleting a sub-window also deletes the window inside it as its child; other windows are deleted
// directly. Null entries are skipped, and the map is emptied afterwards.
void WindowRegistry::closeAll() {
  for (auto& w : open_) {
    if (!w) continue;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      delete sub;
    } else {
      delete w.data();
    }
  }
  open_.clear();
}

// E.g. an inner area of 1000x700 and a 600x400 sub-window move it to (200, 150). A sub-window
// larger than the area is pinned at 0 on that side. Nothing happens outside a sub-window or
// without an MDI area.
void centreInMain(QWidget* window) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  QMdiArea* area = WindowRegistry::instance().mdiArea();
  if (!sub || !area) return;
  const QSize inner = area->viewport()->size();
  const QSize own = sub->size();
  sub->move(std::max(0, (inner.width() - own.width()) / 2),
            std::max(0, (inner.height() - own.height()) / 2));
}

}  // namespace zemra::shell

namespace zemra::shell {

void showFillingScreen(QWidget* window) {
  window->setGeometry(window->screen()->availableGeometry());
  window->showMaximized();
}

// E.g. room 800x600, frame 10x30 and window 900x500 give 790x570, bounded to 790x500. With a
// minimum size hint of 600x400 the window stays 790x500, and the sub-window becomes 800x530. A
// window that already fits is left alone.
void fitInMain(QWidget* window) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  QMdiArea* area = WindowRegistry::instance().mdiArea();
  if (!sub || !area) return;
  const QSize room = area->viewport()->size();
  const QSize frame = sub->size() - window->size();  // the sub-window's title and borders
  const QSize fits = (room - frame).boundedTo(window->size());
  if (fits == window->size()) return;
  // The layout gives way down to the smallest size its controls need; a
  // window of a fixed size keeps a fixed border at the size that fits.
  const QSize size = fits.expandedTo(window->minimumSizeHint());
  // resize() cannot go below a fixed minimum, so a fixed-size window has its fixed size reset
  // instead.
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(size);
  } else {
    window->resize(size);
  }
  sub->resize(size + frame);
}

void centreOnScreen(QWidget* window) {
  // adjustSize comes first so the frame size used below matches the contents. Adding the screen's
  // x and y keeps the window on a screen that does not start at the origin.
  window->adjustSize();
  const QRect screen = window->screen()->availableGeometry();
  const QSize own = window->frameGeometry().size();
  window->move(screen.x() + std::max(0, (screen.width() - own.width()) / 2),
               screen.y() + std::max(0, (screen.height() - own.height()) / 2));
}

}  // namespace zemra::shell
