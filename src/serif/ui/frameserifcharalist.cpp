/*
 * Keeps three things in step: the cast, a list with one row per cast entry in the same order, and
 * a grid showing one entry. A click, a deletion or a reload picks the entry for the grid through
 * ShowChara, and a grid change is saved, copied into the row texts and then reported through
 * OnChange. Deleting and moving take a row number from the list and use it on the cast as well, so
 * both must change together.
 */
#include "serif/ui/frameserifcharalist.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "controls/formconfirmdialog.h"
#include "controls/guardedcall.h"
#include "controls/listboxrows.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "controls/shortcutaction.h"
#include "persistence/colorbgr.h"
#include "serif/serifcharaitem.h"
#include "serif/ui/listboxcharacolor.h"
#include "serif/ui/serifgridrows.h"
#include "serif/ui/serifpagetoolbar.h"

TFrameSerifCharaList::TFrameSerifCharaList(QWidget* AOwner)
    : QWidget(AOwner), FShortcuts(std::make_unique<TShortcutAction>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panelList = new QWidget(this);
  panelList->setFixedHeight(177);
  auto* listLayout = new QVBoxLayout(panelList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  FToolBar = MakeSerifPageToolBar(panelList, 54);
  AddSerifPageButton(FToolBar, QStringLiteral("解除"), QStringLiteral("登録を解除"), 5,
                     [this] { tbDeleteClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0,
                     [this] { tbUpClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1,
                     [this] { tbDownClick(); });
  listLayout->addWidget(FToolBar);
  FListBox = new TListBoxCharaColor(panelList);
  listLayout->addWidget(FListBox);
  layout->addWidget(panelList);
  FGrid = new TListViewRTTI(this);
  FGrid->SetItemHeight(24);
  FGrid->SetFixedWidth(100);
  layout->addWidget(FGrid, 1);
  FDialog = new TFormConfirmDialog(this);

  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts->Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
  FListBox->SetShortcuts(FShortcuts.get());

  connect(FListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    // The row is turned into its entry at the click, so a row that has moved still shows its own
    // entry.
    RunGuarded(QStringLiteral("ListBoxClick"),
               [this, Item] { ShowChara(FListBox->RowChara(FListBox->row(Item))); });
  });
  FGrid->OnDataChange = [this](QObject*) {
    // The file is written before OnChange runs, so a handler that reads it finds the new values.
    SaveCharas();
    DoChange();
  };
}

TFrameSerifCharaList::~TFrameSerifCharaList() {
  // The grid and the list go with the frame; nothing of theirs may call back.
  OnChange = nullptr;
  if (FGrid) FGrid->OnDataChange = nullptr;
  // FShortcuts is a member and is destroyed before the list box, a child widget, so the list must
  // let go of it here.
  if (FListBox) FListBox->SetShortcuts(nullptr);
}

void TFrameSerifCharaList::ShowList(TSerifCharaList* Charas) {
  // An import reloads the list while the user may be editing the shown
  // entry: the selection follows that entry, not its row, and its grid
  // (with a value being typed) stays as it is.
  TSerifCharaItem* kept = Charas == FCharas && Charas && Charas->IndexOf(FShown) >= 0 ? FShown : nullptr;
  FCharas = Charas;
  // An edit in place belongs to a row, so it is ended before the rows are cleared.
  if (FListBox->IsEditing()) FListBox->EndEdit(false);
  FListBox->clear();
  if (!kept) ShowChara(nullptr);
  if (!FCharas) return;
  // Row 0 is the choice unless the kept entry turns up: if it now stands fourth, select becomes 3
  // and the grid is refreshed instead of being rebuilt.
  int select = 0;
  for (int i = 0; i < FCharas->Count(); ++i) {
    TSerifCharaItem* chara = FCharas->GetCharas(i);
    InsertObjectRow(*FListBox, i, chara->Name(), chara);
    if (chara == kept) select = i;
  }
  if (FListBox->count() == 0) return;
  SelectOnlyRow(*FListBox, select);
  if (kept)
    FGrid->Refresh();
  else
    ShowChara(FListBox->RowChara(0));
}

// FShown and the grid change together here; null empties both. The rows are declared before the
// entry's values are loaded into them.
void TFrameSerifCharaList::ShowChara(TSerifCharaItem* Chara) {
  FShown = Chara;
  FGrid->Clear();
  if (!Chara) return;
  DeclareCharaRows(*FGrid);
  FGrid->LoadFromObject(Chara);
}

void TFrameSerifCharaList::ItemDelete() {
  if (!FCharas) return;
  const int index = SelectedRow(*FListBox);
  // Guards against a list that has more rows than the cast has entries.
  if (index < 0 || index >= FCharas->Count()) return;
  TSerifCharaItem* chara = FListBox->RowChara(index);
  if (!chara || FDialog->Execute(DeleteQuestion(chara->Name())) != TFormConfirmDialog::kResultOk) return;
  // The question ran an event loop: act only on the entry it named.
  if (!FCharas || SelectedRow(*FListBox) != index || FListBox->RowChara(index) != chara) return;
  // The row goes before the entry does, because DoChange reads the name of the entry behind every
  // remaining row.
  delete FListBox->takeItem(index);
  // Likewise the grid and FShown drop the entry before the cast deletes it.
  if (FShown == chara) ShowChara(nullptr);
  FCharas->DeleteItem(chara);
  // No SaveCharas on this path: writing the cast after a deletion is left to OnChange.
  DoChange();
  // Deleting row 2 selects row 1 and raises OnChange a second time, now with that entry shown.
  // Deleting row 0 gives -1, so nothing is selected even if other entries remain.
  const int before = index - 1;
  if (before >= 0) {
    SelectOnlyRow(*FListBox, before);
    ShowChara(FListBox->RowChara(before));
    DoChange();
  } else {
    SelectOnlyRow(*FListBox, -1);
    ShowChara(nullptr);
  }
}

void TFrameSerifCharaList::ItemUp() { MoveSelected(-1); }
void TFrameSerifCharaList::ItemDown() { MoveSelected(+1); }

void TFrameSerifCharaList::MoveSelected(int Step) {
  if (!FCharas) return;
  const int index = SelectedRow(*FListBox);
  const int other = index + Step;
  // At the ends nothing moves: row 0 with Step -1 gives other = -1, and the last row with Step +1
  // gives other = count.
  if (index < 0 || other < 0 || other >= FListBox->count() || other >= FCharas->Count()) return;
  // Cast and rows are exchanged as a pair to keep row i on entry i. The grid needs no reload,
  // since FShown is the entry and not its position. OnChange is not raised for a move.
  FCharas->Exchange(index, other);
  ExchangeObjectRows(*FListBox, index, other);
  SelectOnlyRow(*FListBox, other);
  SaveCharas();
}

void TFrameSerifCharaList::SaveCharas() {
  if (FCharas) FCharas->SaveToFile();
}

void TFrameSerifCharaList::DoChange() {
  // The list shows the names: a renamed entry shows its new one.
  for (int i = 0; i < FListBox->count(); ++i)
    if (const TSerifCharaItem* chara = FListBox->RowChara(i)) FListBox->item(i)->setText(chara->Name());
  if (OnChange) OnChange(this);
}
