/*
 * Paints small icons with QPainter on each call; nothing is kept between calls. DrawExplorerIcon
 * takes four pictures from the shared action icons and, for the others, prepares a transparent
 * canvas and hands its painter to one drawing function. Those functions use fixed coordinates
 * within a 32-pixel square and set the pens and brushes they need themselves, so they do not
 * depend on each other. ExplorerStyleIcon reaches the same drawings from a list style number.
 */
#include "explorer/ui/explorericons.h"

#include <QPainter>
#include <QPainterPath>

#include "controls/actionicons.h"

namespace {

const QColor kInk(40, 70, 140);
const QColor kPaper(250, 250, 245);

void PlainSheet(QPainter& P) {
  P.setPen(QPen(kInk, 2));
  P.setBrush(kPaper);
  QPainterPath sheet;
  sheet.moveTo(7, 3);
  sheet.lineTo(20, 3);
  sheet.lineTo(26, 9);
  // The slant from (20, 3) to (26, 9) cuts off the sheet's top right corner.
  sheet.lineTo(26, 29);
  sheet.lineTo(7, 29);
  sheet.closeSubpath();
  P.drawPath(sheet);
  P.setPen(QPen(kInk, 1.5));
  // Steps of 5 from 13 give three lines, at y = 13, 18 and 23.
  for (int y = 13; y <= 24; y += 5) P.drawLine(QPointF(10, y), QPointF(23, y));
}

// A framed landscape: sky, sun and a hill.
void Picture(QPainter& P) {
  P.setPen(QPen(kInk, 2));
  P.setBrush(QColor(190, 225, 250));
  P.drawRect(QRectF(3, 6, 26, 20));
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(250, 190, 40));
  P.drawEllipse(QPointF(22, 12), 3, 3);
  P.setBrush(QColor(60, 150, 70));
  // The frame's 2-pixel pen on y = 26 covers 25 to 27, so a hill ending at 25 does not paint over
  // it.
  P.drawPolygon(QPolygonF({QPointF(4, 25), QPointF(13, 14), QPointF(20, 21), QPointF(28, 25)}));
}

// A loudspeaker with two waves.
void Sound(QPainter& P) {
  P.setPen(QPen(kInk, 2));
  P.setBrush(QColor(120, 160, 220));
  P.drawPolygon(QPolygonF(
      {QPointF(4, 12), QPointF(10, 12), QPointF(17, 5), QPointF(17, 27), QPointF(10, 20), QPointF(4, 20)}));
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(QColor(220, 90, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree from three o'clock, so each wave runs from 60
  // degrees below the horizontal to 60 above, bulging to the right.
  P.drawArc(QRectF(14, 10, 8, 12), -60 * 16, 120 * 16);
  P.drawArc(QRectF(14, 5, 14, 22), -60 * 16, 120 * 16);
}

// An editor timeline object: a bar on a track.
void Alias(QPainter& P) {
  P.setPen(QPen(kInk, 1.5));
  P.drawLine(QPointF(2, 10), QPointF(30, 10));
  P.drawLine(QPointF(2, 22), QPointF(30, 22));
  P.setPen(QPen(QColor(110, 40, 150), 2));
  P.setBrush(QColor(200, 160, 240));
  // With its outline the bar covers y = 11 to 21, clear of the track lines at 10 and 22.
  P.drawRoundedRect(QRectF(6, 12, 20, 8), 2, 2);
}

void Magnifier(QPainter& P, bool Plus) {
  P.setPen(QPen(kInk, 2.5));
  P.setBrush(kPaper);
  P.drawEllipse(QPointF(13, 13), 9, 9);
  P.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(20, 20), QPointF(28, 28));
  P.setPen(QPen(QColor(30, 140, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(9, 13), QPointF(17, 13));
  // The crossbar is drawn for both icons; the upright turns the minus into a plus.
  if (Plus) P.drawLine(QPointF(13, 9), QPointF(13, 17));
}

// A clipboard with a picture on it.
void Paste(QPainter& P) {
  P.setPen(QPen(QColor(120, 80, 30), 2));
  P.setBrush(QColor(215, 170, 110));
  P.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
  P.setBrush(QColor(160, 160, 170));
  // Drawn after the board, so the clip covers the board's top edge at y = 5.
  P.drawRect(QRectF(11, 2, 10, 5));
  P.setPen(QPen(kInk, 1.5));
  P.setBrush(QColor(190, 225, 250));
  P.drawRect(QRectF(9, 11, 14, 15));
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(60, 150, 70));
  P.drawPolygon(QPolygonF({QPointF(10, 25), QPointF(15, 17), QPointF(22, 25)}));
}

}  // namespace

QImage DrawExplorerIcon(TExplorerIcon Icon) {
  switch (Icon) {
    case TExplorerIcon::eiFolderOpen:
      return DrawActionIcon(6);
    case TExplorerIcon::eiDelete:
      return DrawActionIcon(5);
    case TExplorerIcon::eiUp:
      return DrawActionIcon(0);
    case TExplorerIcon::eiDown:
      return DrawActionIcon(1);
    default:
      break;
  }
  QImage image(kActionIconSize, kActionIconSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so without this the background would be garbage.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (Icon) {
    case TExplorerIcon::eiNormal:
      PlainSheet(p);
      break;
    case TExplorerIcon::eiPicture:
      Picture(p);
      break;
    case TExplorerIcon::eiSound:
      Sound(p);
      break;
    case TExplorerIcon::eiAlias:
      Alias(p);
      break;
    case TExplorerIcon::eiZoomIn:
      Magnifier(p, true);
      break;
    case TExplorerIcon::eiZoomOut:
      Magnifier(p, false);
      break;
    case TExplorerIcon::eiPaste:
      Paste(p);
      break;
    default:
      break;
  }
  return image;
}

QImage ExplorerStyleIcon(int Style) {
  switch (Style) {
    case 1:
      return DrawExplorerIcon(TExplorerIcon::eiPicture);
    case 2:
      return DrawExplorerIcon(TExplorerIcon::eiSound);
    case 3:
      return DrawExplorerIcon(TExplorerIcon::eiAlias);
    default:
      return QImage();
  }
}
