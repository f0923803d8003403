/*
 * Holds pictures in numbered slots, scaled to the list's size as they are stored; Release and
 * SetCount can leave slots empty.
 */
#include "controls/imagelist.h"

#include <QImage>

void TImageList::SetSize(int Width, int Height) {
  // Raised to 1 before the comparison, so a repeated request for 0 by 0 does not empty the list
  // again.
  Width = qMax(1, Width);
  Height = qMax(1, Height);
  if (Width == FWidth && Height == FHeight) return;
  FWidth = Width;
  FHeight = Height;
  FImages.clear();
}

QPixmap TImageList::Fit(const QImage& Image) const {
  if (Image.size() == Size()) return QPixmap::fromImage(Image);
  // Proportions are not kept: 200 by 100 is squeezed into 16 by 16.
  return QPixmap::fromImage(Image.scaled(Size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

int TImageList::Add(const QImage& Image) {
  FImages.append(Fit(Image));
  return int(FImages.size()) - 1;
}

bool TImageList::Replace(int Index, const QImage& Image) {
  if (Index < 0 || Index >= FImages.size()) return false;
  FImages[Index] = Fit(Image);
  return true;
}

void TImageList::Release(int Index) {
  if (Index >= 0 && Index < FImages.size()) FImages[Index] = QPixmap();
}

void TImageList::SetCount(int Count) {
  Count = qMax(0, Count);
  if (FImages.size() > Count) FImages.resize(Count);
  // Empty slots cost nothing until a picture is put there.
  FImages.resize(Count);
}
