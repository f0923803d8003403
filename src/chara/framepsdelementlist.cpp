/*
 * Shows the elements of a PSD as an editable list under a small tool bar and reports the chosen
 * one through OnListClick. ShowList takes the elements, fills the rows and picks the first; later
 * mouse clicks report through ListClick. Changes that the list box announces through OnDataChange
 * are written to the element file at once. The elements are held by plain pointer, so they must
 * stay alive until ShowList replaces them.
 */
#include "chara/framepsdelementlist.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "chara/psd/psdelementlist.h"
#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"
#include "controls/listboxrows.h"

TFramePSDElementList::TFramePSDElementList(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelTool = new QWidget(this);
  FPanelTool->setObjectName(QStringLiteral("PanelTool"));
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  FListBox = new TListBoxRTTIEditColor<TPSDElementItem>(this);
  FListBox->SetItemHeight(24);
  layout->addWidget(FPanelTool);
  layout->addWidget(FListBox, 1);

  connect(FListBox, &QListWidget::clicked, this,
          [this] { RunGuarded(QStringLiteral("Element list click"), [this] { ListClick(); }); });
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] { FListBox->ItemReName(); });
  FListBox->OnDataChange = [this](QObject*) { SaveElements(); };
  // Key presses pass through eventFilter before the list box sees them, so Ctrl+Up and Ctrl+Down
  // can move the row itself.
  FListBox->installEventFilter(this);
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListBox->ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListBox->ItemDown(); });
  FShortcuts.Add(Qt::Key_F2, Qt::NoModifier, [this] { FListBox->ItemReName(); });
}

TFramePSDElementList::~TFramePSDElementList() {
  // Nothing reaches the owner while the frame comes down.
  OnListClick = nullptr;
  // The list box is a child widget, destroyed only after this body has run, so it must not keep a
  // callback that captures this frame.
  FListBox->OnDataChange = nullptr;
  FListBox->removeEventFilter(this);
}

void TFramePSDElementList::ShowList(TPSDElementList* Elements) {
  FElements = Elements;
  if (!Elements) {
    FListBox->ShowList(nullptr);
    hide();
    return;
  }
  show();
  for (TPSDElementItem* element : *Elements)
    if (element->Caption().isEmpty()) element->SetCaption(element->Name());
  FListBox->ShowList(Elements);
  ShowToolBar();
  if (Elements->Count() == 0) {
    // An empty list still reports null, so the owner hears that no element is selected any more.
    if (OnListClick) OnListClick(this, nullptr);
    return;
  }
  // The clicked signal comes from the mouse only, so a selection made in code has to be reported
  // by hand.
  SelectOnlyRow(*FListBox, 0);
  if (OnListClick) OnListClick(this, SelectedElement());
}

void TFramePSDElementList::ShowToolBar() {
  // This runs again for every list shown; without Clear the buttons would pile up.
  FFrameToolBar->Clear();
  FFrameToolBar->Add(TToolBarActionKind::taUp, [this] { FListBox->ItemUp(); });
  FFrameToolBar->Add(TToolBarActionKind::taDown, [this] { FListBox->ItemDown(); });
  FFrameToolBar->resize(FFrameToolBar->minimumWidth(), TFrameToolBarAction::kButtonHeight);
}

TPSDElementItem* TFramePSDElementList::SelectedElement() const {
  return static_cast<TPSDElementItem*>(FListBox->RowItem(FListBox->SelectedIndex()));
}

QString TFramePSDElementList::GetSelectElementName() const {
  const TPSDElementItem* element = SelectedElement();
  return element ? element->Caption() : QString();
}

int TFramePSDElementList::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFramePSDElementList::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFramePSDElementList::ListClick() {
  if (OnListClick) OnListClick(this, SelectedElement());
}

void TFramePSDElementList::SaveElements() {
  if (FElements) RunGuarded(QStringLiteral("Element file"), [this] { FElements->SaveToFile(); });
}

bool TFramePSDElementList::eventFilter(QObject* Watched, QEvent* Event) {
  // While a caption is being edited, the keys stay with the editor.
  if (Watched == FListBox && Event->type() == QEvent::KeyPress && !FListBox->IsEditing())
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
