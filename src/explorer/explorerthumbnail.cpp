#include "explorer/explorerthumbnail.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "persistence/bitmapex.h"

void PaintCheckerboard(QImage& Bitmap) {
  if (Bitmap.isNull()) return;
  constexpr int kSquare = 8;
  const QColor even(0xCC, 0xCC, 0xCC), odd(0x99, 0x99, 0x99);
  QPainter painter(&Bitmap);
  for (int y = 0, row = 0; y < Bitmap.height(); y += kSquare, ++row)
    for (int x = 0, column = 0; x < Bitmap.width(); x += kSquare, ++column)
      painter.fillRect(x, y, kSquare, kSquare, (column + row) % 2 == 0 ? even : odd);
}

bool DrawPictureFitted(const QString& FileName, QImage& Bitmap) {
  if (Bitmap.isNull() || !QFileInfo(FileName).isFile()) return false;
  QImageReader reader(FileName);
  const QSize size = reader.size();
  QRect target = FitRect(size.isValid() ? size : QSize(), Bitmap.size());
  if (size.isValid() && !target.isEmpty() &&
      (size.width() > target.width() || size.height() > target.height()))
    reader.setScaledSize(target.size());
  const QImage picture = reader.read();
  if (picture.isNull()) return false;
  if (!size.isValid()) target = FitRect(picture.size(), Bitmap.size());
  if (target.isEmpty()) return true;
  QPainter painter(&Bitmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  return true;
}
