/*
 * Builds the main MDI window and dispatches its menu entries. The window has a menu bar from a
 * fixed table of menus, a two-panel status bar and a gradient background behind the child windows.
 * runCommand routes an entry by its object name: first to plain windows, then to operations, then
 * to special cases, then to post-graduate windows chosen by institution code. The special cases
 * are run query for the ADMIN database user and the two displays. Everything opens through
 * WindowRegistry. One instance lives in g_main: showMain creates it, and the destructor clears it
 * after the window deletes itself on close.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QResizeEvent>
#include <QStatusBar>

#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "shell/window_registry.h"

namespace zemra::shell {
namespace {

// Set only by showMain and reset by the destructor, so a later showMain builds a fresh window.
MainWindow* g_main = nullptr;

struct MenuEntry {
  const char* name;
  const char* caption;  // "-" for a separator line
};

struct Menu {
  const char* name;
  const char* caption;
  std::vector<MenuEntry> entries;
};

// Vector order is menu-bar order (N3 Utilities comes last) and entry order is menu order.
// Separators carry names ending in "sep".
const std::vector<Menu>& menus() {
  static const std::vector<Menu> m = {
      {"N1", "&Export / Import",
       {{"N11", "&Export"}, {"N11sep", "-"}, {"N12", "&Import"}, {"N12sep", "-"},
        {"N13", "&Purge Data"}}},
      {"N2", "&Verification",
       {{"N21", "Verification - &1"}, {"N21sep", "-"}, {"N22", "Verification - &2"},
        {"N22sep", "-"}, {"N23", "Verification - &3"}, {"N23sep", "-"}, {"N24", "&Misc"}}},
      {"N4", "&Photos", {{"N41", "&Download Photos"}, {"N41sep", "-"}, {"N42", "&Rename Photos"}}},
      {"N5", "&Before Exam",
       {{"N51", "&Reg. No. Range"}, {"N51sep", "-"}, {"N52", "&Generate Reg. No."},
        {"N52sep", "-"}, {"N53", "&Generate Student Id."}, {"N53sep", "-"},
        {"N54", "&Update to Main System"}, {"N54sep", "-"}, {"N55", "&Reset Admission Module"},
        {"N55sep", "-"}, {"N56", "&QP Indent"}, {"N56sep", "-"}, {"N57", "Student Subjects"},
        {"N59sep", "-"}, {"N59", "&Application Correction"}, {"N57sep", "-"},
        {"N58", "&Import Teachers Data"}, {"N18sep", "-"},
        {"N1A", "&Download Student Data (First Sem / Year)"}}},
      {"N7", "&During Exam",
       {{"N71", "&Upload Val. Statistics"}, {"N71sep", "-"}, {"N72", "Cluster Update"}}},
      {"N6", "P&G Admission",
       {{"N61", "&Upload Prev. Marks"}, {"N61sep", "-"}, {"N62", "&Generate Rank"},
        {"N62sep", "-"}, {"N63", "&Seat Allotment"}, {"N63sep", "-"},
        {"N64", "&Candidate List (JXV/YQ)"}, {"N64sep", "-"},
        {"N66", "&Candidate List (Optionswise)"}, {"N67sep", "-"},
        {"N67", "&Candidate List (Open Round)"}, {"N66sep", "-"},
        {"N65", "&Seat Allotted List"}, {"N65sep", "-"}, {"N68", "&Display - 1 (QVH)"},
        {"N69", "&Display - 2 (OU)"}}},
      {"N3", "&Utilities",
       {{"N31", "&Message Box"}, {"N31sep", "-"}, {"N32", "&Freeze Marks"}, {"N32sep", "-"},
        {"N33", "&Pending List"}, {"N33sep", "-"}, {"N35", "&Upload PC Files"},
        {"N35sep", "-"}, {"N36", "Upload Marks Info to &SSP"}, {"N36sep", "-"},
        {"N34", "&User Info"}, {"N34sep", "-"}, {"N37", "&Clash Check"}, {"N37sep", "-"},
        {"N38", "&Upload MCF"}, {"N38sep", "-"}, {"N39", "Add field in all DBs"},
        {"N39sep", "-"}, {"N3A", "&Run Query"}, {"N3Asep", "-"},
        {"N3B", "Studentwise IA Marks List (XELQUD Format) "}}},
  };
  return m;
}

// Menu entries that open one window for every institution.
const QHash<QString, QString>& plainWindows() {
  // An entry in neither this table nor operations() falls through to runCommand's special cases.
  static const QHash<QString, QString> m = {
      {"N11", "FRMEXP"},      {"N12", "FRMIMP"},          {"N13", "FRMPURGE"},
      {"N21", "FRMVERIFY"},   {"N22", "FRMVERIFY2"},      {"N23", "FRMVERIFY3"},
      {"N41", "FRMDOWNLOAD"}, {"N42", "FRMRENAMEPHOTOS"}, {"N51", "FRMREGRANGE"},
      {"N52", "FRMREGGEN"},   {"N53", "FRMSTUDIDGEN"},    {"N54", "FRMUPDMAINSYS"},
      {"N56", "FRMQPINDENT"}, {"N57", "STUDSUB"},         {"N59", "STUDSUBAPP"},
      {"N1A", "IMPSTUDDATA"}, {"N65", "PGSEATALLOTLIST"}, {"N31", "FRMMESSAGE"},
      {"N32", "FRMFREEZE"},   {"N33", "FRMPENDLIST"},     {"N35", "FRMUPDPC"},
      {"N36", "SSPUPLOAD"},   {"N34", "FRMPASS"},         {"N39", "addfield"},
  };
  return m;
}

// Menu entries that run an operation of the main window.
const QHash<QString, QString>& operations() {
  static const QHash<QString, QString> m = {
      {"N58", "imp_teach"},   {"N71", "UploadValuationStatistics"},
      {"N72", "ClusterUpdate"}, {"N37", "ClashCheck"},
      {"N38", "upload_mcf"},  {"N3B", "IaMarksList"},
  };
  return m;
}

// The post-graduate entries choose their window by institution code; an
// empty result means the entry does nothing for this institution.
QString pgWindow(const QString& entry, const QString& code) {
  if (entry == "N61") {
    if (code == "026") return "PGAUPDCUMMARKS";
    // The empty-code test is needed because contains() finds an empty string in any text; "023"
    // matches as a substring.
    if (!code.isEmpty() && QStringLiteral("001*023*048*").contains(code)) return "PGAUPDCUMMARKSWIN";
    return {};
  }
  if (entry == "N62") return code == "026" ? "PGAGENMERIT" : QString();
  if (entry == "N63") {
    if (code == "026") return "PGASEATALLOT";
    if (code == "048") return "PGASEATALLOTWQX";
    if (code == "042") return "PGASEATALLOTQVH";
    return {};
  }
  if (entry == "N64")
    return code == "048" || code == "023" || code == "042" ? "PGCANDLIST" : QString();
  if (entry == "N66") return code == "048" ? "PGCANDLISTCOLL" : QString();
  if (entry == "N67") return code == "042" || code == "048" ? "PGCANDLISTOR" : QString();
  return {};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MDIMainMenu");
  setWindowTitle("Quorin Utility  . . .");
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("mdiArea");
  setCentralWidget(mdi_);
  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar1");
  panels_ = new StatusPanels(bar);
  panel1_ = panels_->panel(0);
  panel1_->setObjectName("Panel1");
  panel2_ = panels_->panel(1);
  panel2_->setObjectName("Panel2");
  bar->addWidget(panels_, 1);
  setStatusBar(bar);
  buildMenu();
  // Handing over the area makes the registry's windows open inside it.
  WindowRegistry::instance().setMdiArea(mdi_);
}

MainWindow::~MainWindow() {
  if (g_main == this) g_main = nullptr;
}

MainWindow* MainWindow::instance() { return g_main; }

MainWindow* MainWindow::showMain() {
  if (!g_main) {
    g_main = new MainWindow;
    // The window deletes itself when closed, which runs the destructor that clears g_main.
    g_main->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Panel 1 is refreshed with the session's user name on each call.
  g_main->setPanelText(1, session().user.userName);
  showFillingScreen(g_main);
  return g_main;
}

void MainWindow::buildMenu() {
  for (const Menu& m : menus()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
    menu->setObjectName(m.name);
    for (const MenuEntry& e : m.entries) {
      QAction* a;
      // Separators get an object name too, but only real entries are connected to runCommand.
      if (QLatin1String(e.caption) == QLatin1String("-")) {
        a = menu->addSeparator();
      } else {
        a = menu->addAction(QString::fromUtf8(e.caption));
        const QString name = QString::fromUtf8(e.name);
        // The lambda keeps its own copy of the name.
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
      }
      a->setObjectName(e.name);
    }
  }
}

void MainWindow::runCommand(const QString& entry) {
  WindowRegistry& reg = WindowRegistry::instance();
  const QString code = session().profile.instCode;
  if (auto it = plainWindows().find(entry); it != plainWindows().end()) {
    reg.show(*it);
    return;
  }
  if (auto it = operations().find(entry); it != operations().end()) {
    reg.runOperation(*it);
    return;
  }
  if (entry == "N3A") {
    // The database user is compared case-insensitively; any other user gets nothing.
    if (session().profile.dbUser.toUpper() == "ADMIN") reg.show("runquery");
    return;
  }
  // N68 opens the display with an empty tag, N69 with "OU".
  if (entry == "N68") return showDisplay(QString());
  if (entry == "N69") return showDisplay("OU");
  // N63 with code "048" gives PGASEATALLOTWQX; with "001" it gives an empty name, so nothing
  // opens.
  const QString pg = pgWindow(entry, code);
  if (!pg.isEmpty()) reg.show(pg);
  // "&Misc", "&Reset Admission Module" and failed institution tests do nothing.
}

void MainWindow::OpenFormByButtonKey(const QString& key) {
  static const QHash<QString, QString> windows = {
      {"Purge", "FRMPURGE"},     {"MsgBox", "FRMMESSAGE"}, {"Freeze", "FRMFREEZE"},
      {"PendList", "FRMPENDLIST"}, {"UserInfo", "FRMPASS"},
  };
  if (auto it = windows.find(key); it != windows.end()) WindowRegistry::instance().show(*it);
}

void MainWindow::OpenFormByMenuKey(const QString& key) {
  static const QHash<QString, QString> windows = {
      {"Export", "FRMEXP"},       {"Import", "FRMIMP"},        {"V1", "FRMVERIFY"},
      {"V2", "FRMVERIFY2"},       {"V3", "FRMVERIFY3"},        {"V4", "FRMMISC"},
      {"BE2", "FRMREGGEN"},       {"BE3", "FRMSTUDIDGEN"},     {"BE4", "FRMUPDMAINSYS"},
      {"BE5", "FRMQPINDENT"},     {"BE6", "STUDSUB"},          {"PT1", "FRMDOWNLOAD"},
      {"PT2", "FRMRENAMEPHOTOS"}, {"AE1", "FRMUPDPC"},         {"AE2", "SSPUPLOAD"},
      {"PGA05", "PGSEATALLOTLIST"},
  };
  WindowRegistry& reg = WindowRegistry::instance();
  if (auto it = windows.find(key); it != windows.end()) {
    reg.show(*it);
    return;
  }
  if (key == "BE7") {
    reg.runOperation("imp_teach");
    return;
  }
  const QString code = session().profile.instCode;
  QString pg;
  // Narrower than N61: here only "026" and "023" get a window; "001" and "048" get nothing.
  if (key == "PGA01") pg = code == "026" ? "PGAUPDCUMMARKS" : code == "023" ? "PGAUPDCUMMARKSWIN" : "";
  else if (key == "PGA02" && code == "026") pg = "PGAGENMERIT";
  else if (key == "PGA03" && code == "026") pg = "PGASEATALLOT";
  else if (key == "PGA04" && code == "023") pg = "PGCANDLIST";
  if (!pg.isEmpty()) reg.show(pg);
  // "BE1", "BE8" and any other key do nothing.
}

void MainWindow::showDisplay(const QString& tag) {
  // The display reads its tag whenever it fills its seat table, its first
  // filling included: set it before the window shows.
  WindowRegistry& reg = WindowRegistry::instance();
  QWidget* display = reg.prepare("frmdisplay1");
  // When the registry yields no widget, nothing is shown.
  if (!display) return;
  // The tag must be set between prepare and show, per the comment above.
  display->setProperty("tag", tag);
  reg.show("frmdisplay1");
}

void MainWindow::setPanelText(int panel, const QString& text) {
  (panel == 1 ? panel1_ : panel2_)->setText(text);
}

QString MainWindow::panelText(int panel) const { return (panel == 1 ? panel1_ : panel2_)->text(); }

void MainWindow::closeEvent(QCloseEvent* e) {
  // Warning box with Yes/No, No being the default button; anything but Yes keeps the window open.
  const bool yes = dialogs::Dialogs::message("Are you sure ?", "Exiting ...", dialogs::Icon::Warning,
                                             dialogs::Buttons::YesNo,
                                             /*defaultNo=*/true) == dialogs::Answer::Yes;
  if (!yes) {
    e->ignore();
    return;
  }
  // The program is ended only after confirmation.
  dialogs::Dialogs::endProgram(0);
  e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Background picture behind the child windows, from top to bottom of the
  // inner area (the area repaints in pieces, so the wash is in its own
  // coordinates, not each piece's).
  QLinearGradient wash(0, 0, 0, std::max(1, height()));
  wash.setColorAt(0, QColor(0x8A, 0x9F, 0xBD));
  wash.setColorAt(1, QColor(0x4F, 0x68, 0x8C));
  mdi_->setBackground(wash);
  const int inner = width();
  // Each panel gets half the window width: 1280 gives two 640-pixel panels. A zero width is
  // skipped.
  if (inner > 0) panels_->setPanelWidth(inner / 2);
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  // The panels' widths are set by the main window, not by their texts, so
  // a long text is cut instead of widening the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (QLabel*& p : panels_) {
    p = new QLabel(this);
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
  }
}

void StatusPanels::setPanelWidth(int width) {
  width_ = width;
  layoutPanels();
}

// Zero width, so the status bar never grows to fit the panels; the height follows the first label.
QSize StatusPanels::sizeHint() const { return {0, panels_[0]->sizeHint().height()}; }
QSize StatusPanels::minimumSizeHint() const { return sizeHint(); }

// Relays the panels so they follow the bar's height.
void StatusPanels::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutPanels();
}

void StatusPanels::layoutPanels() {
  // Placed by hand: panel 0 starts at x 0 and panel 1 at width_, with anything past the widget's
  // width clipped.
  panels_[0]->setGeometry(0, 0, width_, height());
  panels_[1]->setGeometry(width_, 0, width_, height());
}

}  // namespace zemra::shell
