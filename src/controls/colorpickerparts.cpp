/*
 * Maps pointer positions to colours and colours back to marker positions. In the hue bar and the
 * square a mouse event goes to Track, which clamps the position, computes a colour, repaints and
 * fires OnChange; MarkerY and MarkerPos go the other way when painting. The number boxes do the
 * same from typed text through EditChange. The hue bar, the square and the boxes do not know each
 * other, so whoever holds them passes colours between them from OnChange.
 */
#include "controls/colorpickerparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/colormath.h"
#include "controls/guardedcall.h"
#include "persistence/colorbgr.h"

namespace {

int RoundEven(double Value) { return int(std::nearbyint(Value)); }

}  // namespace

// ---- hue bar

TColorPickerHueBar::TColorPickerHueBar(QWidget* AOwner) : QWidget(AOwner) {
  // paintEvent draws every row across the full width, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

void TColorPickerHueBar::SetColor(int Value) {
  // This also ends a loop: an OnChange handler that sets the same colour again gets no further
  // than here.
  if (Value == FColor) return;
  FColor = Value;
  update();
  if (OnChange) OnChange(this);
}

// Hue 0 is row 0, and 360 would be the last row: in a bar 361 pixels high, hue 120 sits on row
// 120. A grey counts as hue 0, so its marker is at the top.
int TColorPickerHueBar::MarkerY() const { return RoundEven(ColorHue(FColor) / 360 * (height() - 1)); }

void TColorPickerHueBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int h = height();
  for (int y = 0; y < h; ++y) {
    painter.setPen(ColorFromBGR(HueBarColor(double(y) * 360 / std::max(1, h - 1), 127)));
    painter.drawLine(0, y, width() - 1, y);
  }
  const int y = MarkerY();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Qt::black);
  // drawRect with a thin pen reaches one pixel beyond the rectangle's width and height; the
  // adjustment keeps the outline within rows y - 3 to y + 3.
  painter.drawRect(QRect(QPoint(0, y - 3), QPoint(width() - 1, y + 3)).adjusted(0, 0, -1, -1));
  painter.setPen(Qt::white);
  painter.drawRect(QRect(QPoint(1, y - 2), QPoint(width() - 2, y + 2)).adjusted(0, 0, -1, -1));
}

void TColorPickerHueBar::Track(int Y) {
  const int h = height();
  // A drag that leaves the bar still delivers moves, with rows outside it; they stick to the first
  // or last row. The inner max keeps the bounds of clamp in order when the height is 0.
  const int y = std::clamp(Y, 0, std::max(0, h - 1));
  SetColor(HueBarColor(double(y) * 360 / std::max(1, h - 1), 127.5));
}

void TColorPickerHueBar::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton)
    RunGuarded(QStringLiteral("HueBar"), [&] { Track(Event->position().toPoint().y()); });
}

void TColorPickerHueBar::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() & Qt::LeftButton)
    RunGuarded(QStringLiteral("HueBar"), [&] { Track(Event->position().toPoint().y()); });
}

// ---- saturation/value square

TColorPickerSVArea::TColorPickerSVArea(QWidget* AOwner) : QWidget(AOwner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void TColorPickerSVArea::SetColor(int Value) {
  if (Value == FColor) return;
  FColor = Value;
  update();
}

void TColorPickerSVArea::SetBaseColor(int Value) {
  if (Value == FBaseColor) return;
  FBaseColor = Value;
  update();
}

QPoint TColorPickerSVArea::MarkerPos() const {
  const QColor c = ColorFromBGR(FColor);
  const int max = std::max({c.red(), c.green(), c.blue()});
  const int min = std::min({c.red(), c.green(), c.blue()});
  // Black has max 0. Dividing by 1 instead gives it saturation 1, so its ring sits in the bottom
  // right corner.
  const double top = max == 0 ? 1 : max;
  // In a square of 256 by 256, the channels 255, 51, 51 have saturation 0.8 and value 1, which
  // puts the ring at x 204, y 0.
  return QPoint(RoundEven((1 - min / top) * (width() - 1)), RoundEven((1 - max / 255.0) * (height() - 1)));
}

void TColorPickerSVArea::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return;
  const double hue = ColorHue(FBaseColor);
  // The square only changes with its size and hue; markers move over it.
  if (FBitmap.size() != QSize(w, h) || FBitmapHue != RoundEven(hue * 1000)) {
    FBitmap = QImage(w, h, QImage::Format_RGB888);
    for (int r = 0; r < h; ++r) {
      const double v = 1 - double(r) / std::max(1, h - 1);
      for (int c = 0; c < w; ++c)
        FBitmap.setPixelColor(c, r, ColorFromBGR(HSVToColor(hue, double(c) / std::max(1, w - 1), v)));
    }
    // The hue is kept as a whole number of thousandths of a degree, 120.5 as 120500, so that it
    // compares exactly. The initial -1 matches no hue.
    FBitmapHue = RoundEven(hue * 1000);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, FBitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QPoint marker = MarkerPos();
  painter.setPen(Qt::black);
  painter.drawEllipse(QPointF(marker), 4, 4);
  painter.setPen(Qt::white);
  painter.drawEllipse(QPointF(marker), 3, 3);
}

void TColorPickerSVArea::Track(QPoint Pos) {
  const int w = width(), h = height();
  const int x = std::clamp(Pos.x(), 0, std::max(0, w - 1));
  const int y = std::clamp(Pos.y(), 0, std::max(0, h - 1));
  // The hue comes from FBaseColor, not from FColor: a pick on the left or bottom edge is a grey,
  // and its hue would be lost for the next move. SetColor is not used because it does not fire
  // OnChange.
  FColor =
      HSVToColor(ColorHue(FBaseColor), double(x) / std::max(1, w - 1), 1 - double(y) / std::max(1, h - 1));
  update();
  if (OnChange) OnChange(this);
}

void TColorPickerSVArea::mousePressEvent(QMouseEvent* Event) {
  RunGuarded(QStringLiteral("SVArea"), [&] { Track(Event->position().toPoint()); });
}

void TColorPickerSVArea::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() & Qt::LeftButton)
    RunGuarded(QStringLiteral("SVArea"), [&] { Track(Event->position().toPoint()); });
}

