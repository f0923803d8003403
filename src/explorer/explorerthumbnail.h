#pragma once

#include <QString>

class QImage;
class TBitmapCache;

// Thumbnails of the picture view, without any list or cache.

// Covers Bitmap with 8-pixel squares from its top-left corner: $CCCCCC where
// column + row is even, $999999 where it is odd; partial squares at the right
// and bottom edges. Transparent pictures are drawn over it.
void PaintCheckerboard(QImage& Bitmap);

// Reads the picture of FileName with the installed image readers (by its
// content; every format they know) and draws it over Bitmap, fitted into
// FitRect of Bitmap's size. False, Bitmap untouched, when the file is not a
// picture they can read (a folder, a text file, a damaged or too large
// picture). Large JPEG pictures are decoded straight at thumbnail size;
// every other kind is decoded whole.
bool DrawPictureFitted(const QString& FileName, QImage& Bitmap);

// The mark file of a thumbnail cache folder: the version of the drawing
// that made the thumbnails in it.
inline constexpr char kThumbnailMarkName[] = "ThumbnailVersion.txt";
inline constexpr char kThumbnailVersion[] = "2";

// Opens Cache on Folder (OpenCacheFolder). A folder whose mark names another
// drawing (or none) is emptied first and then marked, so that thumbnails an
// older, faulty drawing kept are made again. A mark that cannot be written
// only goes to the debug output: the folder is emptied again next time.
void OpenThumbnailCache(TBitmapCache& Cache, const QString& Folder);
