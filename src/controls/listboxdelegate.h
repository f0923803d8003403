#pragma once

#include <QAbstractItemDelegate>

class QLineEdit;
class QListWidget;
class QPainter;

// What an owner-drawn row is: selected, the row with the keyboard focus, the
// row under the pointer (lists that track it).
struct TOwnerDrawState {
  bool Selected = false;
  bool Focused = false;
  bool Hot = false;
};

// A list box that paints its own rows of one fixed height.
class TOwnerDrawList {
 public:
  virtual ~TOwnerDrawList() = default;
  virtual void DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) = 0;
  virtual int ListItemHeight() const = 0;
};

// Hands every row's painting to its owner list box.
class TListBoxDelegate : public QAbstractItemDelegate {
  Q_OBJECT
 public:
  TListBoxDelegate(TOwnerDrawList* AOwner, QObject* Parent);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TOwnerDrawList* FOwner;
};

// Makes List an owner-drawn, single-selection list box whose rows Owner
// paints, and returns the hidden edit box that renames its rows in place: a
// child of the viewport whose events List filters.
QLineEdit* SetUpInPlaceEditList(QListWidget& List, TOwnerDrawList& Owner);

// Draws Text with its top-left corner at (X, Y), clipped to Rect.
void DrawTextAt(QPainter& Painter, const QRect& Rect, int X, int Y, const QString& Text);
