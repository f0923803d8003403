// Feeds arbitrary bytes to the picture readers (PNG, JPEG, GIF, BMP by the
// first byte's choice of hint) and to the PNG transparency reader.
// Properties: no crash, no hang, and a decoded picture written as PNG reads
// back to the same PNG (read -> write -> read -> write).
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "persistence/bitmapex.h"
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
  return 0;
}
