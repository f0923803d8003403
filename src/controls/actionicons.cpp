/*
 * Paints the action pictures as vector shapes on a transparent square, one switch case per
 * picture. The coordinates are written for a 32 by 32 square and do not follow kActionIconSize.
 * The helpers set their own pen and brush and leave them changed, so code that draws after one
 * must set its own. Within a case, later shapes cover earlier ones.
 */
#include "controls/actionicons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 70, 140);
const QColor kAccent(220, 90, 40);
const QColor kPaper(250, 250, 245);

// A thick arrow from (X, Y1) to (X, Y2), head at Y2.
void VerticalArrow(QPainter& P, qreal X, qreal Y1, qreal Y2, const QColor& C) {
  // The sign lets one formula serve both directions. From 28 up to 4 it is -1: the shaft stops at
  // 10, the head's base lies at 12 and its tip at 4, so the head hides the shaft's round end.
  const qreal dir = Y2 > Y1 ? 1 : -1;
  P.setPen(QPen(C, 4, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(X, Y1), QPointF(X, Y2 - dir * 6));
  P.setPen(Qt::NoPen);
  P.setBrush(C);
  P.drawPolygon(QPolygonF({QPointF(X - 8, Y2 - dir * 8), QPointF(X + 8, Y2 - dir * 8), QPointF(X, Y2)}));
}

void Sheet(QPainter& P, const QRectF& R) {
  P.setPen(QPen(kInk, 2));
  // The opaque fill makes the second sheet of the copy picture hide the part of the first that it
  // overlaps.
  P.setBrush(kPaper);
  P.drawRect(R);
}

void Arc(QPainter& P, const QColor& C) {
  P.setPen(QPen(C, 3, Qt::SolidLine, Qt::RoundCap));
  P.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
  // runs from 60 to 340 degrees, leaving an 80 degree gap on the right; the head below sits on its
  // starting end, near (21, 7).
  P.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
  P.setPen(Qt::NoPen);
  P.setBrush(C);
  P.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(24, 8), QPointF(16, 12)}));
}

// An editor frame with an arrow leaving (write) or entering (read) it.
void EditorTransfer(QPainter& P, bool Write) {
  P.setPen(QPen(kInk, 2));
  P.setBrush(QColor(210, 225, 250));
  P.drawRect(QRectF(3, 16, 26, 13));
  P.setPen(QPen(kInk, 1));
  // Gives five strokes, at x 7, 12, 17, 22 and 27, all inside the frame.
  for (int x = 7; x < 28; x += 5) P.drawLine(QPointF(x, 18), QPointF(x, 27));
  if (Write)
    VerticalArrow(P, 16, 2, 15, kAccent);
  else
    VerticalArrow(P, 16, 15, 2, kAccent);
}

}  // namespace

QImage DrawActionIcon(int ImageIndex) {
  QImage image(kActionIconSize, kActionIconSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (ImageIndex) {
    case 0:
      VerticalArrow(p, 16, 28, 4, kInk);
      break;
    case 1:
      VerticalArrow(p, 16, 4, 28, kInk);
      break;
    case 2:
      VerticalArrow(p, 10, 28, 4, kInk);
      VerticalArrow(p, 22, 4, 28, kAccent);
      break;
    case 3:
      p.setPen(QPen(QColor(30, 140, 60), 6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(16, 5), QPointF(16, 27));
      p.drawLine(QPointF(5, 16), QPointF(27, 16));
      break;
    case 4:
      Sheet(p, QRectF(4, 4, 16, 20));
      Sheet(p, QRectF(12, 9, 16, 20));
      break;
    case 5:
      p.setPen(QPen(QColor(200, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(7, 7), QPointF(25, 25));
      p.drawLine(QPointF(25, 7), QPointF(7, 25));
      break;
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of folder, which C++ forbids.
    case 6: {
      p.setPen(QPen(QColor(150, 110, 20), 2));
      p.setBrush(QColor(250, 210, 90));
      QPainterPath folder;
      folder.moveTo(3, 9);
      folder.lineTo(12, 9);
      folder.lineTo(15, 12);
      folder.lineTo(29, 12);
      folder.lineTo(29, 27);
      folder.lineTo(3, 27);
      folder.closeSubpath();
      p.drawPath(folder);
      break;
    }
    case 7:
      p.setPen(QPen(kInk, 3));
      p.drawLine(QPointF(12, 23), QPointF(12, 5));
      p.drawLine(QPointF(12, 5), QPointF(25, 8));
      p.drawLine(QPointF(25, 8), QPointF(25, 21));
      // The heads are filled without a pen, as the 3 pixel pen of the stems would make them
      // thicker.
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      p.drawEllipse(QPointF(8.5, 24), 4.5, 3.5);
      p.drawEllipse(QPointF(21.5, 22), 4.5, 3.5);
      break;
    case 8:
      Arc(p, QColor(30, 140, 60));
      break;
    case 9:
      p.setPen(QPen(kInk, 2));
      p.setBrush(QColor(255, 225, 200));
      p.drawEllipse(QRectF(4, 4, 24, 24));
      p.setBrush(kInk);
      p.drawEllipse(QPointF(12, 13), 1.5, 2);
      p.drawEllipse(QPointF(20, 13), 1.5, 2);
      p.setBrush(Qt::NoBrush);
      // From 200 degrees over 140 to 340 the arc passes through 270, the bottom of its rectangle,
      // which makes the mouth a smile.
      p.drawArc(QRectF(10, 14, 12, 8), 200 * 16, 140 * 16);
      break;
    case 10:
      EditorTransfer(p, false);
      break;
    case 11:
      EditorTransfer(p, true);
      break;
    // Any index outside 0 to 11 leaves the picture fully transparent.
    default:
      break;
  }
  return image;
}
