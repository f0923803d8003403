#include "persistence/imageloader.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "persistence/bitmapex.h"
#include "persistence/textfile.h"

bool TImageLoader::LoadToBitmap(const QString& FileName, QImage& DestBitmap) const {
  const QString extension = QFileInfo(FileName).suffix().toLower();
  if (extension == QLatin1String("png")) {
    if (!QFileInfo(FileName).isFile()) return false;
  } else if (extension != QLatin1String("jpg") && extension != QLatin1String("jpeg") &&
             extension != QLatin1String("gif") && extension != QLatin1String("bmp")) {
    return false;
  }
  const QImage picture = DecodePicture(ReadWholeFile(FileName), extension.toLatin1().constData(), FileName);
  const QRect target = FitRect(picture.size(), DestBitmap.size());
  if (target.isEmpty() || DestBitmap.isNull()) return true;
  QPainter painter(&DestBitmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  return true;
}
