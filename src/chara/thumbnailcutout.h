#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// The square cut out of a rendered picture for a thumbnail: its side and
// where the picture's top-left corner lies inside it (so X and Y are
// normally 0 or negative), in picture pixels. Values come from files, so
// every step here takes any 32-bit value without overflow.
struct TThumbnailCutout {
  int Scale = 0;
  int X = 0;
  int Y = 0;
  friend bool operator==(const TThumbnailCutout&, const TThumbnailCutout&) = default;
};

// Scale as a side to draw with: 0 (no cut-out, the whole picture) for 0 or
// less and for more than four times the picture's larger side, which no
// edit makes and only a damaged file holds.
int CutoutScale(int Scale, int Width, int Height);

// The gestures of the cut-out editor, each on 64-bit values and clamped to
// the 32-bit range when stored; divisions truncate toward zero.
// Dragging by DX, DY pixels of the editor moves the picture by DX x Scale / 100.
TThumbnailCutout CutoutDragged(const TThumbnailCutout& Cutout, int DX, int DY);
// A wheel turn at MX, MY in the editor: in (only while Scale >= 32) takes
// three fifths of the side, out (only while Scale <= PictureWidth) five thirds.
TThumbnailCutout CutoutZoomed(const TThumbnailCutout& Cutout, bool In, int MX, int MY, int PictureWidth);

// Draws the part of Picture that lies inside the cut-out square (Scale > 0)
// stretched so that the square fills Target. Only that part is read: no
// picture of the square's size is made.
void DrawCutout(QPainter& Painter, const QRect& Target, const QImage& Picture,
                const TThumbnailCutout& Cutout);
