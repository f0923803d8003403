#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>

// Where items of Widths go when set left to right from Left in rows RowHeight
// high: with Wrap, an item that would pass Width starts the next row (a row's
// first item stays however wide it is); without, all share one row.
QList<QPoint> RowPlaces(const QList<int>& Widths, int Left, int Width, int RowHeight, bool Wrap);

// A tool bar's buttons in rows: each item keeps its own size, and those that
// do not fit the width go on to the next row, so a page narrower than its
// bar still shows every button. Rows are RowHeight high; the layout asks for
// the height its rows take at the width it is given.
class TWrapLayout : public QLayout {
 public:
  explicit TWrapLayout(int RowHeight, QWidget* Parent = nullptr);
  ~TWrapLayout() override;

  // A gap of Width pixels, as a tool bar's separator.
  void AddGap(int Width);

  void addItem(QLayoutItem* Item) override;
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int Index) const override { return FItems.value(Index); }
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& Rect) override;

 private:
  QList<int> Widths() const;

  QList<QLayoutItem*> FItems;
  int FRowHeight;
};
