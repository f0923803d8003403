#pragma once

#include <QString>

// The largest canvas and layer the reader accepts, and so the largest the
// compositor is ever asked to draw. A size comes from the file's header and
// records, so a file of a few bytes could otherwise decide how much memory a
// render takes.

// Longest side: the PSD format's own limit. The compositor's stand-in rows
// for missing channels are this long.
constexpr qint64 kPsdMaxSide = 30000;
// Most pixels of a canvas or layer: 256 Mpx (16384 x 16384), a 1 GiB canvas
// bitmap, far above any character sheet (3000 x 4500 is 13.5 Mpx) but well
// below the format's 900 Mpx, which would take 3.6 GB.
constexpr qint64 kPsdMaxPixels = qint64(1) << 28;

// Most channels of the image data section, the format's own limit.
constexpr int kPsdMaxChannels = 56;

// Empty when a picture of Width x Height is within the limits, else the limit
// it breaks ("at most 30000 per side", "at most 268435456 pixels in all").
inline QString PsdSizeLimitBroken(qint64 Width, qint64 Height) {
  if (Width > kPsdMaxSide || Height > kPsdMaxSide) return QStringLiteral("一辺 %1 画素まで").arg(kPsdMaxSide);
  if (Width * Height > kPsdMaxPixels) return QStringLiteral("全体で %1 画素まで").arg(kPsdMaxPixels);
  return QString();
}
