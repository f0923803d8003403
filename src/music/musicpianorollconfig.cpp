/*
 * Maps song time and logical coordinates to bitmap pixels, one axis at a time, with the point,
 * rectangle and polygon forms all built on the same two axis functions.
 */
#include "music/musicpianorollconfig.h"

#include "music/pianorollmath.h"

namespace {

// One axis of the mapping: the base area is scaled about its centre.
int LogicalToPixel(double Value, int View, int Base, double Scale) {
  // With View -960, Base 1920 and Scale 0.5, value 0 gives 480 + 480 = 960, so the centre stays
  // put at any scale. Clamping comes before the cast to int.
  return int(
      RoundHalfEvenClamped((Value - View) * Scale + (Base - Base * Scale) * 0.5, kPianoRollPixelLimit));
}

}  // namespace

int TMusicPianoRollConfig::LogicalToPixelX(double X) const {
  return LogicalToPixel(X, ViewLeft(), FBaseWidth, FScale);
}

int TMusicPianoRollConfig::LogicalToPixelY(double Y) const {
  return LogicalToPixel(Y, ViewTop(), FBaseHeight, FScale);
}

int TMusicPianoRollConfig::TimeToLogicalY(double Sec) const { return RoundLogical(Sec * FTimeScale); }

QPoint TMusicPianoRollConfig::LogicalPointToPixelPoint(QPoint Point) const {
  return QPoint(LogicalToPixelX(Point.x()), LogicalToPixelY(Point.y()));
}

QRect TMusicPianoRollConfig::LogicalRectToPixelRect(QPoint TopLeft, QPoint BottomRight) const {
  return QRect(LogicalPointToPixelPoint(TopLeft), LogicalPointToPixelPoint(BottomRight));
}

// The far corner is summed as double, because X + W could overflow an int.
QRect TMusicPianoRollConfig::LogicalPixcelToRect(int X, int Y, int W, int H) const {
  return QRect(QPoint(LogicalToPixelX(X), LogicalToPixelY(Y)),
               QPoint(LogicalToPixelX(double(X) + W), LogicalToPixelY(double(Y) + H)));
}

QPolygon TMusicPianoRollConfig::LogicalPolygonToPixelPolygon(const std::vector<QPoint>& Points) const {
  QPolygon polygon;
  polygon.reserve(qsizetype(Points.size()));
  for (const QPoint& point : Points) polygon.append(LogicalPointToPixelPoint(point));
  return polygon;
}
