/*
 * Decodes a picture whose format comes from its file name and paints it, smoothly scaled, onto a
 * bitmap the caller owns.
 */
#include "persistence/imageloader.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "persistence/bitmapex.h"
#include "persistence/textfile.h"

bool TImageLoader::LoadToBitmap(const QString& FileName, QImage& DestBitmap) const {
  const QByteArray format = PictureFormatOf(FileName);
  if (format.isEmpty() || (format == "png" && !QFileInfo(FileName).isFile())) return false;
  const QImage picture = DecodePicture(ReadWholeFile(FileName), format.constData(), FileName);
  const QRect target = FitRect(picture.size(), DestBitmap.size());
  // With no area to paint the bitmap stays as it was, but the picture did decode, so this is still
  // success.
  if (target.isEmpty() || DestBitmap.isNull()) return true;
  QPainter painter(&DestBitmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  return true;
}
