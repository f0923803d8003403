/*
 * Tells how a PNG marks transparency by walking its chunks in file order, without decoding any
 * pixel. The bit depth and colour type from the header come first, since they decide how a later
 * tRNS chunk is understood. The palette is remembered on the way, because a tRNS chunk for palette
 * pictures holds only alpha values and the colour must be looked up.
 */
#include "persistence/pnginfo.h"

#include <QColor>

#include "persistence/colorbgr.h"

namespace {

quint32 ReadBE32(QByteArrayView Bytes, qsizetype At) {
  return quint32(quint8(Bytes[At])) << 24 | quint32(quint8(Bytes[At + 1])) << 16 |
         quint32(quint8(Bytes[At + 2])) << 8 | quint32(quint8(Bytes[At + 3]));
}

// A tRNS sample is 16 bits wide whatever the bit depth; only its low
// BitDepth bits count, scaled here to eight.
int Sample8(QByteArrayView Bytes, qsizetype At, int BitDepth) {
  const int value = int(quint8(Bytes[At])) << 8 | quint8(Bytes[At + 1]);
  if (BitDepth == 16) return value >> 8;
  const int max = (1 << BitDepth) - 1;
  // At depth 4 the largest value is 15, so a sample of 5 becomes 5 * 255 / 15 = 85.
  return (value & max) * 255 / max;
}

}  // namespace

TPngTransparency ReadPngTransparency(QByteArrayView Png) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  TPngTransparency result;
  // The signature takes 8 bytes and the whole IHDR chunk 25: length, type, 13 bytes of data and
  // CRC. The fixed offsets read below, up to 25, rely on this.
  if (Png.size() < 8 + 25 || !Png.startsWith(QByteArrayView(kSignature, 8))) return result;
  // IHDR must come first: width, height, bit depth, colour type, ...
  if (ReadBE32(Png, 8) != 13 || Png.sliced(12, 4) != "IHDR") return result;
  const int bitDepth = quint8(Png[24]);
  const int colorType = quint8(Png[25]);
  if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16) return result;
  // These types carry an alpha channel, so the answer is Partial even if every pixel happens to be
  // opaque.
  if (colorType == 4 || colorType == 6) {
    result.Kind = TPngTransparencyKind::Partial;
    return result;
  }
  QByteArrayView palette;
  qsizetype at = 8 + 8 + 13 + 4;  // after IHDR and its CRC
  while (at + 8 <= Png.size()) {
    const quint32 length = ReadBE32(Png, at);
    const QByteArrayView type = Png.sliced(at + 4, 4);
    // The loop condition leaves at least 8 bytes here, so the subtraction cannot go below zero.
    if (length > quint32(Png.size() - at - 8)) return result;  // cut off: believe nothing of it
    const QByteArrayView data = Png.sliced(at + 8, length);
    if (type == "PLTE") {
      palette = data;
    } else if (type == "tRNS") {
      if (colorType == 0 && data.size() >= 2) {
        const int grey = Sample8(data, 0, bitDepth);
        result = {TPngTransparencyKind::Bit, ColorToBGR(QColor(grey, grey, grey))};
      } else if (colorType == 2 && data.size() >= 6) {
        result = {TPngTransparencyKind::Bit,
                  ColorToBGR(QColor(Sample8(data, 0, bitDepth), Sample8(data, 2, bitDepth),
                                    Sample8(data, 4, bitDepth)))};
      } else if (colorType == 3) {
        bool partial = false;
        qsizetype firstClear = -1;
        for (qsizetype i = 0; i < data.size(); ++i) {
          const quint8 alpha = quint8(data[i]);
          partial = partial || (alpha != 0 && alpha != 255);
          if (alpha == 0 && firstClear < 0) firstClear = i;
        }
        if (partial) {
          result.Kind = TPngTransparencyKind::Partial;
        } else if (firstClear >= 0) {
          result.Kind = TPngTransparencyKind::Bit;
          // Entry 2 needs palette bytes 6 to 8, so at least 9 must be there. With a shorter or
          // absent palette Kind stays Bit and Color stays 0.
          if (firstClear * 3 + 3 <= palette.size())
            result.Color =
                ColorToBGR(QColor(quint8(palette[firstClear * 3]), quint8(palette[firstClear * 3 + 1]),
                                  quint8(palette[firstClear * 3 + 2])));
        }
      }
      return result;
    } else if (type == "IDAT" || type == "IEND") {
      return result;  // tRNS comes before the image data
    }
    at += 8 + qsizetype(length) + 4;
  }
  return result;
}
