/*
 * Draws the small slot pictures with QPainter on a transparent square and loads them into three
 * image lists. Eye and mouth shapes turn the slot number into an opening height, while song slots
 * pick a character from a table. The fill function adds the pictures in slot order from 0 to
 * freshly cleared lists, so a picture's position follows its slot number.
 */
#include "chara/ui/partsloticons.h"

#include <QPainter>
#include <QPainterPath>

#include "chara/charapsdpartslots.h"
#include "controls/imagelist.h"

namespace {

// A new QImage holds undefined pixels, so the fill must come before any painting.
QImage BlankIcon() {
  QImage image(kPartSlotIconSize, kPartSlotIconSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// How far slot Slot is open, 0 (slot 1, closed) to 1 (slot 5, open); slot 0
// is drawn as closed too.
double Opening(int Slot) { return Slot <= 1 ? 0.0 : (Slot - 1) / 4.0; }

}  // namespace

QImage DrawEyeSlotIcon(int Slot) {
  QImage image = BlankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A quadratic curve rises only half as far as its control point, hence the factor 2 below. Slot
  // 3 gives 1 + 7 * 0.5 = 4.5, slot 5 gives 8, so the open eye spans y 4 to 20.
  const double half = 1.0 + 7.0 * Opening(Slot);
  const QPointF left(2, 12), right(22, 12);
  QPainterPath eye;
  eye.moveTo(left);
  eye.quadTo(QPointF(12, 12 - 2 * half), right);
  eye.quadTo(QPointF(12, 12 + 2 * half), left);
  painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
  painter.setBrush(Qt::white);
  painter.drawPath(eye);
  // Slots 0 and 1 have a half height of 1 and get no iris. At slot 2 it is 2.75, less than the
  // iris radius of 4.5, so the clip cuts the iris to the eye's shape.
  if (half > 2) {
    painter.setClipPath(eye);
    painter.setBrush(QColor(0x30, 0x50, 0xA0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 12), 4.5, 4.5);
  }
  return image;
}

QImage DrawTalkSlotIcon(int Slot) {
  QImage image = BlankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double half = 0.75 + 6.25 * Opening(Slot);
  painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 1.5));
  painter.setBrush(QColor(0xD0, 0x30, 0x40));
  painter.drawEllipse(QPointF(12, 12), 9.0, half);
  return image;
}

QImage DrawSongSlotIcon(int Slot) {
  static const char16_t* const kMarks[kSongSlotCount] = {u"・", u"あ", u"い", u"う", u"え", u"お", u"ん"};
  QImage image = BlankIcon();
  // Checked before the table is indexed; a slot outside it gives the blank picture.
  if (Slot < 0 || Slot >= kSongSlotCount) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x10, 0x60, 0x30), 1.5));
  painter.setBrush(QColor(0xD8, 0xF0, 0xD8));
  painter.drawEllipse(QRectF(1.5, 1.5, 21, 21));
  QFont font = painter.font();
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(QColor(0x10, 0x40, 0x20));
  painter.drawText(QRect(0, 0, kPartSlotIconSize, kPartSlotIconSize), Qt::AlignCenter,
                   QString::fromUtf16(kMarks[Slot]));
  return image;
}

void FillPartSlotImages(TImageList& Eye, TImageList& Talk, TImageList& Song) {
  for (TImageList* list : {&Eye, &Talk, &Song}) {
    list->SetSize(kPartSlotIconSize, kPartSlotIconSize);
    list->Clear();
  }
  for (int slot = 0; slot < kEyeSlotCount; ++slot) Eye.Add(DrawEyeSlotIcon(slot));
  for (int slot = 0; slot < kTalkSlotCount; ++slot) Talk.Add(DrawTalkSlotIcon(slot));
  for (int slot = 0; slot < kSongSlotCount; ++slot) Song.Add(DrawSongSlotIcon(slot));
}
