/*
 * Paints one history row from two sources: the list box gives the row and its state, the history
 * gives the style and name. Both share the row index, so rows and entries must stay in the same
 * order.
 */
#include "explorer/ui/listboxexplorerhist.h"

#include <QPainter>

#include "controls/rowstripes.h"
#include "explorer/explorerhistlist.h"

TListBoxExplorerHist::TListBoxExplorerHist(QWidget* AOwner) : TListBoxEditColor(AOwner) {}

void TListBoxExplorerHist::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  const bool active = State.Selected || State.Focused;
  const TStripeColors colors = StripeColors(Index, active);
  Painter.fillRect(Rect, colors.Back);
  // Null without a history or past its end; the row then draws no icon and shows the list item's
  // own text.
  const TExplorerHistItem* entry =
      FHists && Index >= 0 && Index < FHists->Count() ? FHists->GetHists(Index) : nullptr;

  const QRect square(Rect.left(), Rect.top(), Rect.height(), Rect.height());
  const int style = entry ? entry->Style() : 0;
  // Styles count from 1 and images from 0, so style 2 takes image 1. A missing or null image
  // leaves the square in the stripe colour.
  if (style >= 1 && FImageList.size() >= style && !FImageList[style - 1].isNull()) {
    // An active row is navy: the icon gets a white ground to stay readable.
    if (active) Painter.fillRect(square, Qt::white);
    // Keeps the smoothing hint from carrying over to later drawing with the same painter.
    Painter.save();
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(square, FImageList[style - 1]);
    Painter.restore();
  }

  // QRect::right() is the last pixel inside, hence the + 1: a square 20 wide at 0 ends at 19 and
  // the text area starts at 20.
  const QRect text(square.right() + 1, Rect.top(), Rect.width() - square.width(), Rect.height());
  Painter.setPen(colors.Text);
  DrawTextAt(Painter, text, text.left() + kStripeTextDX, text.top() + kStripeTextDY,
             entry ? entry->Name() : item(Index)->text());
}
