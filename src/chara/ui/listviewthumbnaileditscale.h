#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "controls/listviewthumbnail.h"

class TFramePsdFileImageScale;
class TPSDImageAviUtl2;
class ThumbnailScaleItem;

// The thumbnail list of the character tool: every item is a
// ThumbnailScaleItem whose thumbnail shows a square cut out of a rendered
// PSD picture, edited in place. A double click on an item's thumbnail opens
// the cut-out editor over it; a double click beside it fires OnDblClick.
// Scrolling, a click in the list or a wheel turn ends an edit, and so does a
// click in the editor; each finished edit calls DoScaleEdited exactly once,
// for the subclass to store its list. An edit ends silently when the items
// change (delete, reload, move). The list owns its own PSD image for its
// thumbnails. User-interface thread only.
class TListViewThumbnailEditScale : public TListViewThumbnail {
  Q_OBJECT
 public:
  explicit TListViewThumbnailEditScale(QWidget* AOwner = nullptr);
  ~TListViewThumbnailEditScale() override;

  // The list's own picture, which thumbnails and the editor show.
  TPSDImageAviUtl2* PSDImage() const { return FPSDImage.get(); }

  // Opens the editor for Item over the selected row's thumbnail; nothing
  // without a selected row or an item. PSDImage must already be rendered in
  // the state the thumbnail shows.
  void BeginEditThumbnail(ThumbnailScaleItem* Item);
  // Ends an edit: hides the editor, DoScaleEdited, redraws the thumbnail.
  void EndEditThumbnail();
  bool Edited() const { return FEdited; }
  int EditIndex() const { return FEditIndex; }
  TFramePsdFileImageScale* FrameScale() const { return FFrameScale; }

  // Paints PSDImage's rendered picture into Bitmap as Item's thumbnail: its
  // cut-out fitted into the bitmap, or the whole picture without one.
  void DrawScaledThumbnail(QImage& Bitmap, const ThumbnailScaleItem& Item);

  // The thumbnail square of row Index in viewport coordinates; empty when
  // there is no such row.
  QRect ThumbnailSquare(int Index) const;
  // 1 when Pos (viewport coordinates) lies at or right of the right edge of
  // row 0's thumbnail square, else 0.
  int ColumnAt(const QPoint& Pos) const;
  // ColumnAt the mouse pointer.
  int Column() const;

  // A double click beside the thumbnails.
  std::function<void(QObject* Sender)> OnDblClick;

 protected:
  // After an edit: store the list and refresh the thumbnail (subclasses).
  virtual void DoScaleEdited() {}
  // The item row Index shows; nullptr when none (subclasses).
  virtual ThumbnailScaleItem* ScaleItem(int Index) const { return nullptr; }
  // A double click on the selected row's thumbnail: edits its cut-out.
  // Subclasses render PSDImage for the row first.
  virtual void DoThumbnailDblClick();
  virtual void DoDblClick();

  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  // Closes the editor without DoScaleEdited (the items changed under it).
  void DropEdit();
  void ItemsChanged(int First, int Last);

  std::unique_ptr<TPSDImageAviUtl2> FPSDImage;
  TFramePsdFileImageScale* FFrameScale = nullptr;
  int FEditIndex = -1;
  bool FEdited = false;
  QPointer<ThumbnailScaleItem> FEditItem;
};
