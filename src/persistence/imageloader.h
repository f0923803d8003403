#pragma once

#include <QString>

class QImage;

// Draws picture files into thumbnail bitmaps. Holds no state.
class TImageLoader {
 public:
  // Draws the picture of FileName (".png", ".jpg", ".jpeg", ".gif", ".bmp",
  // by the lower-cased extension) stretched into FitRect of DestBitmap, over
  // what DestBitmap already holds (the caller paints the background). False
  // for a missing PNG and for any other extension; EPictureError for a file
  // that does not decode, EFileError for a missing or unreadable JPEG, GIF or BMP.
  bool LoadToBitmap(const QString& FileName, QImage& DestBitmap) const;
};
