#pragma once

#include <QtGlobal>

// Number rules of the piano roll's geometry. Settings and note times come
// from a user's file, so any double may be huge, infinite or not a number:
// every conversion to an integer goes through these, which clamp first.

// Logical coordinates stay within this size, so that adding a few of them
// (an edge plus a height plus an offset) never leaves 64-bit range and a
// drawn point never leaves the rasteriser's range.
constexpr qint64 kPianoRollLogicalLimit = qint64(1) << 30;
// Bitmap coordinates are kept within this size. Everything drawn is an
// axis-aligned rectangle, a rectilinear outline or a small circle, so moving
// a far corner to this border leaves the visible pixels as they were.
constexpr int kPianoRollPixelLimit = 1 << 22;

// Value clamped to -Limit..Limit, then rounded to the nearest integer with
// halves to even; not a number gives 0.
qint64 RoundHalfEvenClamped(double Value, qint64 Limit);
// The same within the logical limit.
int RoundLogical(double Value);
// An integer sum clamped to the logical limit.
int ClampLogical(qint64 Value);
