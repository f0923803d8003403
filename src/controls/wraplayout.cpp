/*
 * Lays items out left to right in rows of one fixed height. RowPlaces does the arithmetic for both
 * heightForWidth and setGeometry, fed by the same Widths list, so the height asked for and the
 * rows really set agree at a given width.
 */
#include "controls/wraplayout.h"

#include <QSpacerItem>
#include <QWidget>

QList<QPoint> RowPlaces(const QList<int>& Widths, int Left, int Width, int RowHeight, bool Wrap) {
  QList<QPoint> places;
  int x = 0;
  int y = 0;
  for (const int width : Widths) {
    // Widths 40, 40, 40 in a Width of 100 with Left 0: the third would end at 120, so it goes to x
    // 0 of the next row.
    if (Wrap && x > 0 && Left + x + width > Width) {
      x = 0;
      y += RowHeight;
    }
    places.append(QPoint(Left + x, y));
    x += width;
  }
  return places;
}

TWrapLayout::TWrapLayout(int RowHeight, QWidget* Parent) : QLayout(Parent), FRowHeight(RowHeight) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
TWrapLayout::~TWrapLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TWrapLayout::AddGap(int Width) {
  addItem(new QSpacerItem(Width, FRowHeight, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void TWrapLayout::addItem(QLayoutItem* Item) { FItems.append(Item); }

QLayoutItem* TWrapLayout::takeAt(int Index) {
  if (Index < 0 || Index >= FItems.size()) return nullptr;
  return FItems.takeAt(Index);
}

QList<int> TWrapLayout::Widths() const {
  QList<int> widths;
  // A hidden widget's item counts as 0 wide but keeps its entry, so widths, places and FItems
  // share indexes.
  for (const QLayoutItem* item : FItems) widths.append(item->isEmpty() ? 0 : item->sizeHint().width());
  return widths;
}

int TWrapLayout::heightForWidth(int Width) const {
  const QList<QPoint> places = RowPlaces(Widths(), 0, Width, FRowHeight, true);
  // The last place holds the top of the last row, so one row height is added; an empty layout
  // still asks for one row.
  return (places.isEmpty() ? 0 : places.last().y()) + FRowHeight;
}

QSize TWrapLayout::sizeHint() const {
  int width = 0;
  for (const int w : Widths()) width += w;
  return QSize(width, FRowHeight);
}

QSize TWrapLayout::minimumSize() const {
  // Narrower than its widest button, a bar would cut that button.
  int widest = 0;
  for (const int w : Widths()) widest = qMax(widest, w);
  return QSize(widest, FRowHeight);
}

void TWrapLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  const QList<int> widths = Widths();
  const QList<QPoint> places = RowPlaces(widths, 0, Rect.width(), FRowHeight, true);
  for (int i = 0; i < FItems.size(); ++i)
    FItems[i]->setGeometry(QRect(Rect.topLeft() + places[i], QSize(widths[i], FRowHeight)));
}
