#include "chara/charalistview.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "controls/guardedcall.h"
#include "host/editorlink.h"
#include "persistence/bitmapcache.h"

namespace {

const QString kNewCostumeName = QStringLiteral("新しい立ち絵");

}  // namespace

TCharaListView::TCharaListView(QWidget* AOwner)
    : TCharaThumbnailListView(QStringLiteral("CharaPSD/Cache"), AOwner) {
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
  FPSDFileName = PSDFileName;
  FCharaPSDs = CharaPSDs;
  // A missing or damaged PSD is reported here, once, and leaves every
  // thumbnail empty.
  LoadPicture(PSDFileName);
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

void TCharaListView::UpdateCaption(int Index) {
  if (const TCharaPSDItem* costume = Costume(Index)) Items()->SetCaption(Index, costume->Name());
}

void TCharaListView::SelectRow(int Index) {
  SelectClear();
  SetItemIndex(Index);
  if (Index >= 0) SetTopIndex(Index);
}

void TCharaListView::ItemAdd() {
  if (!FCharaPSDs) return;
  const int selected = ItemIndex();
  const int index = Costume(selected) ? selected : FCharaPSDs->Count();
  BeginThumbnailUpdate(0);
  if (index == FCharaPSDs->Count()) {
    FCharaPSDs->AddNew();
    AddThumbnailItem(QString());
  } else {
    FCharaPSDs->InsertNew(index);
    AddThumbnailItem(QString(), index);
  }
  UpdateCaption(index);
  EndThumbnailUpdate();
  SelectRow(index);
  SaveList();
}

void TCharaListView::ItemCopy() {
  const int selected = ItemIndex();
  const TCharaPSDItem* source = Costume(selected);
  if (!source) return;
  const int index = selected + 1;
  BeginThumbnailUpdate(0);
  TCharaPSDItem* copy = FCharaPSDs->InsertNew(index);
  copy->Assign(source);
  copy->SetName(source->Name() + QStringLiteral("(コピー)"));
  AddThumbnailItem(QString(), index);
  UpdateCaption(index);
  EndThumbnailUpdate();
  SelectRow(index);
  SaveList();
}

void TCharaListView::ItemDelete() {
  const int index = ItemIndex();
  if (!Costume(index)) return;
  BeginThumbnailUpdate(0);
  FCharaPSDs->Delete(index);
  Items()->Delete(index);
  EndThumbnailUpdate();
  SelectRow(index - 1);
  SaveList();
}

void TCharaListView::MoveItem(int From, int To) {
  BeginThumbnailUpdate(0);
  SelectClear();
  FCharaPSDs->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveList();
}

void TCharaListView::ItemUp() {
  const int index = ItemIndex();
  if (Costume(index) && index > 0) MoveItem(index, index - 1);
}

void TCharaListView::ItemDown() {
  const int index = ItemIndex();
  if (Costume(index) && Costume(index + 1)) MoveItem(index, index + 1);
}

void TCharaListView::ItemEditName() {
  const int index = ItemIndex();
  if (Costume(index)) BeginEdit(index);
}

void TCharaListView::DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) {
  TCharaThumbnailListView::DoCaptionEdited(Item, NewCaption, Accept);
  TCharaPSDItem* costume = Costume(Item);
  if (!Accept || !costume) return;
  costume->SetName(NewCaption);
  SaveList();
}

void TCharaListView::ApplyZoom() {
  const int side = kZoomSizes[FZoomIndex];
  SetThumbnailSize(TViewStyle::vsReport, side, side, true);
}

void TCharaListView::SetZoomIndex(int Value) {
  if (Value < 0 || Value > kMaxZoomIndex) return;
  FZoomIndex = Value;
  ApplyZoom();
}

void TCharaListView::ZoomIn() {
  if (FZoomIndex >= kMaxZoomIndex) return;
  ++FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TCharaListView::ZoomOut() {
  if (FZoomIndex <= 0) return;
  --FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TCharaListView::Refresh() {
  BeginThumbnailUpdate(0);
  Cache().ClearCache();
  ForgetPictures();
  // The PSD is looked at again: it may have been mended or replaced.
  LoadPicture(FPSDFileName);
  TListViewThumbnail::Refresh();
}

QString TCharaListView::ThumbnailKey(int Index) const {
  const TCharaPSDItem* costume = Costume(Index);
  return costume ? FPSDFileName + costume->Dress().LayerStr() + CutoutKeyText(*costume) : QString();
}

QString TCharaListView::ThumbnailSource(int) const { return FPSDFileName; }

bool TCharaListView::PreparePicture(int Index) {
  const TCharaPSDItem* costume = Costume(Index);
  if (!costume || !LoadPicture(FPSDFileName)) return false;
  PSDImage()->SetLayerVisibleString(costume->Dress().LayerStr());
  PSDImage()->Invalidate();
  return true;
}

ThumbnailScaleItem* TCharaListView::ScaleItem(int Index) const { return Costume(Index); }

void TCharaListView::DoThumbnailDblClick() {
  const int index = ItemIndex();
  TCharaPSDItem* costume = Costume(index);
  if (!costume || !PreparePicture(index) || !RenderPicture()) return;
  FEditKey = ThumbnailKey(index);
  BeginEditThumbnail(costume);
}

void TCharaListView::DoScaleEdited() {
  const int index = EditIndex();
  if (!Costume(index)) return;
  if (!FEditKey.isEmpty()) ForgetThumbnails(FEditKey);
  ForgetThumbnails(ThumbnailKey(index));
  FEditKey.clear();
  ReLoadThumbnail(index);
  SaveList();
}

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
  if (FShortcuts.HandleKeyEvent(Event)) return;
  TCharaThumbnailListView::keyPressEvent(Event);
}

void TCharaListView::wheelEvent(QWheelEvent* Event) {
  if (!Event->modifiers().testFlag(Qt::ControlModifier)) {
    TCharaThumbnailListView::wheelEvent(Event);
    return;
  }
  const int delta = Event->angleDelta().y();
  RunGuarded(QStringLiteral("Costume list zoom"), [&] {
    // The thumbnails change size under an open cut-out editor: it closes.
    EndEditThumbnail();
    if (delta > 0) ZoomIn();
    if (delta < 0) ZoomOut();
  });
  Event->accept();
}
