#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

#include "chara/thumbnailcutout.h"

class ThumbnailScaleItem;
class TPSDImageAviUtl2;

// The in-place editor of a thumbnail's cut-out, laid over the thumbnail: the
// cut-out square drawn on white and stretched over the frame. Dragging moves
// the picture, the wheel zooms at the pointer, a right click resets to the
// whole width, and a click (press and release at most 4 pixels apart) takes
// the result (OnChangeOk). Every gesture writes the item at once; there is
// no cancel. Losing the focus hides the frame. The image (already rendered
// by the owner) and the item are not owned; an item freed meanwhile is no
// longer written.
class TFramePsdFileImageScale : public QFrame {
  Q_OBJECT
 public:
  explicit TFramePsdFileImageScale(QWidget* AOwner = nullptr);

  TPSDImageAviUtl2* PSDImage() const { return FPSDImage; }
  void SetPSDImage(TPSDImageAviUtl2* Value) { FPSDImage = Value; }
  ThumbnailScaleItem* PSDScale() const { return FPSDScale; }
  void SetPSDScale(ThumbnailScaleItem* Value) { FPSDScale = Value; }

  // Starts at the smaller picture side when the item has no usable cut-out
  // (the offset is kept), draws and shows the frame.
  void ShowScale();

  std::function<void(QObject* Sender)> OnChangeScale;
  std::function<void(QObject* Sender)> OnChangeOk;
  std::function<void(QObject* Sender)> OnChangeCancel;

  static constexpr int kClickSlop = 4;

 protected:
  virtual void DoChangeScale();
  virtual void DoChangeOk();
  virtual void DoChangeCancel();
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  // The picture's size, or an empty size when there is nothing to edit.
  QSize PictureSize() const;
  TThumbnailCutout Cutout() const;
  void SetCutout(const TThumbnailCutout& Value);

  TPSDImageAviUtl2* FPSDImage = nullptr;
  QPointer<ThumbnailScaleItem> FPSDScale;
  bool FMouseDown = false;
  int FMouseDnX = 0, FMouseDnY = 0;
  int FClickDnX = 0, FClickDnY = 0;
};
