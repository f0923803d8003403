/*
 * Keeps a character's expressions and their thumbnail rows in step: row i always stands for entry
 * i of FFaces. Each edit changes the list and the rows inside one thumbnail update, then selects
 * the affected row and saves the file. Thumbnails are drawn by setting the shared PSD picture to
 * one expression at a time, and are cached under a key made from the file name, the chosen parts
 * and the cut-out.
 */
#include "chara/listviewface.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QWheelEvent>

#include "chara/charafaceitem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "controls/guardedcall.h"
#include "persistence/bitmapcache.h"

// Each text is preceded by its length, which keeps the boundary between element and part visible:
// "ab" with "c" gives "|2:ab1:c;", while "a" with "bc" gives "|1:a2:bc;". An empty list gives just
// "|".
QString FaceKeyText(const TListViewFaceParts& Faces) {
  QString text = QStringLiteral("|");
  for (const TListViewFacePart* part : Faces)
    text += QStringLiteral("%1:%2%3:%4;")
                .arg(part->Element().size())
                .arg(part->Element())
                .arg(part->Part().size())
                .arg(part->Part());
  return text;
}

TListViewFace::TListViewFace(QWidget* AOwner)
    : TCharaThumbnailListView(QStringLiteral("Face/Cache"), AOwner) {
  ApplyZoom();
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_D, Qt::ControlModifier, [this] { ItemAdd(); });
  FShortcuts.Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
  FShortcuts.Add(Qt::Key_F2, Qt::NoModifier, [this] { ItemEditName(); });
}

TListViewFace::~TListViewFace() = default;

// Gives null for a missing list or an index outside it, so the other methods use it as their check
// for a valid selection.
TCharaFaceItem* TListViewFace::Face(int Index) const {
  return FFaces && Index >= 0 && Index < FFaces->Count() ? FFaces->GetFaces(Index) : nullptr;
}

void TListViewFace::ShowList(const QString& PSDFileName, TCharaFaceList* Faces) {
  FPSDFileName = PSDFileName;
  if (QFileInfo::exists(PSDFileName)) LoadPicture(PSDFileName);
  // The open edit ends while FFaces is still the list it was started on.
  EndEditThumbnail();
  FFaces = Faces;
  Clear();
  BeginThumbnailUpdate(-1);
  if (FFaces)
    for (const TCharaFaceItem* face : *FFaces) AddThumbnailItem(face->Name());
  EndThumbnailUpdate();
}

void TListViewFace::SaveList() {
  if (FFaces) FFaces->SaveToFile();
}

void TListViewFace::UpdateCaption(int Index) {
  if (const TCharaFaceItem* face = Face(Index)) Items()->SetCaption(Index, face->Name());
}

// A negative Index skips the scrolling; ItemDelete passes -1 after removing row 0.
void TListViewFace::SelectRow(int Index) {
  SelectClear();
  SetItemIndex(Index);
  if (Index >= 0) SetTopIndex(Index);
}

void TListViewFace::ItemAdd() {
  if (!FFaces) return;
  const int selected = ItemIndex();
  // The new entry goes in at the selected row, or at the end without a selection. With five
  // entries and row 2 selected it becomes row 2 and the old one moves to row 3; with none selected
  // it becomes row 5.
  const int index = Face(selected) ? selected : FFaces->Count();
  BeginThumbnailUpdate(0);
  if (index == FFaces->Count()) {
    FFaces->AddNew();
    AddThumbnailItem(QString());
  } else {
    FFaces->InsertNew(index);
    AddThumbnailItem(QString(), index);
  }
  UpdateCaption(index);
  EndThumbnailUpdate();
  SelectRow(index);
  SaveList();
}

void TListViewFace::ItemCopy() {
  const int selected = ItemIndex();
  const TCharaFaceItem* source = Face(selected);
  if (!source) return;
  const int index = selected + 1;
  BeginThumbnailUpdate(0);
  TCharaFaceItem* copy = FFaces->InsertNew(index);
  // source is still read after InsertNew, so inserting must not move the existing items in memory.
  copy->Assign(source);
  copy->SetName(source->Name() + QStringLiteral("(コピー)"));
  AddThumbnailItem(QString(), index);
  UpdateCaption(index);
  EndThumbnailUpdate();
  SelectRow(index);
  SaveList();
}

void TListViewFace::ItemDelete() {
  const int index = ItemIndex();
  if (!Face(index)) return;
  BeginThumbnailUpdate(0);
  FFaces->Delete(index);
  Items()->Delete(index);
  EndThumbnailUpdate();
  SelectRow(index - 1);
  SaveList();
}