// ---- swatch and number boxes

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const QRect frame = rect().adjusted(4, 4, -4, -4);
  painter.setPen(ColorFromBGR(0x808080));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  // One pixel further in than the frame, so the fill leaves the grey outline standing.
  painter.fillRect(frame.adjusted(1, 1, -1, -1), ColorFromBGR(Color));
}

TFrameColorPickerRGBEdit::TFrameColorPickerRGBEdit(QWidget* AOwner)
    : QWidget(AOwner), FSwatch(new TColorSwatch(this)) {
  const char* captions[3] = {"R", "G", "B"};
  for (int tag = 0; tag < 3; ++tag) {
    FCaptions[tag] = new QLabel(QString::fromLatin1(captions[tag]), this);
    FCaptions[tag]->setAlignment(Qt::AlignCenter);
    FEdits[tag] = new QLineEdit(this);
    // The tag is captured by value, as the loop variable is gone by the time a box is edited.
    connect(FEdits[tag], &QLineEdit::textEdited, this,
            [this, tag] { RunGuarded(QStringLiteral("RGBEdit"), [&] { EditChange(tag); }); });
  }
  resize(265, 17);
  ShowCollor();
}

void TFrameColorPickerRGBEdit::resizeEvent(QResizeEvent*) {
  const int groups = 3 * 55;
  // Each group takes 24 + 31 = 55 pixels, so a width of 265 leaves 100 for the swatch. Below 165
  // the swatch has no width and the boxes run past the right edge.
  const int swatch = std::max(0, width() - groups);
  FSwatch->setGeometry(0, 0, swatch, height());
  for (int tag = 0; tag < 3; ++tag) {
    const int left = swatch + tag * 55;
    FCaptions[tag]->setGeometry(left, 0, 24, height());
    FEdits[tag]->setGeometry(left + 24, 0, 31, height());
  }
}

void TFrameColorPickerRGBEdit::SetColor(int Value) {
  FColor = Value;
  ShowCollor();
}

void TFrameColorPickerRGBEdit::ShowCollor() {
  // Set as text, not typed: the boxes' typing handler does not run.
  const QColor c = ColorFromBGR(FColor);
  FEdits[0]->setText(QString::number(c.red()));
  FEdits[1]->setText(QString::number(c.green()));
  FEdits[2]->setText(QString::number(c.blue()));
  FSwatch->Color = FColor;
  FSwatch->update();
}

void TFrameColorPickerRGBEdit::EditChange(int Tag) {
  bool ok = false;
  const QString text = FEdits[Tag]->text().trimmed();
  const int number = text.toInt(&ok);
  // A box that is empty or holds no whole number leaves the last colour in force, and so does a
  // number too large for an int.
  if (text.isEmpty() || !ok) return;
  QColor c = ColorFromBGR(FColor);
  const int channel = ClampChannel(number);
  if (Tag == 0)
    c.setRed(channel);
  else if (Tag == 1)
    c.setGreen(channel);
  else
    c.setBlue(channel);
  FColor = ColorToBGR(c);
  // Only the swatch is refreshed. ShowCollor would rewrite the box being typed in, so a typed 300
  // stays on show while its channel holds 255.
  FSwatch->Color = FColor;
  FSwatch->update();
  if (OnChange) OnChange(this);
}
