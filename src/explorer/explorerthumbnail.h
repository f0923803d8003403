#pragma once

#include <QString>

class QImage;

// Thumbnails of the picture view, without any list or cache.

// Covers Bitmap with 8-pixel squares from its top-left corner: $CCCCCC where
// column + row is even, $999999 where it is odd; partial squares at the right
// and bottom edges. Transparent pictures are drawn over it.
void PaintCheckerboard(QImage& Bitmap);

// Reads the picture of FileName with the installed image readers (by its
// content; every format they know) and draws it over Bitmap, fitted into
// FitRect of Bitmap's size. False, Bitmap untouched, when the file is not a
// picture they can read (a folder, a text file, a damaged or too large
// picture). Large pictures are decoded straight at thumbnail size where the
// reader can.
bool DrawPictureFitted(const QString& FileName, QImage& Bitmap);
