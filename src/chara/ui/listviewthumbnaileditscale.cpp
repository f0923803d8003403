/*
 * Adds editing of a thumbnail's cut-out in place to the thumbnail list and draws thumbnails by
 * their cut-out. A double click on a picture leads to BeginEditThumbnail, which lays one reused
 * editor over that row. An edit finishes through EndEditThumbnail, which reports and redraws, or
 * through DropEdit, which stays silent because the rows are changing. FEdited, FEditIndex and
 * FEditItem describe the open edit and are kept together. The editor and DrawScaledThumbnail share
 * the picture in FPSDImage.
 */
#include "chara/ui/listviewthumbnaileditscale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdlayerpicture.h"
#include "chara/thumbnailcutout.h"
#include "chara/thumbnailscaleitem.h"
#include "chara/ui/framepsdfileimagescale.h"
#include "controls/guardedcall.h"

TListViewThumbnailEditScale::TListViewThumbnailEditScale(QWidget* AOwner)
    : TListViewThumbnail(AOwner), FPSDImage(std::make_unique<TPSDImageAviUtl2>()) {
  TListViewItems* items = Items();
  auto drop = [this] { DropEdit(); };
  // The signals sent before a change are used because FEditIndex is a plain number: once rows have
  // shifted, it could mean another item.
  connect(items, &QAbstractItemModel::rowsAboutToBeInserted, this, drop);
  connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this, drop);
  connect(items, &QAbstractItemModel::rowsAboutToBeMoved, this, drop);
  connect(items, &QAbstractItemModel::modelAboutToBeReset, this, drop);
  connect(items, &QAbstractItemModel::layoutAboutToBeChanged, this, drop);
  // Only the user's scrolling ends an edit: the view also scrolls itself
  // while the list is being changed, and then the edit ends silently.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] { EndEditThumbnail(); });
  connect(
      items, &QAbstractItemModel::dataChanged, this,
      [this](const QModelIndex& First, const QModelIndex& Last) { ItemsChanged(First.row(), Last.row()); });
}

// The editor is a child of the viewport and goes with it.
TListViewThumbnailEditScale::~TListViewThumbnailEditScale() = default;

// Nothing is reported or redrawn here, since the model is in the middle of a change and the item
// may be about to go. The editor lets go of the item, so it can no longer write to it.
void TListViewThumbnailEditScale::DropEdit() {
  if (!FEdited) return;
  FEdited = false;
  FEditItem = nullptr;
  if (FFrameScale) {
    FFrameScale->SetPSDScale(nullptr);
    FFrameScale->hide();
  }
}

void TListViewThumbnailEditScale::ItemsChanged(int First, int Last) {
  // A row moved or replaced under the editor shows another item now.
  if (FEdited && FEditIndex >= First && FEditIndex <= Last && ScaleItem(FEditIndex) != FEditItem) DropEdit();
}

// The square is in viewport coordinates, and empty for an invalid or hidden row. An icon item 100
// wide with pictures of 64 gets a square of 64 that starts (100 - 64) / 2 = 18 pixels from its
// left.
QRect TListViewThumbnailEditScale::ThumbnailSquare(int Index) const {
  if (!Items()->IsValid(Index)) return QRect();
  const QRect bounds = visualRect(Items()->index(Index));
  if (bounds.isEmpty()) return QRect();
  if (ViewStyle() == TViewStyle::vsReport)
    return QRect(bounds.left(), bounds.top(), bounds.height(), bounds.height());
  // Icons: the picture sits centred at the top of the item.
  const int side = std::min(bounds.width(), ImageSize());
  return QRect(bounds.left() + (bounds.width() - side) / 2, bounds.top(), side, side);
}

// Only x counts, compared with the square of row 0: if that spans 0 to 24, x = 23 is column 0 and
// x = 24 is column 1. Without a row the answer is 0.
int TListViewThumbnailEditScale::ColumnAt(const QPoint& Pos) const {
  const QRect square = ThumbnailSquare(0);
  if (square.isEmpty()) return 0;
  return Pos.x() >= square.left() + square.width() ? 1 : 0;
}

int TListViewThumbnailEditScale::Column() const { return ColumnAt(viewport()->mapFromGlobal(CursorPos())); }

