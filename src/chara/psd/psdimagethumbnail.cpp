#include <algorithm>

#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psdimage.h"

namespace {

// The canvas pixel whose cell holds the centre of picture pixel Index of
// Count, on a canvas side of Side.
int SampleOf(int Index, int Count, int Side) { return int((2 * qint64(Index) + 1) * Side / (2 * qint64(Count))); }

// Picture indexes [First, End) whose sample lies in [From, To) of the canvas.
std::pair<int, int> SampledRange(const std::vector<int>& Samples, int From, int To) {
  const auto first = std::lower_bound(Samples.begin(), Samples.end(), From);
  const auto end = std::lower_bound(first, Samples.end(), To);
  return {int(first - Samples.begin()), int(end - Samples.begin())};
}

// One layer's samples at the picture's pixels, as planes the compositor reads.
struct TSampledLayer {
  std::vector<std::uint8_t> R, G, B, A;
  TLayerPlanes Planes;
};

// Gathers Columns of each of Rows from a whole plane.
void Gather(const std::uint8_t* Plane, qsizetype Stride, const std::vector<int>& Rows,
            const std::vector<int>& Columns, std::vector<std::uint8_t>& Out) {
  Out.resize(Rows.size() * Columns.size());
  std::uint8_t* out = Out.data();
  for (int row : Rows) {
    const std::uint8_t* line = Plane + qsizetype(row) * Stride;
    for (int column : Columns) *out++ = line[column];
  }
}

}  // namespace

QImage TPSDImage::RenderThumbnail(int Width, int Height) {
  if (Width <= 0 || Height <= 0 || FWidth <= 0 || FHeight <= 0) return QImage();
  std::optional<TFileRangeReader> source = OpenPixelSource();
  if (!source) return QImage();
  QImage picture(Width, Height, QImage::Format_ARGB32);
  std::vector<int> xs(static_cast<size_t>(Width)), ys(static_cast<size_t>(Height));
  for (int x = 0; x < Width; ++x) xs[size_t(x)] = SampleOf(x, Width, FWidth);
  for (int y = 0; y < Height; ++y) ys[size_t(y)] = SampleOf(y, Height, FHeight);

  std::vector<TSampledLayer> layers;
  std::vector<TBlendSpanFunc> blends;
  const std::vector<TPsdFileLayer*> drawn = DrawnLayers();
  layers.reserve(drawn.size());
  for (TPsdFileLayer* layer : drawn) {
    const TPsdFileChannels& channels = layer->Channels();
    const int w = channels.Width(), h = channels.Height();
    int left = 0, top = 0;
    for (const TPsdFileChannel* channel : channels)
      if (channel->ColorType() != TPsdFileColorType::ctMask && channel->ColorType() != TPsdFileColorType::ctNil) {
        left = channel->FLeft;
        top = channel->FTop;
        break;
      }
    const auto [c0, c1] = SampledRange(xs, left, left + w);
    const auto [r0, r1] = SampledRange(ys, top, top + h);
    if (c0 >= c1 || r0 >= r1) continue;
    std::vector<int> rows, columns;
    for (int r = r0; r < r1; ++r) rows.push_back(ys[size_t(r)] - top);
    for (int c = c0; c < c1; ++c) columns.push_back(xs[size_t(c)] - left);

    TSampledLayer& sampled = layers.emplace_back();
    std::vector<std::uint8_t>* outs[4] = {&sampled.R, &sampled.G, &sampled.B, &sampled.A};
    const TPsdFileColorType types[4] = {TPsdFileColorType::ctR, TPsdFileColorType::ctG, TPsdFileColorType::ctB,
                                        TPsdFileColorType::ctAlpha};
    bool sampledRows = !layer->ImageLoaded();
    if (sampledRows) {
      // Only the rows the picture samples; a channel that cannot be read by
      // rows (or does not decode) has the layer read whole, as a render would.
      try {
        std::vector<std::uint8_t> lines;
        for (int k = 0; k < 4 && sampledRows; ++k) {
          const int index = channels.IndexOfColorType(types[k]);
          const TPsdFileChannel* channel = index >= 0 ? channels[index] : nullptr;
          if (!channel || channel->Width() != w || channel->Height() != h) {
            // A missing transparency is opaque, any other missing channel 0.
            outs[k]->assign(rows.size() * columns.size(),
                            types[k] == TPsdFileColorType::ctAlpha && !channel ? 255 : 0);
            continue;
          }
          sampledRows =
              DecodeChannelRows(source->Read(channel->FImageAdr, channel->FImageLength), w, h, rows, lines);
          if (sampledRows) {
            outs[k]->resize(rows.size() * columns.size());
            std::uint8_t* out = outs[k]->data();
            for (size_t r = 0; r < rows.size(); ++r)
              for (int column : columns) *out++ = lines[r * size_t(w) + size_t(column)];
          }
        }
      } catch (const Exception&) {
        sampledRows = false;
      }
    }
    if (!sampledRows) {
      layer->LoadFromBitmap(*source);
      const TLayerPlanes planes = LayerPlanes(*layer);
      Gather(planes.R, planes.StrideR, rows, columns, sampled.R);
      Gather(planes.G, planes.StrideG, rows, columns, sampled.G);
      Gather(planes.B, planes.StrideB, rows, columns, sampled.B);
      Gather(planes.A, planes.StrideA, rows, columns, sampled.A);
    }
    TLayerPlanes& planes = sampled.Planes;
    planes.Left = c0;
    planes.Top = r0;
    planes.Width = c1 - c0;
    planes.Height = r1 - r0;
    planes.R = sampled.R.data();
    planes.G = sampled.G.data();
    planes.B = sampled.B.data();
    planes.A = sampled.A.data();
    planes.StrideR = planes.StrideG = planes.StrideB = planes.StrideA = planes.Width;
    planes.Opacity = layer->TransParent();
    blends.push_back(FBlendModeBMPFuncs[size_t(layer->FBlendMode)]);
  }
  std::vector<TLayerPlanes> planes;
  planes.reserve(layers.size());
  for (const TSampledLayer& sampled : layers) planes.push_back(sampled.Planes);
  ComposeLayers(picture, planes, blends);
  return picture;
}
