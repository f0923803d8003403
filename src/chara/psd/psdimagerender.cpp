#include <climits>

#include "chara/psd/psderror.h"
#include "chara/psd/psdimage.h"
#include "chara/psd/psdlimits.h"
#include "chara/psd/psdparallel.h"

namespace {

// Visible pixel layers of List and below, bottom-most first.
void CollectDrawn(const TPsdFileTrees& List, std::vector<TPsdFileLayer*>& Out) {
  for (int i = List.Count() - 1; i >= 0; --i) {
    const TPsdFileTree* node = List[i];
    if (!node->FVisible) continue;
    CollectDrawn(node->FTrees, Out);
    if (node->FLayer->FLayerType == 0) Out.push_back(node->FLayer);
  }
}

}  // namespace

std::vector<TPsdFileLayer*> TPSDImage::DrawnLayers() const {
  std::vector<TPsdFileLayer*> drawn;
  CollectDrawn(FTrees, drawn);
  return drawn;
}

void TPSDImage::PrepareLayers(const std::vector<TPsdFileLayer*>& Drawn) {
  std::vector<TPsdFileLayer*> fresh;
  for (TPsdFileLayer* layer : Drawn)
    if (!layer->FImageLoaded || !layer->FSpansReady) fresh.push_back(layer);
  if (fresh.empty()) return;
  // Each layer is read and decoded by one thread with a reader of its own;
  // layers share nothing but the file's bytes, which never change.
  RunParallel(int(fresh.size()), PsdThreadCount(), [&](int Index) {
    TPsdFileLayer* layer = fresh[size_t(Index)];
    if (!layer->FImageLoaded) {
      TFileRangeReader reader(FSource);
      layer->LoadFromBitmap(reader);
    }
    const TLayerPlanes planes = LayerPlanes(*layer);
    layer->FSpans = RowSpans(planes);
    layer->FCoverage = SpansBounds(planes, layer->FSpans);
    layer->FSpansReady = true;
  });
}

QRect TPSDImage::ChangedArea(const std::vector<TPsdFileLayer*>& Drawn, std::vector<TRowSpan>& Rows) const {
  const QRect canvas(0, 0, FWidth, FHeight);
  Rows.clear();
  if (FDrawnLoad != FLoadCount || FBitmap.size() != canvas.size()) return canvas;
  const std::vector<TPsdFileLayer*>& before = FDrawnLayers;
  // Layers below and above the change are the same in the same order; a
  // pixel that none of the others covers gets the same stack, so the same
  // value, as before.
  size_t prefix = 0;
  while (prefix < before.size() && prefix < Drawn.size() && before[prefix] == Drawn[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < Drawn.size() - prefix &&
         before[before.size() - 1 - suffix] == Drawn[Drawn.size() - 1 - suffix])
    ++suffix;
  // Per canvas row, the columns from the first to the last pixel that a
  // changed layer does not leave transparent.
  QRect area;
  Rows.assign(size_t(FHeight), TRowSpan{INT_MAX, INT_MIN});
  auto add = [&](const TPsdFileLayer* Layer) {
    if (Layer->FCoverage.isEmpty()) return;
    area |= Layer->FCoverage;
    const TLayerPlanes planes = LayerPlanes(*Layer);
    const int y0 = std::max(0, planes.Top), y1 = std::min(FHeight, planes.Top + int(Layer->FSpans.size()));
    for (int y = y0; y < y1; ++y) {
      const TRowSpan& span = Layer->FSpans[size_t(y - planes.Top)];
      if (span.First >= span.End) continue;
      TRowSpan& row = Rows[size_t(y)];
      row.First = std::min(row.First, planes.Left + span.First);
      row.End = std::max(row.End, planes.Left + span.End);
    }
  };
  for (size_t i = prefix; i < before.size() - suffix; ++i) add(before[i]);
  for (size_t i = prefix; i < Drawn.size() - suffix; ++i) add(Drawn[i]);
  return area & canvas;
}

void TPSDImage::Render() {
  // The reader refuses larger canvases; nothing else may make one this large.
  if (const QString limit = PsdSizeLimitBroken(FWidth, FHeight); !limit.isEmpty())
    throw EPsdError(
        QStringLiteral("Unsupported PSD: canvas of %1 x %2 pixels; %3").arg(FWidth).arg(FHeight).arg(limit));
  if (FBitmap.width() != FWidth || FBitmap.height() != FHeight || FBitmap.format() != QImage::Format_ARGB32) {
    FBitmap = QImage(FWidth, FHeight, QImage::Format_ARGB32);
    FDrawnLoad = -1;
  }
  std::vector<TPsdFileLayer*> drawn;
  std::vector<TLayerPlanes> planes;
  std::vector<TBlendSpanFunc> blends;
  try {
    if (!OpenPixelSource()) {
      FBitmap.fill(0);
      FDrawnLoad = -1;
      return;
    }
    drawn = DrawnLayers();
    PrepareLayers(drawn);
    planes.reserve(drawn.size());
    blends.reserve(drawn.size());
    for (TPsdFileLayer* layer : drawn) {
      planes.push_back(LayerPlanes(*layer));
      blends.push_back(FBlendModeBMPFuncs[size_t(layer->FBlendMode)]);
    }
  } catch (...) {
    // A render that fails shows nothing rather than a half-drawn picture.
    FBitmap.fill(0);
    FDrawnLoad = -1;
    throw;
  }
  std::vector<TRowSpan> rows;
  const QRect area = ChangedArea(drawn, rows);
  if (!area.isEmpty())
    ComposeLayers(FBitmap, planes, blends, area, PsdThreadCount(), rows.empty() ? nullptr : &rows);
  FDrawnLayers = std::move(drawn);
  FDrawnLoad = FLoadCount;
  FRendered = true;
}

const QImage& TPSDImage::Bitmap() {
  if (!FRendered) Render();
  return FBitmap;
}

// The layer loader that needs its owner's file lives here with the drawing,
// so that the layer records know nothing of the image that holds them.
bool TPsdFileLayer::LoadImage() {
  if (FImageLoaded) return true;
  if (!FOwner) return false;
  std::optional<TFileRangeReader> source = FOwner->OpenPixelSource();
  if (!source) return false;
  LoadFromBitmap(*source);
  return true;
}

bool TPsdFileLayer::ImageToBitmap(QImage& ABitmap) {
  if (FChannelCount == 0 || FChannelCount == 5) return false;
  // Nothing is read when the file is gone: the picture is then blank.
  LoadImage();
  const int width = FChannels.Width(), height = FChannels.Height();
  // Layers beyond the limits are refused when read; none is drawn here.
  if (!PsdSizeLimitBroken(width, height).isEmpty()) return false;
  ABitmap = QImage(width, height, QImage::Format_ARGB32);
  ABitmap.fill(0);
  // An empty picture is no picture, whichever side is 0.
  if (height == 0 || width == 0) return false;
  TLayerPlanes planes = LayerPlanes(*this);
  planes.Left = 0;
  planes.Top = 0;
  const TBlendSpanTable table = FOwner ? FOwner->BlendTable() : NormalBlendTable();
  ComposeLayers(ABitmap, {planes}, {table[size_t(FBlendMode)]});
  return true;
}
