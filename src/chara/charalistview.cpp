/*
 * Shows a character's costumes as thumbnail rows, row N standing for costume N of a list it only
 * borrows. ShowList binds list and PSD and builds the rows; the thumbnail methods then take key,
 * picture and scale item from the costume at their row. The entry methods at the end change the
 * list itself, and rows and list have to stay in the same order. Costume() is the bounds check
 * between the two and gives null without a list or for a row outside it.
 */
#include "chara/charalistview.h"

#include <QKeyEvent>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "host/editorlink.h"
#include "persistence/bitmapcache.h"

namespace {

const QString kNewCostumeName = QStringLiteral("新しい立ち絵");

}  // namespace

TCharaListView::TCharaListView(QWidget* AOwner)
    : TCharaEntryListView(QStringLiteral("CharaPSD/Cache"), QStringLiteral("Costume list"), AOwner) {
  ApplyZoom();
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_D, Qt::ControlModifier, [this] { ItemAdd(); });
  FShortcuts.Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

TCharaListView::~TCharaListView() = default;

TCharaPSDItem* TCharaListView::Costume(int Index) const {
  return FCharaPSDs && Index >= 0 && Index < FCharaPSDs->Count() ? FCharaPSDs->GetPSDs(Index) : nullptr;
}

void TCharaListView::ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs) {
  SetPSDFileName(PSDFileName);
  FCharaPSDs = CharaPSDs;
  // A missing or damaged PSD is reported here, once, and leaves every
  // thumbnail empty.
  LoadPicture(PSDFileName);
  // The result of the load is not looked at, so the costumes are listed by name even when the PSD
  // gives no picture.
  Clear();
  BeginThumbnailUpdate(-1);
  if (FCharaPSDs)
    for (const TCharaPSDItem* costume : *FCharaPSDs)
      AddThumbnailItem(costume->Name().isEmpty() ? kNewCostumeName : costume->Name());
  EndThumbnailUpdate();
}

void TCharaListView::SaveList() {
  if (FCharaPSDs) FCharaPSDs->SaveToFile();
}

void TCharaListView::MoveItem(int From, int To) {
  // Needs a bound list. List and rows exchange the same pair of indexes, so each row still stands
  // for its costume when the selection returns.
  BeginThumbnailUpdate(0);
  SelectClear();
  FCharaPSDs->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveList();
}

// Joins what the picture depends on: PSD path, visible layers and cutout. Renaming a costume keeps
// its key, and costumes equal in all three share one.
QString TCharaListView::ThumbnailKey(int Index) const {
  const TCharaPSDItem* costume = Costume(Index);
  return costume ? PSDFileName() + costume->Dress().LayerStr() + CutoutKeyText(*costume) : QString();
}

bool TCharaListView::PreparePicture(int Index) {
  const TCharaPSDItem* costume = Costume(Index);
  if (!costume || !LoadPicture(PSDFileName())) return false;
  // The rows draw from one PSDImage, which still has the visibility of the costume prepared
  // before, so it is set anew for each.
  PSDImage()->SetLayerVisibleString(costume->Dress().LayerStr());
  PSDImage()->Invalidate();
  return true;
}

ThumbnailScaleItem* TCharaListView::ScaleItem(int Index) const { return Costume(Index); }

void TCharaListView::keyPressEvent(QKeyEvent* Event) {
  int key = Event->key();
  if (OnKeyDown) OnKeyDown(this, key, Event->modifiers());
  if (key == 0) {
    Event->accept();
    return;
  }
  // The list's own shortcuts change costumes, which only the editor's
  // copy of the tool offers from the keyboard.
  FShortcuts.SetEnabled(GAviUtl2Plugin);
  // Comes before the base class, so that an enabled Ctrl+Up moves the costume instead of reaching
  // the list's own key handling.
  if (FShortcuts.HandleKeyEvent(Event)) return;
  TCharaEntryListView::keyPressEvent(Event);
}

bool TCharaListView::HasList() const { return FCharaPSDs != nullptr; }

bool TCharaListView::HasEntry(int Index) const { return Costume(Index) != nullptr; }

// Costume() is used unchecked here and in EntryName, so Index must be one that HasEntry accepts.
void TCharaListView::SetEntryName(int Index, const QString& Name) { Costume(Index)->SetName(Name); }

int TCharaListView::EntryCount() const { return FCharaPSDs ? FCharaPSDs->Count() : 0; }

QString TCharaListView::EntryName(int Index) const { return Costume(Index)->Name(); }

void TCharaListView::NewEntry(int Index) {
  // With three costumes, index 3 appends and 1 inserts at 1.
  if (Index == EntryCount())
    FCharaPSDs->AddNew();
  else
    FCharaPSDs->InsertNew(Index);
}

void TCharaListView::CopyEntry(int From, int To) {
  const TCharaPSDItem* source = Costume(From);
  TCharaPSDItem* copy = FCharaPSDs->InsertNew(To);
  copy->Assign(source);
  // Set after Assign, so that the properties copied from the source cannot replace it.
  copy->SetName(source->Name() + QStringLiteral("(コピー)"));
}

void TCharaListView::DeleteEntry(int Index) { FCharaPSDs->Delete(Index); }