// Both indices must be valid; ItemUp and ItemDown check them. The entries and the rows are swapped
// together, or captions and thumbnails would belong to the wrong expression.
void TListViewFace::MoveItem(int From, int To) {
  BeginThumbnailUpdate(0);
  FFaces->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveList();
}

void TListViewFace::ItemUp() {
  const int index = ItemIndex();
  if (Face(index) && index > 0) MoveItem(index, index - 1);
}

void TListViewFace::ItemDown() {
  const int index = ItemIndex();
  if (Face(index) && Face(index + 1)) MoveItem(index, index + 1);
}

void TListViewFace::ItemEditName() {
  const int index = ItemIndex();
  if (Face(index)) BeginEdit(index);
}

void TListViewFace::DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) {
  TCharaThumbnailListView::DoCaptionEdited(Item, NewCaption, Accept);
  TCharaFaceItem* face = Face(Item);
  // The base class may have refused the caption; only an accepted one becomes the name and is
  // saved.
  if (!Accept || !face) return;
  face->SetName(NewCaption);
  SaveList();
}

void TListViewFace::ApplyZoom() {
  const int side = kZoomSizes[FZoomIndex];
  SetThumbnailSize(TViewStyle::vsReport, side, side, true);
}

// An index out of range leaves the zoom as it is. OnZoomChange is not called here, so an owner can
// pass on a zoom step without being notified of it again.
void TListViewFace::SetZoomIndex(int Value) {
  if (Value < 0 || Value > kMaxZoomIndex) return;
  FZoomIndex = Value;
  ApplyZoom();
}

void TListViewFace::ZoomIn() {
  if (FZoomIndex >= kMaxZoomIndex) return;
  ++FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TListViewFace::ZoomOut() {
  if (FZoomIndex <= 0) return;
  --FZoomIndex;
  ApplyZoom();
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TListViewFace::Refresh() {
  BeginThumbnailUpdate(0);
  // The cached thumbnails and loaded pictures are dropped before the PSD is loaded again, so that
  // old ones are not reused.
  Cache().ClearCache();
  ForgetPictures();
  LoadPicture(FPSDFileName);
  TListViewThumbnail::Refresh();
}

QString TListViewFace::ThumbnailKey(int Index) const {
  // The expression's own choices, not what the picture shows now: two
  // expressions that come out alike still keep their own thumbnails.
  const TCharaFaceItem* face = Face(Index);
  return face ? FPSDFileName + FaceKeyText(face->Faces()) + CutoutKeyText(*face) : QString();
}

QString TListViewFace::ThumbnailSource(int) const { return FPSDFileName; }

bool TListViewFace::PreparePicture(int Index) {
  const TCharaFaceItem* face = Face(Index);
  if (!face || !LoadPicture(FPSDFileName)) return false;
  // The picture is shared by all rows, so it goes back to its initial visibility first; otherwise
  // parts of the expression drawn before would remain.
  PSDImage()->VisibleInit();
  face->Faces().ElementToPSD(*PSDImage());
  PSDImage()->Invalidate();
  return true;
}

ThumbnailScaleItem* TListViewFace::ScaleItem(int Index) const { return Face(Index); }

void TListViewFace::DoThumbnailDblClick() {
  const int index = ItemIndex();
  TCharaFaceItem* face = Face(index);
  if (!face || !PreparePicture(index) || !RenderPicture()) return;
  // The cut-out is part of the key, so the key is kept from before the edit; DoScaleEdited can
  // then still find the old thumbnail.
  FEditKey = ThumbnailKey(index);
  BeginEditThumbnail(face);
}

void TListViewFace::DoScaleEdited() {
  const int index = EditIndex();
  if (!Face(index)) return;
  // Thumbnails under both the old and the new key are dropped before the row is drawn again.
  if (!FEditKey.isEmpty()) ForgetThumbnails(FEditKey);
  ForgetThumbnails(ThumbnailKey(index));
  FEditKey.clear();
  ReLoadThumbnail(index);
  SaveList();
}

void TListViewFace::keyPressEvent(QKeyEvent* Event) {
  if (FShortcuts.HandleKeyEvent(Event)) return;
  TCharaThumbnailListView::keyPressEvent(Event);
}

void TListViewFace::wheelEvent(QWheelEvent* Event) {
  if (!Event->modifiers().testFlag(Qt::ControlModifier)) {
    TCharaThumbnailListView::wheelEvent(Event);
    return;
  }
  const int delta = Event->angleDelta().y();
  RunGuarded(QStringLiteral("Expression list zoom"), [&] {
    EndEditThumbnail();
    if (delta > 0) ZoomIn();
    if (delta < 0) ZoomOut();
  });
  // With Ctrl held the event is used up even when the vertical delta is zero, so the list does not
  // scroll as well.
  Event->accept();
}
