#include <climits>
#include <new>

#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psderror.h"
#include "chara/psd/psdimage.h"
#include "chara/psd/psdlayerrows.h"
#include "chara/psd/psdlimits.h"
#include "chara/psd/psdparallel.h"

namespace {

struct TCanvasBlock {
  void* Data;
  size_t Bytes;
};

// An empty canvas on huge pages where the system has them: the canvas of a
// large character is tens of megabytes of fresh memory, and each 4 KiB page
// of it costs a fault when first drawn.
QImage CanvasImage(int Width, int Height) {
  const qsizetype stride = qsizetype(Width) * 4;
  const size_t bytes = size_t(stride) * size_t(Height);
  if (bytes == 0) return QImage(Width, Height, QImage::Format_ARGB32);
  auto* block = new TCanvasBlock{AllocateSampleBlock(bytes), bytes};
  QImage image(
      static_cast<uchar*>(block->Data), Width, Height, stride, QImage::Format_ARGB32,
      [](void* Info) {
        auto* owned = static_cast<TCanvasBlock*>(Info);
        FreeSampleBlock(owned->Data, owned->Bytes);
        delete owned;
      },
      block);
  if (image.isNull()) {
    FreeSampleBlock(block->Data, block->Bytes);
    delete block;
    throw std::bad_alloc();
  }
  return image;
}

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
  if (FMergedLayer) return {FMergedLayer.get()};
  std::vector<TPsdFileLayer*> drawn;
  CollectDrawn(FTrees, drawn);
  return drawn;
}

void TPSDImage::PrepareLayers(const std::vector<TPsdFileLayer*>& Drawn) {
  std::vector<TPsdFileLayer*> fresh;
  for (TPsdFileLayer* layer : Drawn)
    if (!layer->FRows) fresh.push_back(layer);
  if (fresh.empty()) return;
  // The layers' file data goes into one block on huge pages: memory that
  // another program just gave back costs the system a fault per page it
  // hands out again, and a block of 4 KiB pages the size of a large
  // character's data takes tens of thousands of them. A sum beyond the file
  // (layers claiming the same bytes) gets memory of its own per channel.
  std::vector<qint64> offsets(fresh.size() + 1, 0);
  for (size_t i = 0; i < fresh.size(); ++i) offsets[i + 1] = offsets[i] + LayerRowsBytes(*fresh[i]);
  std::shared_ptr<char> block;
  if (offsets.back() > 0 && offsets.back() <= FSource->Size()) {
    const auto bytes = size_t(offsets.back());
    block = std::shared_ptr<char>(static_cast<char*>(AllocateSampleBlock(bytes)),
                                  [bytes](char* Block) { FreeSampleBlock(Block, bytes); });
  }
  // Each layer's file data is read by one thread with a reader of its own;
  // layers share nothing but the file's bytes, which never change.
  RunParallel(int(fresh.size()), PsdThreadCount(), [&](int Index) {
    TPsdFileLayer* layer = fresh[size_t(Index)];
    TFileRangeReader reader(FSource);
    layer->FRows = std::make_shared<const TLayerRows>(
        ReadLayerRows(*layer, reader, block ? block.get() + offsets[size_t(Index)] : nullptr, block));
  });
}

