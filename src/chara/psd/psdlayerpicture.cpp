/*
 * Draws one layer by itself as a small preview: FitRect places the layer's size in the square,
 * LayerPicture maps each fitted pixel back to a layer row and column, and SampleLayer fetches
 * those samples for blending over white.
 */
#include "chara/psd/psdlayerpicture.h"

#include <algorithm>

#include "chara/psd/psdcompose.h"
#include "chara/psd/psdfilelayer.h"
#include "chara/psd/psdimage.h"
#include "chara/psd/psdlayersamples.h"

QRect FitRect(qint64 Width, qint64 Height, const QRect& Target) {
  if (Width <= 0 || Height <= 0) return Target;
  const qint64 tw = Target.width(), th = Target.height();
  // Width-limited when Width / Height >= tw / th.
  if (Width * th >= Height * tw) {
    // A 200 x 100 picture in a 64 x 64 target gets h = 100 * 64 / 200 = 32, placed 16 down.
    // Division rounds down, so a very flat picture can end with height 0.
    const qint64 h = Height * tw / Width;
    return QRect(Target.left(), Target.top() + int((th - h) / 2), int(tw), int(h));
  }
  const qint64 w = Width * th / Height;
  return QRect(Target.left() + int((tw - w) / 2), Target.top(), int(w), int(th));
}

QImage LayerPicture(TPsdFileLayer& Layer, int Side) {
  QImage picture(Side, Side, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  if (Layer.ChannelCount() == 0 || Layer.ChannelCount() == 5 || !Layer.Owner()) return picture;
  const int width = Layer.Channels().Width(), height = Layer.Channels().Height();
  if (width <= 0 || height <= 0) return picture;
  const QRect fit = FitRect(width, height, QRect(0, 0, Side, Side));
  if (fit.width() <= 0 || fit.height() <= 0) return picture;
  std::optional<TFileRangeReader> source = Layer.Owner()->OpenPixelSource();
  if (!source) return picture;
  std::vector<int> rows, columns;
  // Rounding down keeps each index below height and the list ascending, as the sampling needs; 3
  // layer rows over 6 picture rows give 0, 0, 1, 1, 2, 2.
  for (int y = 0; y < fit.height(); ++y) rows.push_back(int(qint64(y) * height / fit.height()));
  for (int x = 0; x < fit.width(); ++x) columns.push_back(int(qint64(x) * width / fit.width()));
  const TLayerSamples samples = SampleLayer(Layer, *source, rows, columns);
  const int opacity = Layer.TransParent();
  size_t i = 0;
  for (int y = 0; y < fit.height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(fit.top() + y)) + fit.left();
    for (int x = 0; x < fit.width(); ++x, ++i) {
      const int a = samples.A[i] * opacity;
      // Divides by 255 with rounding but no division: 255 * 255 gives 255, 255 * 128 gives 128.
      const std::uint32_t alpha = std::uint32_t((a + 128 + ((a + 128) >> 8)) >> 8);
      const std::uint32_t source =
          alpha << 24 | std::uint32_t(samples.R[i]) << 16 | std::uint32_t(samples.G[i]) << 8 | samples.B[i];
      line[x] = ComposePixel(TPsdFileBlandType::btNorm, source, line[x]);
    }
  }
  return picture;
}
