/*
 * Turns keys, wheel turns and accepted renames into changes of a stored list and of the rows that
 * mirror it. Adding, copying and deleting change entries and rows inside one thumbnail update, so
 * that a row and its entry keep the same index; selecting and saving follow once the update has
 * ended. Storage is reached through virtual methods, and moving is left wholly to the derived
 * list's MoveItem.
 */
#include "chara/ui/charaentrylistview.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "controls/guardedcall.h"
#include "persistence/bitmapcache.h"

TCharaEntryListView::TCharaEntryListView(const QString& CacheSub, const QString& ListName, QWidget* AOwner)
    : TCharaThumbnailListView(CacheSub, AOwner), FListName(ListName) {
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_D, Qt::ControlModifier, [this] { ItemAdd(); });
  FShortcuts.Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

void TCharaEntryListView::keyPressEvent(QKeyEvent* Event) {
  if (FShortcuts.HandleKeyEvent(Event)) return;
  TCharaThumbnailListView::keyPressEvent(Event);
}

void TCharaEntryListView::SelectRow(int Index) {
  SelectClear();
  SetItemIndex(Index);
  if (Index >= 0) SetTopIndex(Index);
}

void TCharaEntryListView::UpdateCaption(int Index) {
  if (HasEntry(Index)) Items()->SetCaption(Index, EntryCaption(Index));
}

// The caller must have opened the thumbnail update and added both entry and row. The announcement
// comes last, so that its handler finds the new row selected and the list already saved.
void TCharaEntryListView::ShowMadeEntry(int Index) {
  UpdateCaption(Index);
  EndThumbnailUpdate();
  SelectRow(Index);
  SaveList();
  if (OnEntryMade) OnEntryMade(this);
}

void TCharaEntryListView::ItemAdd() {
  if (!HasList()) return;
  const int selected = ItemIndex();
  // Decided before NewEntry changes the count. With three entries and no selection the new one
  // gets index 3; with row 1 selected it takes index 1 and the old entry moves to 2.
  const bool append = !HasEntry(selected);
  const int index = append ? EntryCount() : selected;
  BeginThumbnailUpdate(0);
  NewEntry(index);
  if (append)
    AddThumbnailItem(QString());
  else
    AddThumbnailItem(QString(), index);
  ShowMadeEntry(index);
}

void TCharaEntryListView::ItemCopy() {
  const int selected = ItemIndex();
  if (!HasEntry(selected)) return;
  const int index = selected + 1;
  BeginThumbnailUpdate(0);
  CopyEntry(selected, index);
  AddThumbnailItem(QString(), index);
  ShowMadeEntry(index);
}

void TCharaEntryListView::ItemDelete() {
  const int index = ItemIndex();
  if (!HasEntry(index)) return;
  BeginThumbnailUpdate(0);
  DeleteEntry(index);
  Items()->Delete(index);
  EndThumbnailUpdate();
  // Deleting row 0 passes -1, which leaves nothing selected.
  SelectRow(index - 1);
  SaveList();
}

void TCharaEntryListView::ItemUp() {
  const int index = ItemIndex();
  if (HasEntry(index) && index > 0) MoveItem(index, index - 1);
}

void TCharaEntryListView::ItemDown() {
  const int index = ItemIndex();
  // On the last row the second test fails, so nothing moves or is saved.
  if (HasEntry(index) && HasEntry(index + 1)) MoveItem(index, index + 1);
}

void TCharaEntryListView::ItemEditName() {
  const int index = ItemIndex();
  if (HasEntry(index)) BeginEdit(index);
}

void TCharaEntryListView::DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) {
  TCharaThumbnailListView::DoCaptionEdited(Item, NewCaption, Accept);
  // Accept is read only after the base class has run, so a name it refuses is neither stored nor
  // saved.
  if (!Accept || !HasEntry(Item)) return;
  SetEntryName(Item, NewCaption);
  SaveList();
}

void TCharaEntryListView::ApplyZoom() {
  const int side = kZoomSizes[FZoomIndex];
  SetThumbnailSize(TViewStyle::vsReport, side, side, true);
}

void TCharaEntryListView::SetZoomIndex(int Value) {
  if (Value < 0 || Value > kMaxZoomIndex) return;
  FZoomIndex = Value;
  ApplyZoom();
}

void TCharaEntryListView::ZoomIn() {
  // At the last step this returns before resizing, and OnZoomChange is not raised.
  if (FZoomIndex >= kMaxZoomIndex) return;
  ++FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TCharaEntryListView::ZoomOut() {
  if (FZoomIndex <= 0) return;
  --FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TCharaEntryListView::Refresh() {
  BeginThumbnailUpdate(0);
  // Emptied before the redraw below, so that old cached images are not picked up again.
  Cache().ClearCache();
  // The PSD is looked at again by the next thumbnail: it may have been
  // mended or replaced.
  ForgetPictures();
  TListViewThumbnail::Refresh();
}

// The row does not matter, as all entries are drawn from the same PSD.
QString TCharaEntryListView::ThumbnailSource(int) const { return FPSDFileName; }

void TCharaEntryListView::wheelEvent(QWheelEvent* Event) {
  if (!Event->modifiers().testFlag(Qt::ControlModifier)) {
    TCharaThumbnailListView::wheelEvent(Event);
    return;
  }
  const int delta = Event->angleDelta().y();
  RunGuarded(FListName + QStringLiteral(" zoom"), [&] {
    // The thumbnails change size under an open cut-out editor: it closes.
    EndEditThumbnail();
    // One event is one step, however large its delta; a delta of 0, as from a purely sideways
    // turn, changes nothing.
    if (delta > 0) ZoomIn();
    if (delta < 0) ZoomOut();
  });
  // Accepted even when the zoom is at its limit, so that a Ctrl + wheel turn does not go on to a
  // parent widget.
  Event->accept();
}