void TPSDImage::DropPixels() {
  // Every layer is read again from the file as it is now, and the canvas is
  // composed whole: nothing read before may be drawn.
  auto drop = [](TPsdFileLayer& Layer) {
    Layer.FRows.reset();
    Layer.FSpans.clear();
    Layer.FSpansReady = false;
    Layer.FCoverage = QRect();
    if (Layer.FMergedChannels > 0) return;  // decoded only as a whole
    Layer.FImageLoaded = false;
    for (TPsdFileChannel* channel : Layer.FChannels) TChannelImage().swap(channel->FImage);
  };
  for (TPsdFileLayer* layer : FLayers) drop(*layer);
  if (FMergedLayer) {
    drop(*FMergedLayer);
    FMergedLayer->FImageLoaded = false;
  }
  FDrawnLoad = -1;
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
  // changed layer does not leave transparent; a layer never drawn yet counts
  // with its whole rectangle (its spans are found as it is drawn).
  QRect area;
  Rows.assign(size_t(FHeight), TRowSpan{INT_MAX, INT_MIN});
  auto add = [&](const TPsdFileLayer* Layer) {
    const TLayerPlanes planes = LayerPlanes(*Layer);
    const bool known = Layer->FSpansReady && int(Layer->FSpans.size()) == planes.Height;
    const QRect box = known ? Layer->FCoverage : QRect(planes.Left, planes.Top, planes.Width, planes.Height);
    if (box.isEmpty()) return;
    area |= box;
    const int y0 = std::max(0, planes.Top), y1 = std::min(FHeight, planes.Top + planes.Height);
    for (int y = y0; y < y1; ++y) {
      const TRowSpan span = known ? Layer->FSpans[size_t(y - planes.Top)] : TRowSpan{0, planes.Width};
      if (span.First >= span.End) continue;
      TRowSpan& row = Rows[size_t(y)];
      row.First = std::min(row.First, planes.Left + span.First);
      row.End = std::max(row.End, planes.Left + span.End);
    }
  };
  for (size_t i = prefix; i < before.size() - suffix; ++i) add(before[i]);
  for (size_t i = 0; i < Drawn.size(); ++i) {
    const bool changed = i >= prefix && i < Drawn.size() - suffix;
    // A layer whose spans are not known is drawn over its whole rectangle,
    // wherever it stands, so that all of them are found.
    if (changed || !Drawn[i]->FSpansReady) add(Drawn[i]);
  }
  return area & canvas;
}

void TPSDImage::Render() {
  // The reader refuses larger canvases; nothing else may make one this large.
  if (const QString limit = PsdSizeLimitBroken(FWidth, FHeight); !limit.isEmpty())
    throw EPsdError(QStringLiteral("大きすぎる PSD です：カンバスが %1 × %2 画素です（%3）")
                        .arg(FWidth)
                        .arg(FHeight)
                        .arg(limit));
  if (FBitmap.width() != FWidth || FBitmap.height() != FHeight || FBitmap.format() != QImage::Format_ARGB32) {
    FBitmap = CanvasImage(FWidth, FHeight);
    FDrawnLoad = -1;
  }
  std::vector<TPsdFileLayer*> drawn;
  std::vector<TLayerPlanes> planes;
  std::vector<TBlendSpanFunc> blends;
  std::vector<TPsdFileLayer*> spansFound;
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
      TLayerPlanes& p = planes.emplace_back(LayerPlanes(*layer));
      p.Rows = layer->FRows.get();
      if (layer->FSpansReady && int(layer->FSpans.size()) == p.Height) {
        p.Spans = layer->FSpans.data();
      } else {
        layer->FSpansReady = false;
        layer->FSpans.assign(size_t(std::max(p.Height, 0)), TRowSpan{});
        p.SpansOut = layer->FSpans.data();
        spansFound.push_back(layer);
      }
      blends.push_back(FBlendModeBMPFuncs[size_t(layer->FBlendMode)]);
    }
    std::vector<TRowSpan> rows;
    const QRect area = ChangedArea(drawn, rows);
    if (!area.isEmpty())
      ComposeLayers(FBitmap, planes, blends, area, PsdThreadCount(), rows.empty() ? nullptr : &rows);
  } catch (...) {
    // A render that fails shows nothing rather than a half-drawn picture.
    FBitmap.fill(0);
    FDrawnLoad = -1;
    throw;
  }
  for (TPsdFileLayer* layer : spansFound) {
    layer->FSpansReady = true;
    layer->FCoverage = SpansBounds(LayerPlanes(*layer), layer->FSpans) & QRect(0, 0, FWidth, FHeight);
  }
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
