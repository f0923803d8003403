/*
 * Lets a list widget leave its row painting to an owner object. The view asks the delegate to
 * paint or measure a row, and the delegate turns Qt's style flags into the owner's state and
 * passes the call on. The setup function installs this delegate and adds the hidden edit box whose
 * events go through the list's event filter.
 */
#include "controls/listboxdelegate.h"

#include <QLineEdit>
#include <QListWidget>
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
  // QRect::right() is left plus width minus 1, hence the + 1: a Rect 100 wide from 0 with X = 4
  // leaves 96 pixels.
  const QRect area(X, Y, qMax(0, Rect.right() - X + 1), qMax(0, Rect.bottom() - Y + 1));
  Painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
  Painter.restore();
}

QLineEdit* SetUpInPlaceEditList(QListWidget& List, TOwnerDrawList& Owner) {
  List.setItemDelegate(new TListBoxDelegate(&Owner, &List));
  List.setUniformItemSizes(true);
  List.setSelectionMode(QAbstractItemView::SingleSelection);
  List.setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* edit = new QLineEdit(List.viewport());
  edit->hide();
  edit->setFrame(false);
  edit->installEventFilter(&List);
  return edit;
}
