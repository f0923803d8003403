/*
 * Shows a character's elements in a list box and passes its events on: clicks go to OnListClick,
 * and moves or renames go to SaveElements.
 */
#include "chara/ui/framepsdelementlist.h"

#include "chara/psd/psdelementlist.h"
#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"
#include "controls/listboxrows.h"

TFramePSDElementList::TFramePSDElementList(QWidget* AOwner) : TFrameToolListBox(AOwner) {
  FListBox = new TListBoxRTTIEditColor<TPSDElementItem>(this);
  SetListBox(FListBox);

  connect(FListBox, &QListWidget::clicked, this,
          [this] { RunGuarded(QStringLiteral("Element list click"), [this] { ListClick(); }); });
  FListBox->OnDataChange = [this](QObject*) { SaveElements(); };
  Shortcuts().Add(Qt::Key_F2, Qt::NoModifier, [this] { FListBox->ItemReName(); });
}

TFramePSDElementList::~TFramePSDElementList() {
  // Nothing reaches the owner while the frame comes down.
  OnListClick = nullptr;
  // The list box is a child widget and outlives this body, so its handler, which captures this
  // frame, is cut as well.
  FListBox->OnDataChange = nullptr;
}

void TFramePSDElementList::ShowList(TPSDElementList* Elements) {
  // Set first, so that any save from here on goes to the list being shown; null turns saving off.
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
    // Reports null, so that the owner can let go of the element shown before.
    if (OnListClick) OnListClick(this, nullptr);
    return;
  }
  SelectOnlyRow(*FListBox, 0);
  // Selecting a row from code emits no clicked signal, so the report is made by hand.
  if (OnListClick) OnListClick(this, SelectedElement());
}

void TFramePSDElementList::ShowToolBar() {
  // ShowList comes here each time; without clearing, the buttons would pile up.
  ToolBar()->Clear();
  ToolBar()->Add(TToolBarActionKind::taUp, [this] { FListBox->ItemUp(); });
  ToolBar()->Add(TToolBarActionKind::taDown, [this] { FListBox->ItemDown(); });
  FitToolBar();
}

TPSDElementItem* TFramePSDElementList::SelectedElement() const {
  return static_cast<TPSDElementItem*>(FListBox->RowItem(FListBox->SelectedIndex()));
}

QString TFramePSDElementList::GetSelectElementName() const {
  const TPSDElementItem* element = SelectedElement();
  return element ? element->Caption() : QString();
}

void TFramePSDElementList::ListClick() {
  if (OnListClick) OnListClick(this, SelectedElement());
}

void TFramePSDElementList::SaveElements() {
  if (FElements) RunGuarded(QStringLiteral("Element file"), [this] { FElements->SaveToFile(); });
}
