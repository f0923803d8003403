/*
 * Paints a part's row in layers: background, slot icons, then the caption, with the slots looked
 * up in the costume at each drawing.
 */
#include "chara/ui/listboxeditpart.h"

#include <QPainter>

#include "chara/charapsdpartslots.h"
#include "controls/listboxdelegate.h"
#include "controls/rowstripes.h"

namespace {

// Slot is the index into Images, so a negative slot or an empty list draws nothing.
void DrawSlotIcon(QPainter& Painter, const TImageList& Images, int Slot, const QRect& Square) {
  if (Slot < 0 || Slot >= Images.Count()) return;
  Painter.drawPixmap(Square, Images.Image(Slot));
}

}  // namespace

void DrawPartRow(QPainter& Painter, int Index, const QRect& Rect, bool Active, const QString& Caption,
                 const TCharaPSDItem* Config, int PartIndex, const TImageList& Eye, const TImageList& Talk,
                 const TImageList& Song) {
  const TStripeColors colors = StripeColors(Index, Active);
  Painter.fillRect(Rect, colors.Back);
  const int side = Rect.height();
  if (Config) {
    const QRect first(Rect.left(), Rect.top(), side, side);
    DrawSlotIcon(Painter, Eye, PartEyeSlot(*Config, PartIndex), first);
    DrawSlotIcon(Painter, Talk, PartTalkSlot(*Config, PartIndex), first);
    DrawSlotIcon(Painter, Song, PartSongSlot(*Config, PartIndex), first.translated(side, 0));
  }
  Painter.setPen(colors.Text);
  // The two squares are left free even without icons, so that the captions line up: in a row 24
  // pixels high the text starts 48 pixels plus the margin from the left.
  DrawTextAt(Painter, Rect, Rect.left() + 2 * side + kStripeTextDX, Rect.top() + kStripeTextDY, Caption);
}
