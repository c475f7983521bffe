/*
 * Builds the print panel: a raised frame with a spool check box, DOS and Windows mode buttons, a
 * printer list, a page-range group with a pages field, paper and orientation lists, and Print and
 * Cancel buttons. The panel starts disabled and hidden. openPanel enables, shows and resets it,
 * and closePanel disables and hides it again, so being enabled is what counts as open. Cancel is
 * connected here, while the Print button is left for the owning window to connect.
 */
#include "shell/print_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zemra::shell {
namespace {

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

PrintPanel::PrintPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("Frameprint");
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);

  spool = named(new QCheckBox("&Spool to Print", this), "chk(0)");
  dos = named(new QRadioButton("&DOS", this), "Opt(0)");
  windows = named(new QRadioButton("&Windows", this), "Opt(1)");
  // Each button group is exclusive, so only one mode and one range can be checked at a time.
  modes_ = new QButtonGroup(this);
  modes_->addButton(dos);
  modes_->addButton(windows);

  auto* printerLabel = named(new QLabel("Printer", this), "Label1(2)");
  printers = named(new QComboBox(this), "CMB(3)");
  printers->setMinimumWidth(220);

  auto* range = named(new QGroupBox("Page Range", this), "Frame3");
  rangeAll = named(new QRadioButton("&All", range), "Opt(2)");
  rangeCurrent = named(new QRadioButton("&Current Page", range), "Opt(3)");
  rangePages = named(new QRadioButton("&Pages : ", range), "Opt(4)");
  pagesText = named(new QLineEdit(range), "Text(0)");
  ranges_ = new QButtonGroup(this);
  for (QRadioButton* b : {rangeAll, rangeCurrent, rangePages}) ranges_->addButton(b);
  auto* rangeLayout = new QGridLayout(range);
  rangeLayout->addWidget(rangeAll, 0, 0);
  rangeLayout->addWidget(rangeCurrent, 1, 0);
  rangeLayout->addWidget(rangePages, 2, 0);
  rangeLayout->addWidget(pagesText, 2, 1);
  // Typing a range means printing that range.
  connect(pagesText, &QLineEdit::textEdited, rangePages, [this] { rangePages->setChecked(true); });

  auto* size = named(new QGroupBox("Size", this), "Frame4");
  auto* paperLabel = named(new QLabel("Paper Size", size), "Label1(0)");
  auto* orientationLabel = named(new QLabel("Orientation", size), "Label1(1)");
  paper = named(new QComboBox(size), "CMB(0)");
  // The order of the items matters, because the preview selects index 1 of each list to get A4 and
  // Portrait.
  paper->addItems({"A3", "A4", "Legal", "Letter"});
  orientation = named(new QComboBox(size), "CMB(1)");
  orientation->addItems({"Landscape", "Portrait"});
  auto* sizeLayout = new QGridLayout(size);
  sizeLayout->addWidget(paperLabel, 0, 0);
  sizeLayout->addWidget(paper, 0, 1);
  sizeLayout->addWidget(orientationLabel, 1, 0);
  sizeLayout->addWidget(orientation, 1, 1);

  print = named(new QPushButton("&Print", this), "cmdprint");
  cancel = named(new QPushButton("Ca&ncel", this), "cmdcancel");
  connect(cancel, &QPushButton::clicked, this, &PrintPanel::closePanel);

  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(dos);
  modeRow->addWidget(windows);
  modeRow->addStretch();
  auto* printerRow = new QHBoxLayout;
  printerRow->addWidget(printerLabel);
  printerRow->addWidget(printers, 1);
  auto* groups = new QHBoxLayout;
  groups->addWidget(range);
  groups->addWidget(size);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(spool);
  layout->addLayout(modeRow);
  layout->addLayout(printerRow);
  layout->addLayout(groups);
  layout->addLayout(buttons);
  adjustSize();

  // Starts in the same closed state that closePanel leaves, so isOpen is false until openPanel is
  // called.
  setEnabled(false);
  hide();
}

void PrintPanel::openPanel() {
  setEnabled(true);
  show();
  raise();
  dos->setChecked(true);
  rangeAll->setChecked(true);
  // Listed afresh at each opening, so a printer appears once however often the
  // panel is opened.
  printers->clear();
  printers->addItems(QPrinterInfo::availablePrinterNames());
  // Index -1 leaves no printer selected, so the list shows empty until the user picks one.
  printers->setCurrentIndex(-1);
}

void PrintPanel::closePanel() {
  setEnabled(false);
  hide();
}

}  // namespace zemra::shell
