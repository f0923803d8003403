#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

class QImage;

// A picture of at most 256 palette colours, one index a pixel, as a GIF
// holds it.
struct TPalettePicture {
  int Width = 0;
  int Height = 0;
  // Opaque colours; the transparent index, when there is one, follows them.
  QList<QRgb> Palette;
  // The index of see-through pixels, or -1 when every pixel is opaque.
  int TransparentIndex = -1;
  // Width * Height indexes, row by row.
  QByteArray Indexes;
};

// Pixels whose alpha is below this are see-through in a palette picture;
// the others are opaque with their colour as it is.
constexpr int kPaletteAlphaThreshold = 128;

// Reduces 32-bit pixels to a palette of at most 256 entries. See-through
// pixels share one transparent index, which takes one entry from the
// colours. A picture whose opaque pixels have no more colours than remain
// keeps them exactly; any other gets a median cut of its colours (at five
// bits a channel), each box's colour the mean of the pixels in it.
TPalettePicture ReducePalette(const QImage& Image);

// Encodes a picture as a GIF89a file of one frame through ReducePalette,
// with a graphic control block naming the transparent index when there is
// one. EPictureError naming Name for an empty picture, a side above 65535
// pixels (the format's limit) or a failure of the encoder.
QByteArray EncodeGif(const QImage& Image, const QString& Name);

// The longest side a GIF can describe (its sizes are 16-bit).
inline constexpr int kGifLargestSide = 65535;
