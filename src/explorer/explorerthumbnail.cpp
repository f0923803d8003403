#include "explorer/explorerthumbnail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "persistence/bitmapcache.h"
#include "persistence/bitmapex.h"
#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"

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
  // Only JPEG's decoder scales by itself (in its transform, exactly); the
  // scaled read of other readers is a row sampler of their own that turns a
  // PNG of one-bit palette indexes into noise. They are decoded whole and
  // drawn smaller.
  if (reader.format() == "jpeg" && size.isValid() && !target.isEmpty() &&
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

void OpenThumbnailCache(TBitmapCache& Cache, const QString& Folder) {
  Cache.OpenCacheFolder(Folder);
  if (Cache.CacheFolder().isEmpty() || !QFileInfo(Cache.CacheFolder()).isDir()) return;
  const QString mark = QDir(Cache.CacheFolder()).filePath(QLatin1String(kThumbnailMarkName));
  QFile file(mark);
  // The mark is a few bytes; anything longer is no mark of ours.
  if (file.open(QIODevice::ReadOnly) && file.read(16).trimmed() == kThumbnailVersion) return;
  file.close();
  Cache.ClearCache();
  try {
    SaveWholeFile(mark, QByteArray(kThumbnailVersion) + "\r\n");
  } catch (const Exception& e) {
    OutputDebugText(DescribeException(QStringLiteral("Explorer thumbnail cache mark"), e));
  }
}
