#pragma once

#include <QPolygon>
#include <QRect>

class QPainter;

// The drawing primitives of the piano roll, on bitmap pixels, with the
// stored colours (0x00BBGGRR; kPianoRollNoColor paints nothing). A
// rectangle is given by two corners (QRect's left/top and right/bottom, in
// either order) and covers the pixels from the smaller corner up to, not
// including, the larger one.

// An outline: a pen colour and width, 0 being one pixel wide.
struct TPianoRollPen {
  int Color = 0;
  int Width = 0;
};

// Fills the rectangle; no outline.
void FillPianoRollRect(QPainter& Painter, const QRect& Corners, int FillColor);
// Fills the rectangle, then draws its outline inside its edge.
void DrawPianoRollRect(QPainter& Painter, const QRect& Corners, int FillColor, const TPianoRollPen* Pen);
// Fills the outline's inside, then draws the outline centred on its edges
// (a pen of one pixel covers the pixels of the points and edges).
void DrawPianoRollPolygon(QPainter& Painter, const QPolygon& Points, int FillColor, const TPianoRollPen* Pen);
// A filled circle inside the square Centre +- Radius, then its outline.
void DrawPianoRollCircle(QPainter& Painter, QPoint Centre, int Radius, int FillColor,
                         const TPianoRollPen* Pen);
// A line two pixels thick, across the rows At - 1 and At (horizontal) or
// the columns At - 1 and At (vertical), from From up to, not including, To.
void DrawPianoRollBeatLine(QPainter& Painter, bool Horizontal, int At, int From, int To, int Color);
