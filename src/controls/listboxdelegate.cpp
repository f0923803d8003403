#include "controls/listboxdelegate.h"

#include <QPainter>

TListBoxDelegate::TListBoxDelegate(TOwnerDrawList* AOwner, QObject* Parent)
    : QAbstractItemDelegate(Parent), FOwner(AOwner) {}

void TListBoxDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                             const QModelIndex& Index) const {
  TOwnerDrawState state;
  state.Selected = Option.state.testFlag(QStyle::State_Selected);
  state.Focused = Option.state.testFlag(QStyle::State_HasFocus);
  Painter->save();
  FOwner->DrawListItem(*Painter, Index.row(), Option.rect, state);
  Painter->restore();
}

QSize TListBoxDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
  return QSize(Option.rect.width(), FOwner->ListItemHeight());
}

void DrawTextAt(QPainter& Painter, const QRect& Rect, int X, int Y, const QString& Text) {
  Painter.save();
  Painter.setClipRect(Rect);
  const QRect area(X, Y, qMax(0, Rect.right() - X + 1), qMax(0, Rect.bottom() - Y + 1));
  Painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
  Painter.restore();
}
