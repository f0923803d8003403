/*
 * Draws a list of characters, each row in its character's own background colour, with separate
 * looks for the selected row and the row under the pointer. The mouse handlers keep FHotIndex up
 * to date through SetHotIndex, and DrawItem reads it on the next paint. Keys are offered to
 * FShortcuts before the base list sees them.
 */
#include "serif/ui/listboxcharacolor.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/listboxrows.h"
#include "controls/shortcutaction.h"
#include "persistence/colorbgr.h"
#include "serif/serifcharaitem.h"
#include "serif/seriflinebreaks.h"

TListBoxCharaColor::TListBoxCharaColor(QWidget* AOwner) : TListBoxEdit(AOwner) {
  SetItemHeight(kRowHeight);
  // Without tracking, Qt sends mouse moves only while a button is held, and the highlight would
  // not follow the pointer.
  setMouseTracking(true);
}

// Null when the row carries no character; DrawItem then uses white and the item's own text.
TSerifCharaItem* TListBoxCharaColor::RowChara(int Index) const {
  return qobject_cast<TSerifCharaItem*>(RowObject(*this, Index));
}

void TListBoxCharaColor::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  const TSerifCharaItem* chara = RowChara(Index);
  const bool hot = Index == FHotIndex;
  QColor back;
  // Selection wins over the pointer, and the pointer over the character's colour.
  if (State.Selected)
    back = ColorFromBGR(0x555555);
  else if (hot)
    back = ColorFromBGR(0xEEEEEE);
  else
    back = chara ? ColorFromBGR(chara->ColorBack()) : QColor(Qt::white);
  Painter.fillRect(Rect, back);
  // The contrast is worked out from the colour just painted, so the text follows the hover colour
  // too.
  const QColor text = State.Selected ? palette().color(QPalette::Active, QPalette::HighlightedText)
                                     : ContrastColor(back, kLineListContrast);
  Painter.setPen(text);
  DrawTextAt(Painter, Rect, Rect.left() + 24, Rect.top() + 2, chara ? chara->Name() : item(Index)->text());
  if (State.Selected) {
    Painter.setPen(Qt::white);
    DrawTextAt(Painter, Rect, Rect.left() + 2, Rect.top() + 2, QStringLiteral("●"));
    // A white frame with a black one directly inside it. In a row 100 pixels wide, white covers
    // columns 0-1 and 98-99, black 2 and 97.
    Painter.setPen(QPen(Qt::white, 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(Rect.adjusted(1, 1, -1, -1));
    Painter.setPen(QPen(Qt::black, 1));
    Painter.drawRect(Rect.adjusted(2, 2, -3, -3));
  }
  if (State.Focused) {
    Painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // drawRect with a one pixel pen reaches one pixel past the width and height, hence the -1.
    Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
  }
}

void TListBoxCharaColor::keyPressEvent(QKeyEvent* Event) {
  // While a name is being edited the shortcuts are skipped.
  if (FShortcuts && !IsEditing() && FShortcuts->HandleKeyEvent(Event)) return;
  TListBoxEdit::keyPressEvent(Event);
}

void TListBoxCharaColor::mouseMoveEvent(QMouseEvent* Event) {
  const QModelIndex index = indexAt(Event->position().toPoint());
  SetHotIndex(index.isValid() ? index.row() : -1);
  TListBoxEdit::mouseMoveEvent(Event);
}

void TListBoxCharaColor::leaveEvent(QEvent* Event) {
  SetHotIndex(-1);
  TListBoxEdit::leaveEvent(Event);
}

void TListBoxCharaColor::SetHotIndex(int Index) {
  // Moves within one row cause no repaint. A real change repaints the whole viewport, which covers
  // both the old and the new row.
  if (Index == FHotIndex) return;
  FHotIndex = Index;
  viewport()->update();
}
