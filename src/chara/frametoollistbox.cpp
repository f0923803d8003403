/*
 * Places a tool bar above a list box supplied by the caller, and gives that list row moving by
 * keyboard and renaming by double click. SetListBox has to come first, because the index methods
 * work on the list box it stores.
 */
#include "chara/frametoollistbox.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/frametoolbaraction.h"
#include "controls/listboxrows.h"
#include "controls/listboxrttiedit.h"

TFrameToolListBox::TFrameToolListBox(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelTool = new QWidget(this);
  FPanelTool->setObjectName(QStringLiteral("PanelTool"));
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  layout->addWidget(FPanelTool);
}

TFrameToolListBox::~TFrameToolListBox() {
  // SetListBox may not have been called, and then there is no filter to remove.
  if (FListBox) FListBox->removeEventFilter(this);
}

void TFrameToolListBox::SetListBox(TListBoxRTTIEditBase* ListBox) {
  FListBox = ListBox;
  FListBox->SetItemHeight(24);
  static_cast<QVBoxLayout*>(layout())->addWidget(FListBox, 1);
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] { FListBox->ItemReName(); });
  FListBox->installEventFilter(this);
  // Shortcut entries add up with each call, so call SetListBox once per frame.
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListBox->ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListBox->ItemDown(); });
}

int TFrameToolListBox::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameToolListBox::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFrameToolListBox::FitToolBar() {
  // The tool bar sits in no layout, so its size must be set again after its buttons change.
  FFrameToolBar->resize(FFrameToolBar->minimumWidth(), TFrameToolBarAction::kButtonHeight);
}

bool TFrameToolListBox::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListBox && Event->type() == QEvent::KeyPress && !FListBox->IsEditing())
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
