#include "chara/psd/psderror.h"
#include "chara/psd/psdimage.h"
#include "chara/psd/psdlimits.h"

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

void TPSDImage::Render() {
  // The reader refuses larger canvases; nothing else may make one this large.
  if (const QString limit = PsdSizeLimitBroken(FWidth, FHeight); !limit.isEmpty())
    throw EPsdError(
        QStringLiteral("Unsupported PSD: canvas of %1 x %2 pixels; %3").arg(FWidth).arg(FHeight).arg(limit));
  if (FBitmap.width() != FWidth || FBitmap.height() != FHeight || FBitmap.format() != QImage::Format_ARGB32)
    FBitmap = QImage(FWidth, FHeight, QImage::Format_ARGB32);
  std::vector<TLayerPlanes> planes;
  std::vector<TBlendSpanFunc> blends;
  try {
    std::optional<TFileRangeReader> source = OpenPixelSource();
    if (!source) {
      FBitmap.fill(0);
      return;
    }
    std::vector<TPsdFileLayer*> drawn;
    CollectDrawn(FTrees, drawn);
    planes.reserve(drawn.size());
    blends.reserve(drawn.size());
    for (TPsdFileLayer* layer : drawn) {
      layer->LoadFromBitmap(*source);
      planes.push_back(LayerPlanes(*layer));
      blends.push_back(FBlendModeBMPFuncs[size_t(layer->FBlendMode)]);
    }
  } catch (...) {
    // A render that fails shows nothing rather than a half-drawn picture.
    FBitmap.fill(0);
    throw;
  }
  ComposeLayers(FBitmap, planes, blends);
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
