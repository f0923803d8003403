#include "music/ui/musicpreviewpaintbox.h"

#include <QMutexLocker>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "music/aviutl2render.h"

QRect PreviewPictureRect(const QSize& Client, const QSize& Picture) {
  if (Picture.width() <= 0 || Picture.height() <= 0 || Client.isEmpty()) return QRect();
  const double scale =
      std::min(double(Client.width()) / Picture.width(), double(Client.height()) / Picture.height());
  // nearbyint rounds halves to even in the default rounding mode.
  const int width = int(std::nearbyint(Picture.width() * scale));
  const int height = int(std::nearbyint(Picture.height() * scale));
  return QRect((Client.width() - width) / 2, (Client.height() - height) / 2, width, height);
}

TMusicPreviewPaintBox::TMusicPreviewPaintBox(QWidget* AOwner) : QWidget(AOwner) {
  // Every pixel is painted, black around the picture: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMusicPreviewPaintBox::SetRender(TAviUtl2Render* Value) {
  FRender = Value;
  update();
}

void TMusicPreviewPaintBox::paintEvent(QPaintEvent*) {
  // The widget's backing store is the off-screen buffer: the frame reaches
  // the screen in one step.
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!FRender) return;
  const QMutexLocker lock(&FRender->CanvasLock());
  const QImage& picture = FRender->Bitmap();
  const QRect target = PreviewPictureRect(size(), picture.size());
  if (target.isEmpty()) return;
  // Nearest-neighbour scaling: the preview is a check of timing and layout,
  // and smoothing a 1920 x 1080 frame 60 times a second costs a core.
  painter.drawImage(target, picture);
}
