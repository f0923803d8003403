// Row painting of TListViewEx and its delegate.
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

#include "controls/guardedcall.h"
#include "controls/listviewdelegate.h"
#include "controls/listviewex.h"
#include "controls/rowstripes.h"
#include "persistence/colorbgr.h"

TListViewDelegate::TListViewDelegate(TListViewEx* AOwner) : QStyledItemDelegate(AOwner), FOwner(AOwner) {}

void TListViewDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
  if (FOwner->ViewStyle() != TViewStyle::vsReport) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  TOwnerDrawState state;
  state.Selected = Option.state.testFlag(QStyle::State_Selected);
  state.Focused = Option.state.testFlag(QStyle::State_HasFocus);
  state.Hot = FOwner->HotTrack() && Option.state.testFlag(QStyle::State_MouseOver);
  // Saved and restored around the row so that its pen does not carry over to the next item.
  Painter->save();
  FOwner->DrawListItem(*Painter, Index.row(), Option.rect, state);
  Painter->restore();
}

QSize TListViewDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  if (FOwner->ViewStyle() != TViewStyle::vsReport) return QStyledItemDelegate::sizeHint(Option, Index);
  // The size is the same for every row, as uniform item sizes require. The minimum of 1 keeps a
  // row from being empty when there are no columns.
  return QSize(qMax(1, FOwner->ColumnsWidth()), FOwner->RowHeight());
}

// In icon style every item keeps the room of a picture of the list's size,
// also while its own picture is not there yet: the items are all one size
// (the list measures the first and lays out the rest alike), and a thumbnail
// list fills its pictures in only after the items are laid out.
void TListViewDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
  QStyledItemDelegate::initStyleOption(Option, Index);
  if (FOwner->ViewStyle() != TViewStyle::vsIcon || !FOwner->ImagesAttached()) return;
  // The base class sets this flag only when the model returns a picture, and without it no room
  // would be reserved for one.
  Option->features |= QStyleOptionViewItem::HasDecoration;
  Option->decorationSize = FOwner->iconSize();
}

QWidget* TListViewDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
  // commitData reads the text only from a QLineEdit, so another editor type would count as a
  // cancelled edit. The base delegate fills it with the caption from the edit role.
  return new QLineEdit(Parent);
}

void TListViewDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                             const QModelIndex& Index) const {
  if (FOwner->ViewStyle() != TViewStyle::vsReport) {
    QStyledItemDelegate::updateEditorGeometry(Editor, Option, Index);
    return;
  }
  // The item rectangle spans all columns, while only the caption in column 0 is edited.
  QRect cell = Option.rect;
  if (FOwner->ColumnCount() > 0) cell.setWidth(FOwner->ColumnWidth(0));
  Editor->setGeometry(cell);
}

// Subclasses change the painting by overriding DrawItem, which is called from here; the delegate
// always enters through this wrapper.
void TListViewEx::DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  RunGuarded(QStringLiteral("ListView draw"), [&] { DrawItem(Painter, Index, Rect, State); });
}

void TListViewEx::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  if (FRowColorStriped)
    DrawStriped(Painter, Index, Rect, State);
  else
    DrawPlain(Painter, Index, Rect, State);
}

void TListViewEx::DrawStriped(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  QColor back;
  QColor text = Qt::black;
  // Selection outranks the pointer, and both outrank the stripe. The stripe follows the row
  // number, so even rows are grey and odd ones white whatever they hold.
  if (State.Selected) {
    back = ColorFromBGR(0x800000);
    text = Qt::white;
  } else if (State.Hot) {
    back = kGradientInactiveCaption;
    text = Qt::white;
  } else {
    back = ColorFromBGR(Index % 2 == 0 ? 0xF0F0F0 : 0xFFFFFF);
  }
  Painter.fillRect(Rect, back);
  Painter.setPen(text);
  // Without columns the caption is still drawn, at the left edge of the row.
  const int columns = qMax(1, ColumnCount());
  for (int c = 0; c < columns; ++c) {
    const QString cell = c == 0 ? FItems->Caption(Index) : FItems->SubItem(Index, c - 1);
    // With columns of 100 and 50 in a row starting at 0, the text of column 2 begins at 155.
    DrawTextAt(Painter, Rect, Rect.left() + 5 + ColumnLeft(c), Rect.top() + 2, cell);
  }
}

void TListViewEx::DrawPlain(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  Painter.fillRect(Rect, palette().brush(State.Selected ? QPalette::Highlight : QPalette::Base));
  Painter.setPen(palette().color(State.Selected ? QPalette::HighlightedText : QPalette::Text));
  const int columns = qMax(1, ColumnCount());
  for (int c = 0; c < columns; ++c) {
    QRect cell(Rect.left() + ColumnLeft(c), Rect.top(), ColumnCount() > 0 ? ColumnWidth(c) : Rect.width(),
               Rect.height());
    if (c == 0) {
      const int image = FItems->ImageIndex(Index);
      // The index is checked because a row keeps it when the picture list is emptied or not yet
      // filled.
      if (FImagesAttached && image >= 0 && image < FImages.Count()) {
        // Fits the picture into the row with 2 pixels free above and below. In a row of 24, a
        // picture of 48 by 32 goes into a box of 20 by 20, becomes 20 by 13 and sits 5 pixels from
        // the top.
        const QSize size =
            FImages.Size().scaled(QSize(Rect.height() - 4, Rect.height() - 4), Qt::KeepAspectRatio);
        const QRect target(cell.left() + 2, cell.top() + (cell.height() - size.height()) / 2, size.width(),
                           size.height());
        Painter.drawPixmap(target, FImages.Image(image));
        // Since right() is the last pixel inside the picture, this leaves a gap of 2: a picture on
        // pixels 2 to 21 makes the text cell start at 24.
        cell.setLeft(target.right() + 3);
      }
    }
    DrawCellText(Painter, cell, c == 0 ? FItems->Caption(Index) : FItems->SubItem(Index, c - 1));
  }
}

void TListViewEx::DrawCellText(QPainter& Painter, const QRect& Cell, const QString& Text) const {
  const QRect area = Cell.adjusted(5, 0, 0, 0);
  // A column of 5 pixels or less has no room after the inset and shows no text.
  if (area.width() <= 0) return;
  const QString shown = Painter.fontMetrics().elidedText(Text, Qt::ElideRight, area.width());
  Painter.save();
  // Keeps glyphs from reaching into the next column; restore brings back the caller's clip.
  Painter.setClipRect(Cell);
  Painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  Painter.restore();
}
