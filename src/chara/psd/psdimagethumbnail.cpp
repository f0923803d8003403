#include <algorithm>

#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psdimage.h"
#include "chara/psd/psdlayerrows.h"
#include "chara/psd/psdlayersamples.h"
#include "chara/psd/psdparallel.h"

namespace {

// The canvas pixel whose cell holds the centre of picture pixel Index of
// Count, on a canvas side of Side.
int SampleOf(int Index, int Count, int Side) {
  return int((2 * qint64(Index) + 1) * Side / (2 * qint64(Count)));
}

// Picture indexes [First, End) whose sample lies in [From, To) of the canvas.
std::pair<int, int> SampledRange(const std::vector<int>& Samples, int From, int To) {
  const auto first = std::lower_bound(Samples.begin(), Samples.end(), From);
  const auto end = std::lower_bound(first, Samples.end(), To);
  return {int(first - Samples.begin()), int(end - Samples.begin())};
}

// One layer's samples at the picture's pixels, as planes the compositor reads.
struct TSampledLayer {
  TLayerSamples Samples;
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

TLayerSamples SampleLayer(TPsdFileLayer& Layer, TFileRangeReader& Source, const std::vector<int>& Rows,
                          const std::vector<int>& Columns) {
  TLayerSamples samples;
  std::vector<std::uint8_t>* outs[4] = {&samples.R, &samples.G, &samples.B, &samples.A};
  if (Layer.FRows) {
    // Drawn before: its planes are at hand, only the samples asked for are
    // taken from them.
    const TPlaneRows* planes[4] = {&Layer.FRows->R, &Layer.FRows->G, &Layer.FRows->B, &Layer.FRows->A};
    for (int k = 0; k < 4; ++k) {
      outs[k]->resize(Rows.size() * Columns.size());
      std::uint8_t* out = outs[k]->data();
      for (int row : Rows) {
        planes[k]->Samples(row, Columns.data(), int(Columns.size()), out);
        out += Columns.size();
      }
    }
    return samples;
  }
  const TPsdFileColorType types[4] = {TPsdFileColorType::ctR, TPsdFileColorType::ctG, TPsdFileColorType::ctB,
                                      TPsdFileColorType::ctAlpha};
  const TPsdFileChannels& channels = Layer.Channels();
  const int w = channels.Width(), h = channels.Height();
  bool byRows = !Layer.ImageLoaded();
  if (byRows) {
    // A channel that cannot be read by rows (or does not decode) has the
    // layer read whole, as a render would.
    try {
      std::vector<std::uint8_t> lines;
      for (int k = 0; k < 4 && byRows; ++k) {
        const int index = channels.IndexOfColorType(types[k]);
        const TPsdFileChannel* channel = index >= 0 ? channels[index] : nullptr;
        if (!channel || channel->Width() != w || channel->Height() != h) {
          // A missing transparency is opaque, any other missing channel 0.
          outs[k]->assign(Rows.size() * Columns.size(),
                          types[k] == TPsdFileColorType::ctAlpha && !channel ? 255 : 0);
          continue;
        }
        if (ReadChannelSamples(Source, channel->FImageAdr, channel->FImageLength, w, h, Rows, Columns,
                               *outs[k]))
          continue;
        byRows = DecodeChannelRows(Source.Read(channel->FImageAdr, channel->FImageLength), w, h, Rows, lines);
        if (!byRows) break;
        outs[k]->resize(Rows.size() * Columns.size());
        std::uint8_t* out = outs[k]->data();
        for (size_t r = 0; r < Rows.size(); ++r)
          for (int column : Columns) *out++ = lines[r * size_t(w) + size_t(column)];
      }
    } catch (const Exception&) {
      byRows = false;
    }
  }
  if (!byRows) {
    Layer.LoadFromBitmap(Source);
    const TLayerPlanes planes = LayerPlanes(Layer);
    Gather(planes.R, planes.StrideR, Rows, Columns, samples.R);
    Gather(planes.G, planes.StrideG, Rows, Columns, samples.G);
    Gather(planes.B, planes.StrideB, Rows, Columns, samples.B);
    Gather(planes.A, planes.StrideA, Rows, Columns, samples.A);
  }
  return samples;
}

QImage TPSDImage::RenderThumbnail(int Width, int Height) {
  if (Width <= 0 || Height <= 0 || FWidth <= 0 || FHeight <= 0) return QImage();
  if (!OpenPixelSource()) return QImage();
  QImage picture(Width, Height, QImage::Format_ARGB32);
  std::vector<int> xs(static_cast<size_t>(Width)), ys(static_cast<size_t>(Height));
  for (int x = 0; x < Width; ++x) xs[size_t(x)] = SampleOf(x, Width, FWidth);
  for (int y = 0; y < Height; ++y) ys[size_t(y)] = SampleOf(y, Height, FHeight);

  // Where each drawn layer meets the picture; then the layers' samples, read
  // on several threads (each layer by one, with a reader of its own).
  struct TJob {
    TPsdFileLayer* Layer;
    int C0, C1, R0, R1;
    std::vector<int> Rows, Columns;
  };
  std::vector<TJob> jobs;
  for (TPsdFileLayer* layer : DrawnLayers()) {
    const TPsdFileChannels& channels = layer->Channels();
    const int w = channels.Width(), h = channels.Height();
    int left = 0, top = 0;
    for (const TPsdFileChannel* channel : channels)
      if (channel->ColorType() != TPsdFileColorType::ctMask &&
          channel->ColorType() != TPsdFileColorType::ctNil) {
        left = channel->FLeft;
        top = channel->FTop;
        break;
      }
    const auto [c0, c1] = SampledRange(xs, left, left + w);
    const auto [r0, r1] = SampledRange(ys, top, top + h);
    if (c0 >= c1 || r0 >= r1) continue;
    TJob& job = jobs.emplace_back(TJob{layer, c0, c1, r0, r1, {}, {}});
    for (int r = r0; r < r1; ++r) job.Rows.push_back(ys[size_t(r)] - top);
    for (int c = c0; c < c1; ++c) job.Columns.push_back(xs[size_t(c)] - left);
  }
  std::vector<TSampledLayer> layers(jobs.size());
  RunParallel(int(jobs.size()), PsdThreadCount(), [&](int Index) {
    const TJob& job = jobs[size_t(Index)];
    TFileRangeReader reader(FSource);
    TSampledLayer& sampled = layers[size_t(Index)];
    sampled.Samples = SampleLayer(*job.Layer, reader, job.Rows, job.Columns);
    TLayerPlanes& planes = sampled.Planes;
    planes.Left = job.C0;
    planes.Top = job.R0;
    planes.Width = job.C1 - job.C0;
    planes.Height = job.R1 - job.R0;
    planes.R = sampled.Samples.R.data();
    planes.G = sampled.Samples.G.data();
    planes.B = sampled.Samples.B.data();
    planes.A = sampled.Samples.A.data();
    planes.StrideR = planes.StrideG = planes.StrideB = planes.StrideA = planes.Width;
    planes.Opacity = job.Layer->TransParent();
  });
  std::vector<TBlendSpanFunc> blends;
  for (const TJob& job : jobs) blends.push_back(FBlendModeBMPFuncs[size_t(job.Layer->FBlendMode)]);
  std::vector<TLayerPlanes> planes;
  planes.reserve(layers.size());
  for (const TSampledLayer& sampled : layers) planes.push_back(sampled.Planes);
  ComposeLayers(picture, planes, blends);
  return picture;
}
