/*
 * Edits the square a thumbnail is cut from by mouse and shows the result live. Each gesture
 * becomes a new cut-out in SetCutout, which writes it to the item and asks for a repaint; painting
 * reads it back through Cutout, so the item holds the only copy of the result. The owner sets the
 * image and the item before ShowScale. A missing or unrendered image gives an empty PictureSize,
 * which turns the gestures and the drawing off.
 */
#include "chara/ui/framepsdfileimagescale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/thumbnailscaleitem.h"
#include "controls/guardedcall.h"

TFramePsdFileImageScale::TFramePsdFileImageScale(QWidget* AOwner) : QFrame(AOwner) {
  resize(128, 128);
  setCursor(Qt::SizeAllCursor);
  setFocusPolicy(Qt::StrongFocus);
}

// The empty size also stands for a null image, so callers that test it may use FPSDImage
// afterwards without a check of their own.
QSize TFramePsdFileImageScale::PictureSize() const {
  if (!FPSDImage || !FPSDImage->Rendered()) return QSize();
  return QSize(FPSDImage->Width(), FPSDImage->Height());
}

TThumbnailCutout TFramePsdFileImageScale::Cutout() const {
  if (!FPSDScale) return {};
  return {FPSDScale->ThumbnailScale(), FPSDScale->ThumbnailX(), FPSDScale->ThumbnailY()};
}

void TFramePsdFileImageScale::SetCutout(const TThumbnailCutout& Value) {
  if (!FPSDScale) return;
  FPSDScale->SetThumbnailScale(Value.Scale);
  FPSDScale->SetThumbnailX(Value.X);
  FPSDScale->SetThumbnailY(Value.Y);
  update();
}

void TFramePsdFileImageScale::ShowScale() {
  const QSize picture = PictureSize();
  // A scale that CutoutScale turns into 0 is replaced in the item itself, so the gestures start
  // from a real value: a 600 by 800 picture starts at 600.
  if (FPSDScale && !picture.isEmpty() &&
      CutoutScale(FPSDScale->ThumbnailScale(), picture.width(), picture.height()) == 0)
    FPSDScale->SetThumbnailScale(std::min(picture.width(), picture.height()));
  update();
  show();
  raise();
  // Without the focus there would be no focusOutEvent later, and that event is what hides the
  // frame.
  setFocus(Qt::OtherFocusReason);
}

void TFramePsdFileImageScale::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const QSize picture = PictureSize();
  if (picture.isEmpty() || !FPSDScale) return;
  TThumbnailCutout cutout = Cutout();
  // The adjusted scale is for this drawing only; painting leaves the item as it is.
  cutout.Scale = CutoutScale(cutout.Scale, picture.width(), picture.height());
  DrawCutout(painter, rect(), FPSDImage->Bitmap(), cutout);
}

void TFramePsdFileImageScale::mousePressEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (Event->button() == Qt::LeftButton) {
    FMouseDown = true;
    // Two points are kept: FMouseDn follows the pointer and gives the step of each move, FClickDn
    // stays at the press for the click test on release.
    FMouseDnX = FClickDnX = pos.x();
    FMouseDnY = FClickDnY = pos.y();
  } else if (Event->button() == Qt::RightButton) {
    const QSize picture = PictureSize();
    if (!picture.isEmpty()) SetCutout({picture.width(), 0, 0});
  }
  Event->accept();
}

void TFramePsdFileImageScale::mouseMoveEvent(QMouseEvent* Event) {
  if (!FMouseDown) return;
  const QPoint pos = Event->position().toPoint();
  // The step is measured from the last move because the item already holds the earlier ones: a
  // drag from 10 over 13 to 15 adds 3, then 2.
  if (!PictureSize().isEmpty()) SetCutout(CutoutDragged(Cutout(), pos.x() - FMouseDnX, pos.y() - FMouseDnY));
  FMouseDnX = pos.x();
  FMouseDnY = pos.y();
}

void TFramePsdFileImageScale::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FMouseDown) return;
  FMouseDown = false;
  const QPoint pos = Event->position().toPoint();
  // Each axis is tested by itself: a press at (50, 50) released at (54, 46) is a click, one
  // released at (55, 50) is not.
  if (std::abs(pos.x() - FClickDnX) <= kClickSlop && std::abs(pos.y() - FClickDnY) <= kClickSlop)
    DoChangeOk();
}

void TFramePsdFileImageScale::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  const QSize picture = PictureSize();
  if (picture.isEmpty()) return;
  const int delta = qint16(Event->angleDelta().y());
  const QPoint pos = Event->position().toPoint();
  // Only the direction of the turn counts, so 120 and 240 zoom by the same step.
  SetCutout(CutoutZoomed(Cutout(), delta > 0, pos.x(), pos.y(), picture.width()));
}

void TFramePsdFileImageScale::focusOutEvent(QFocusEvent* Event) {
  QFrame::focusOutEvent(Event);
  hide();
}

void TFramePsdFileImageScale::DoChangeScale() {
  if (OnChangeScale) RunGuarded(QStringLiteral("Cut-out change"), [&] { OnChangeScale(this); });
}

void TFramePsdFileImageScale::DoChangeOk() {
  if (OnChangeOk) RunGuarded(QStringLiteral("Cut-out ok"), [&] { OnChangeOk(this); });
}

void TFramePsdFileImageScale::DoChangeCancel() {
  if (OnChangeCancel) RunGuarded(QStringLiteral("Cut-out cancel"), [&] { OnChangeCancel(this); });
}
