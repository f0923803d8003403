// Loads arbitrary bytes as a character PSD (layer tree, name rules, elements,
// mirror items) and decodes every layer. Properties: no crash, hang or
// undefined behaviour; memory stays within what the input can justify (the
// fuzzer's memory limit catches a runaway allocation); every decoded channel
// holds exactly its rectangle's samples or none; the visibility string reads
// back as itself after it was applied, and again after every part was shown;
// rendering and drawing single layers stay inside their pictures (canvases
// beyond 16 million pixels are not drawn here: their size is the user's
// canvas, not something the input lies about).
#include <cstdlib>

#include "chara/psd/psdimageaviutl2.h"

namespace {

constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

void CheckVisibleStringRoundTrip(TPSDImageAviUtl2& Image) {
  const QString text = Image.LayerVisibleString();
  Image.SetLayerVisibleString(text);
  if (Image.LayerVisibleString() != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPSDImageAviUtl2 image;
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  try {
    image.LoadFromBytes(std::make_shared<const TFileBytes>(bytes, QStringLiteral("fuzz.psd")));
  } catch (const Exception&) {
    return 0;
  }
  CheckVisibleStringRoundTrip(image);
  for (int flip = 0; flip < 4; ++flip) image.ApplyFlip(flip);
  for (const TPSDElementItem* item : image.Elements())
    for (const TPSDElementPart* part : item->Parts()) image.SetElementPartIndex(part->ElementPartIndex());
  CheckVisibleStringRoundTrip(image);
  for (TPsdFileLayer* layer : image.Layers()) {
    try {
      layer->LoadImage();
    } catch (const Exception&) {
      continue;
    }
    for (const TPsdFileChannel* channel : layer->Channels())
      if (!channel->Image().empty() &&
          channel->Image().size() != size_t(channel->Width()) * size_t(channel->Height()))
        std::abort();
    QImage picture;
    if (qint64(layer->Channels().Width()) * layer->Channels().Height() <= kMaxPixels &&
        layer->ImageToBitmap(picture) &&
        picture.size() != QSize(layer->Channels().Width(), layer->Channels().Height()))
      std::abort();
  }
  if (qint64(image.Width()) * image.Height() <= kMaxPixels) {
    try {
      const QImage& bitmap = image.Bitmap();
      if (bitmap.size() != QSize(image.Width(), image.Height())) std::abort();
    } catch (const Exception&) {
    }
  }
  return 0;
}
