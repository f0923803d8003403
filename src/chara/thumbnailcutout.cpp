/*
 * Computes and paints the square of a picture that a thumbnail shows. The drag and zoom steps
 * return a changed copy of the cut-out, so the caller decides whether to keep it; DrawCutout then
 * maps the square onto a target rectangle.
 */
#include "chara/thumbnailcutout.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace {

int Clamp32(qint64 Value) {
  return int(std::clamp<qint64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int CutoutScale(int Scale, int Width, int Height) {
  if (Scale <= 0) return 0;
  // Compared in 64 bits, as four times a large side can exceed int. For a 1000 x 800 picture 4000
  // is kept and 4001 gives 0.
  if (qint64(Scale) > 4 * qint64(std::max(Width, Height))) return 0;
  return Scale;
}

TThumbnailCutout CutoutDragged(const TThumbnailCutout& Cutout, int DX, int DY) {
  TThumbnailCutout result = Cutout;
  // At Scale 250 a drag of 10 moves X by 25, and one of -1 by -2.
  result.X = Clamp32(qint64(Cutout.X) + qint64(DX) * Cutout.Scale / 100);
  result.Y = Clamp32(qint64(Cutout.Y) + qint64(DY) * Cutout.Scale / 100);
  return result;
}

TThumbnailCutout CutoutZoomed(const TThumbnailCutout& Cutout, bool In, int MX, int MY, int PictureWidth) {
  TThumbnailCutout result = Cutout;
  if (In) {
    // Zooming in repeatedly from 100 gives 60, 36 and 21, where it stops.
    if (Cutout.Scale < 32) return result;
    result.Scale = Clamp32(qint64(Cutout.Scale) * 3 / 5);
    result.X = Clamp32(qint64(Cutout.X) - qint64(MX) * 3 / 5);
    result.Y = Clamp32(qint64(Cutout.Y) - qint64(MY) * 3 / 5);
  } else {
    // The side can pass the width once: at width 1000, a side of 1000 grows to 1666 and then
    // stays.
    if (Cutout.Scale > PictureWidth) return result;
    result.X = Clamp32(qint64(Cutout.X) + qint64(MX) * 3 / 5);
    result.Y = Clamp32(qint64(Cutout.Y) + qint64(MY) * 3 / 5);
    result.Scale = Clamp32(qint64(Cutout.Scale) * 5 / 3);
  }
  return result;
}

void DrawCutout(QPainter& Painter, const QRect& Target, const QImage& Picture,
                const TThumbnailCutout& Cutout) {
  if (Cutout.Scale <= 0 || Picture.isNull() || Target.isEmpty()) return;
  const qint64 side = Cutout.Scale;
  // The picture's part inside the square, in square coordinates.
  const qint64 left = std::max<qint64>(0, Cutout.X), top = std::max<qint64>(0, Cutout.Y);
  // With Scale 200, X -50 and a picture 120 wide, left is 0 and right is 70: source starts at 50,
  // and a target 100 wide gets 35 painted pixels, the rest staying untouched.
  const qint64 right = std::min<qint64>(side, qint64(Cutout.X) + Picture.width());
  const qint64 bottom = std::min<qint64>(side, qint64(Cutout.Y) + Picture.height());
  if (left >= right || top >= bottom) return;
  const QRectF source(double(left - Cutout.X), double(top - Cutout.Y), double(right - left),
                      double(bottom - top));
  const double fx = double(Target.width()) / double(side), fy = double(Target.height()) / double(side);
  const QRectF target(Target.left() + double(left) * fx, Target.top() + double(top) * fy,
                      double(right - left) * fx, double(bottom - top) * fy);
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.drawImage(target, Picture, source);
  Painter.restore();
}
