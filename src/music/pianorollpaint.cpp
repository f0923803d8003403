/*
 * Draws the piano roll's rectangles, polygons, circles and beat lines with a QPainter. Rectangles
 * and beat lines are made of plain fills, which use neither the painter's pen nor its brush.
 * Polygons and circles set both before drawing and leave them set afterwards, so later drawing
 * with the same painter must choose its own.
 */
#include "music/pianorollpaint.h"

#include <QPainter>
#include <algorithm>

#include "music/musicpianorollcolor.h"
#include "music/pianorollmath.h"
#include "persistence/colorbgr.h"

namespace {

// The canvas is 1920 x 1080, so no outline needs to be wider than this to
// cover all of it; wider pens only cost time.
constexpr int kWidestPen = 4096;

// Outline bands need a real thickness, so width 0 becomes 1 here, while SetPen passes 0 on to
// QPainter.
int PenPixels(const TPianoRollPen& Pen) { return std::clamp(Pen.Width, 1, kWidestPen); }

// A pen colour of "no colour" draws no outline either.
bool Paints(const TPianoRollPen* Pen) { return Pen && Pen->Color != kPianoRollNoColor; }

// Turns two corners in either order into a half-open area. QRect's right() is left + width - 1, so
// the plain difference leaves out the far edge: x corners 10 and 4 give left 4 and width 6,
// covering pixels 4 to 9.
QRect Normalized(const QRect& Corners) {
  const int left = std::min(Corners.left(), Corners.right());
  const int right = std::max(Corners.left(), Corners.right());
  const int top = std::min(Corners.top(), Corners.bottom());
  const int bottom = std::max(Corners.top(), Corners.bottom());
  return QRect(left, top, right - left, bottom - top);
}

void SetPen(QPainter& Painter, const TPianoRollPen* Pen) {
  if (!Paints(Pen)) {
    Painter.setPen(Qt::NoPen);
    return;
  }
  // Width 0 is QPainter's one-pixel pen, as it is the platform's.
  QPen pen(ColorFromBGR(Pen->Color), std::clamp(Pen->Width, 0, kWidestPen), Qt::SolidLine, Qt::SquareCap,
           Qt::MiterJoin);
  Painter.setPen(pen);
}

void SetBrush(QPainter& Painter, int FillColor) {
  if (FillColor == kPianoRollNoColor)
    Painter.setBrush(Qt::NoBrush);
  else
    Painter.setBrush(ColorFromBGR(FillColor));
}

}  // namespace

void FillPianoRollRect(QPainter& Painter, const QRect& Corners, int FillColor) {
  if (FillColor == kPianoRollNoColor) return;
  const QRect area = Normalized(Corners);
  if (area.isEmpty()) return;
  Painter.fillRect(area, ColorFromBGR(FillColor));
}

void DrawPianoRollRect(QPainter& Painter, const QRect& Corners, int FillColor, const TPianoRollPen* Pen) {
  const QRect area = Normalized(Corners);
  if (area.isEmpty()) return;
  if (FillColor != kPianoRollNoColor) Painter.fillRect(area, ColorFromBGR(FillColor));
  if (!Paints(Pen)) return;
  // The outline is four bands inside the edge, so that a rectangle never
  // paints outside its corners whatever the pen's width.
  const QColor color = ColorFromBGR(Pen->Color);
  // A band is never thicker than the rectangle: with height 3 and pen width 5, the top and bottom
  // bands are both 3 high and cover the same rows.
  const int across = std::min(PenPixels(*Pen), area.height());
  const int along = std::min(PenPixels(*Pen), area.width());
  Painter.fillRect(QRect(area.left(), area.top(), area.width(), across), color);
  Painter.fillRect(QRect(area.left(), area.top() + area.height() - across, area.width(), across), color);
  Painter.fillRect(QRect(area.left(), area.top(), along, area.height()), color);
  Painter.fillRect(QRect(area.left() + area.width() - along, area.top(), along, area.height()), color);
}

void DrawPianoRollPolygon(QPainter& Painter, const QPolygon& Points, int FillColor,
                          const TPianoRollPen* Pen) {
  if (Points.size() < 2) return;
  SetBrush(Painter, FillColor);
  SetPen(Painter, Pen);
  Painter.drawPolygon(Points, Qt::OddEvenFill);
}

void DrawPianoRollCircle(QPainter& Painter, QPoint Centre, int Radius, int FillColor,
                         const TPianoRollPen* Pen) {
  // Widened to 64 bits before abs, since the smallest int has no positive counterpart in int; the
  // sums with the centre below then cannot overflow either.
  const qint64 radius = std::abs(qint64(Radius));
  const auto clamp = [](qint64 Value) {
    return int(std::clamp<qint64>(Value, -kPianoRollPixelLimit, kPianoRollPixelLimit));
  };
  const QPoint topLeft(clamp(Centre.x() - radius), clamp(Centre.y() - radius));
  const QPoint bottomRight(clamp(Centre.x() + radius), clamp(Centre.y() + radius));
  SetBrush(Painter, FillColor);
  SetPen(Painter, Pen);
  // The size is the corner difference, because QRect(topLeft, bottomRight) would count the far
  // corner and add a pixel. Centre 10 with radius 3 runs from 7 to 13, a width of 6.
  Painter.drawEllipse(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
}

void DrawPianoRollBeatLine(QPainter& Painter, bool Horizontal, int At, int From, int To, int Color) {
  if (Color == kPianoRollNoColor) return;
  // The ends may come in either order: From 30 and To 10 give first 10 and length 20, covering 10
  // to 29.
  const int first = std::min(From, To);
  const int length = std::abs(To - From);
  const QRect band = Horizontal ? QRect(first, At - 1, length, 2) : QRect(At - 1, first, 2, length);
  Painter.fillRect(band, ColorFromBGR(Color));
}
