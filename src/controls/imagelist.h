#pragma once

#include <QList>
#include <QPixmap>

// Pictures of one size for a list view's icons and thumbnails. A change of
// size empties the list, as every picture was made for the old size.
class TImageList {
 public:
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  QSize Size() const { return QSize(FWidth, FHeight); }
  // Sets the size; the pictures are dropped when it changes.
  void SetSize(int Width, int Height);

  int Count() const { return int(FImages.size()); }
  // Appends Image scaled to the list's size; returns its index.
  int Add(const QImage& Image);
  // Replaces picture Index (range-checked; false outside the list).
  bool Replace(int Index, const QImage& Image);
  QPixmap Image(int Index) const { return FImages.value(Index); }
  // Empties slot Index, freeing its picture; the slot stays (range-checked).
  void Release(int Index);
  void Clear() { FImages.clear(); }
  // Makes the list hold Count pictures: empty ones are appended, extra ones dropped.
  void SetCount(int Count);

 private:
  QPixmap Fit(const QImage& Image) const;

  int FWidth = 16;
  int FHeight = 16;
  QList<QPixmap> FImages;
};