void TListViewThumbnailEditScale::BeginEditThumbnail(ThumbnailScaleItem* Item) {
  const int index = ItemIndex();
  if (index < 0) return;
  FEditIndex = index;
  if (!Item) return;
  if (!FFrameScale) {
    // As a child of the viewport the editor uses the same coordinates as ThumbnailSquare. It is
    // made at the first edit and used again for later ones.
    FFrameScale = new TFramePsdFileImageScale(viewport());
    FFrameScale->SetPSDImage(FPSDImage.get());
    FFrameScale->OnChangeOk = [this](QObject*) { EndEditThumbnail(); };
    FFrameScale->hide();
  }
  FEdited = true;
  FEditItem = Item;
  const QRect square = ThumbnailSquare(index);
  if (!square.isEmpty()) FFrameScale->setGeometry(square);
  // The item must be set before ShowScale, which may give it a starting scale.
  FFrameScale->SetPSDScale(Item);
  FFrameScale->ShowScale();
}

void TListViewThumbnailEditScale::EndEditThumbnail() {
  if (!FEdited) return;
  if (FFrameScale) FFrameScale->hide();
  // The edit is closed before the report, so a call back into this method from DoScaleEdited
  // returns at once. FEditIndex stays set for the redraw.
  FEdited = false;
  FEditItem = nullptr;
  RunGuarded(QStringLiteral("DoScaleEdited"), [&] { DoScaleEdited(); });
  // The index is checked again because DoScaleEdited may have changed the rows.
  if (Items()->IsValid(FEditIndex)) RedrawThumbnail(FEditIndex);
}

void TListViewThumbnailEditScale::DrawScaledThumbnail(QImage& Bitmap, const ThumbnailScaleItem& Item) {
  // The picture must have been rendered into FPSDImage beforehand; otherwise Bitmap is left as it
  // is.
  if (!FPSDImage->Rendered() || Bitmap.isNull()) return;
  const QImage& picture = FPSDImage->Bitmap();
  if (picture.isNull()) return;
  const QRect target(0, 0, Bitmap.width(), Bitmap.height());
  QPainter painter(&Bitmap);
  const int scale = CutoutScale(Item.ThumbnailScale(), picture.width(), picture.height());
  // Scale 0 means no usable cut-out, and then the whole picture is fitted in.
  if (scale == 0) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(FitRect(picture.width(), picture.height(), target)), picture);
    return;
  }
  // A square is fitted into the target, so a bitmap that is not square does not distort the
  // cut-out.
  DrawCutout(painter, FitRect(scale, scale, target), picture, {scale, Item.ThumbnailX(), Item.ThumbnailY()});
}

void TListViewThumbnailEditScale::DoThumbnailDblClick() {
  const int index = ItemIndex();
  // A row without a scale item starts no edit, as BeginEditThumbnail stops at null.
  if (index >= 0) BeginEditThumbnail(ScaleItem(index));
}

void TListViewThumbnailEditScale::DoDblClick() {
  if (OnDblClick) RunGuarded(QStringLiteral("OnDblClick"), [&] { OnDblClick(this); });
}

void TListViewThumbnailEditScale::mousePressEvent(QMouseEvent* Event) {
  // The edit ends before the base class handles the press, which can change the selection. Presses
  // on the editor do not come here, as it accepts them itself.
  if (Event->button() == Qt::LeftButton) EndEditThumbnail();
  TListViewThumbnail::mousePressEvent(Event);
}

void TListViewThumbnailEditScale::mouseDoubleClickEvent(QMouseEvent* Event) {
  TListViewThumbnail::mouseDoubleClickEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  // The column decides between the two actions: the picture opens the cut-out edit, the rest of
  // the row goes to OnDblClick.
  if (ColumnAt(Event->position().toPoint()) == 0)
    RunGuarded(QStringLiteral("Thumbnail double click"), [&] { DoThumbnailDblClick(); });
  else
    DoDblClick();
}

void TListViewThumbnailEditScale::wheelEvent(QWheelEvent* Event) {
  // The editor would stay in place while the rows scroll away beneath it, so the edit ends first.
  // A turn over the editor is accepted there and zooms instead.
  EndEditThumbnail();
  TListViewThumbnail::wheelEvent(Event);
}
