#include "chara/psd/psdlayerpicture.h"

#include <algorithm>

#include "chara/psd/psdcompose.h"
#include "chara/psd/psdfilelayer.h"

QRect FitRect(qint64 Width, qint64 Height, const QRect& Target) {
  if (Width <= 0 || Height <= 0) return Target;
  const qint64 tw = Target.width(), th = Target.height();
  // Width-limited when Width / Height >= tw / th.
  if (Width * th >= Height * tw) {
    const qint64 h = Height * tw / Width;
    return QRect(Target.left(), Target.top() + int((th - h) / 2), int(tw), int(h));
  }
  const qint64 w = Width * th / Height;
  return QRect(Target.left() + int((tw - w) / 2), Target.top(), int(w), int(th));
}

QImage LayerPicture(TPsdFileLayer& Layer, int Side) {
  QImage picture(Side, Side, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  if (Layer.ChannelCount() == 0 || Layer.ChannelCount() == 5) return picture;
  if (!Layer.LoadImage()) return picture;
  const TLayerPlanes planes = LayerPlanes(Layer);
  if (planes.Width <= 0 || planes.Height <= 0) return picture;
  const QRect fit = FitRect(planes.Width, planes.Height, QRect(0, 0, Side, Side));
  if (fit.width() <= 0 || fit.height() <= 0) return picture;
  for (int y = fit.top(); y <= fit.bottom(); ++y) {
    const qsizetype sy = qsizetype(qint64(y - fit.top()) * planes.Height / fit.height());
    auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    for (int x = fit.left(); x <= fit.right(); ++x) {
      const qsizetype sx = qsizetype(qint64(x - fit.left()) * planes.Width / fit.width());
      const int a = planes.A[sy * planes.StrideA + sx] * planes.Opacity;
      const std::uint32_t alpha = std::uint32_t((a + 128 + ((a + 128) >> 8)) >> 8);
      const std::uint32_t source = alpha << 24 | std::uint32_t(planes.R[sy * planes.StrideR + sx]) << 16 |
                                   std::uint32_t(planes.G[sy * planes.StrideG + sx]) << 8 |
                                   planes.B[sy * planes.StrideB + sx];
      line[x] = ComposePixel(TPsdFileBlandType::btNorm, source, line[x]);
    }
  }
  return picture;
}
