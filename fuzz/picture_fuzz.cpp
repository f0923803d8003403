// Feeds arbitrary bytes to the picture readers (PNG, JPEG, GIF, BMP by the
// first byte's choice of hint) and to the PNG transparency reader.
// Properties: no crash, no hang, a decoded picture written as PNG reads back
// to the same PNG (read -> write -> read -> write), and written as GIF keeps
// its size and see-through pixels and reads back the same a second time;
// a GIF is refused only for a side past the format's limit.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "persistence/bitmapex.h"
#include "persistence/gifwriter.h"
#include "persistence/pnginfo.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  QImageReader::setAllocationLimit(16);  // MB: small pictures suffice, bombs stop early
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  static const char* const kHints[] = {"png", "jpg", "gif", "bmp"};
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data) + 1, qsizetype(Size - 1));
  ReadPngTransparency(bytes);
  QImage picture;
  try {
    picture = DecodePicture(bytes, kHints[Data[0] % 4], QStringLiteral("fuzz"));
  } catch (const EPictureError&) {
    return 0;
  }
  if (picture.format() != QImage::Format_ARGB32) std::abort();
  FitRect(picture.size(), QSize(96, 96));
  // Writing a PNG of millions of pixels twice takes seconds under the
  // sanitizers and checks nothing a small picture does not.
  if (qint64(picture.width()) * picture.height() > 512 * 512) return 0;
  const QByteArray once = EncodePngRGBA(picture);
  const QByteArray twice = EncodePngRGBA(DecodePicture(once, "png", QStringLiteral("fuzz")));
  if (once != twice) std::abort();
  // A GIF keeps the size and which pixels are see-through, and a GIF of our
  // own GIF's pixels reads back as those pixels: its colours fit exactly. A
  // side past the format's 65535 pixels is refused by the writer, as it must
  // be; any other refusal of a small picture is a fault.
  QByteArray gifBytes;
  try {
    gifBytes = EncodeGif(picture, QStringLiteral("fuzz"));
  } catch (const EPictureError&) {
    if (picture.width() <= kGifLargestSide && picture.height() <= kGifLargestSide) std::abort();
    return 0;
  }
  const QImage gif = DecodePicture(gifBytes, "gif", QStringLiteral("fuzz"));
  if (gif.size() != picture.size()) std::abort();
  for (int y = 0; y < gif.height(); ++y)
    for (int x = 0; x < gif.width(); ++x)
      if ((qAlpha(gif.pixel(x, y)) == 0) != (qAlpha(picture.pixel(x, y)) < kPaletteAlphaThreshold))
        std::abort();
  if (DecodePicture(EncodeGif(gif, QStringLiteral("fuzz")), "gif", QStringLiteral("fuzz")) != gif)
    std::abort();
  return 0;
}
