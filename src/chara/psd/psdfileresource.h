#pragma once

#include <QImage>

// The thumbnail resource (id 1036) as stored, with its decoded picture.
class TPsdFileResourceThumbnail {
 public:
  const QImage& Bitmap() const { return FBitmap; }

  int FImageFormat = 0;
  int FWidth = 0;
  int FHeight = 0;
  int FWidthbytes = 0;
  int FWidthHeight = 0;
  int FDataLength = 0;
  int FPixcelBit = 0;
  int FPlaneCount = 0;
  // The last thumbnail that decoded; kept when a later file has none.
  QImage FBitmap;
};

// What the reader takes from the image resources section.
class TPsdFileResource {
 public:
  TPsdFileResourceThumbnail& Thumbnail() { return FThumbnail; }
  const TPsdFileResourceThumbnail& Thumbnail() const { return FThumbnail; }
  qint64 Size() const { return FSize; }

  TPsdFileResourceThumbnail FThumbnail;
  // Length of the image resources section.
  qint64 FSize = 0;
};
