/*
 * Encodes small generated pictures as GIF and checks what a decoder gets back. Picture builds the
 * source, EncodeGif turns it into bytes, ReadWithGiflib decodes those without Qt, and LargestError
 * compares the two pictures. The remaining tests call ReducePalette directly, save and load
 * through TBitmapEx, and check the messages for pictures that are refused.
 */
#include "persistence/gifwriter.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "persistence/bitmapex.h"

namespace {

// A GIF decoded by giflib, not by Qt: the first frame as 32-bit pixels with
// see-through pixels transparent black, and what the file declares.
struct TGifRead {
  QImage Pixels;
  int Frames = 0;
  int TableSize = 0;
  int TransparentIndex = -1;
};

// Read position in bytes that belong to the caller, which must keep them alive until decoding
// ends.
struct TGifSource {
  const QByteArray* Bytes;
  qsizetype At;
};

// Read callback for giflib. The length is cut to what is left, so a truncated file gives a short
// count instead of a read past the array.
int ReadFromArray(GifFileType* Gif, GifByteType* Out, int Length) {
  auto* source = static_cast<TGifSource*>(Gif->UserData);
  const int count = int(std::min<qsizetype>(Length, source->Bytes->size() - source->At));
  std::copy_n(source->Bytes->constData() + source->At, count, reinterpret_cast<char*>(Out));
  source->At += count;
  return count;
}

TGifRead ReadWithGiflib(const QByteArray& Bytes) {
  TGifRead result;
  TGifSource source{&Bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromArray, &error);
  // Bytes that do not open as a GIF give the default result, with no frames and a null picture,
  // which the size check in the test then catches.
  if (!gif) return result;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    result.Frames = gif->ImageCount;
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    // Must be set before the next call, which leaves the block untouched when the frame has no
    // graphics control extension. The zero from the initialiser would otherwise mark index 0 as
    // transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    result.TransparentIndex = control.TransparentColor;
    result.TableSize = map ? map->ColorCount : 0;
    const int w = frame.ImageDesc.Width, h = frame.ImageDesc.Height;
    result.Pixels = QImage(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int index = frame.RasterBits[y * w + x];
        // An index beyond the table, or a missing table, gives black instead of an out-of-range
        // read.
        const GifColorType c = map && index < map->ColorCount ? map->Colors[index] : GifColorType{};
        result.Pixels.setPixel(
            x, y, index == control.TransparentColor ? qRgba(0, 0, 0, 0) : qRgb(c.Red, c.Green, c.Blue));
      }
  }
  // Closing frees the frames and colour tables, so everything needed has to be copied out before
  // this.
  DGifCloseFile(gif, &error);
  return result;
}

QImage Picture(int Width, int Height, const std::function<QRgb(int X, int Y)>& Pixel) {
  // This format is not premultiplied, so a pixel with alpha 0 still keeps the colour it was given.
  QImage image(Width, Height, QImage::Format_ARGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) image.setPixel(x, y, Pixel(x, y));
  return image;
}

bool SeeThrough(QRgb Pixel) { return qAlpha(Pixel) < kPaletteAlphaThreshold; }

// Largest difference of one channel between the opaque pixels of two
// pictures; -1 when one is see-through where the other is not.
int LargestError(const QImage& Expected, const QImage& Actual) {
  if (Expected.size() != Actual.size()) return -1;
  int largest = 0;
  for (int y = 0; y < Expected.height(); ++y)
    for (int x = 0; x < Expected.width(); ++x) {
      const QRgb e = Expected.pixel(x, y), a = Actual.pixel(x, y);
      // The source is judged by the threshold, but the decoded pixel must have alpha exactly 0,
      // since GIF has no partial transparency.
      if (SeeThrough(e) != (qAlpha(a) == 0)) return -1;
      // The colour under a see-through pixel is not kept by the file, so it is not compared.
      if (SeeThrough(e)) continue;
      largest = std::max({largest, std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                          std::abs(qBlue(e) - qBlue(a))});
    }
  return largest;
}

struct TGifCase {
  const char* Name;
  QImage Image;
  int LargestError;  // per channel, on opaque pixels
};

}  // namespace

TEST(GifWriter, PicturesRoundTripThroughGiflib) {
  const TGifCase cases[] = {
      // Alpha below 128 is see-through, 128 and above keeps its colour.
      {"three colours, see-through and half-transparent pixels",
       Picture(7, 5,
               [](int X, int Y) {
                 // In the top row, x 0 to 2 have alpha 0 and x 3 has 127, all see-through; x 4 to
                 // 6 have 128 and must come back opaque.
                 if (Y == 0) return X < 3 ? qRgba(9, 9, 9, 0) : qRgba(200, 10, 10, X == 3 ? 127 : 128);
                 return (X + Y) % 2 ? qRgb(10, 200, 30) : qRgb(1, 2, 3);
               }),
       0},
      {"255 colours and a see-through pixel",
       Picture(16, 16,
               [](int X, int Y) { return X + Y == 0 ? qRgba(0, 0, 0, 0) : qRgb(X * 16, Y * 16, X ^ Y); }),
       0},
      {"256 opaque colours", Picture(16, 16, [](int X, int Y) { return qRgb(X, Y * 7, 255 - X * Y); }), 0},
      // 4,096 colours: a median cut, each entry near its pixels.
      {"a gradient with a see-through corner",
       Picture(64, 64,
               [](int X, int Y) { return X < 8 && Y < 8 ? qRgba(0, 0, 0, 0) : qRgb(X * 4, Y * 4, 128); }),
       12},
  };
  for (const TGifCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TGifRead read = ReadWithGiflib(EncodeGif(c.Image, QStringLiteral("a.gif")));
    EXPECT_EQ(read.Frames, 1);
    ASSERT_EQ(read.Pixels.size(), c.Image.size());
    // The second case fills the table exactly: 16 x 16 distinct pixels make 255 colours plus the
    // see-through entry, so nothing needs merging and no error is allowed.
    EXPECT_LE(read.TableSize, 256);
    // Each case with see-through pixels has one at the top left corner, so this pixel tells
    // whether a transparent index is expected.
    const bool seeThrough = SeeThrough(c.Image.pixel(0, 0));
    EXPECT_EQ(read.TransparentIndex >= 0, seeThrough);
    const int error = LargestError(c.Image, read.Pixels);
    // Checked separately because -1 would pass the upper limit below.
    EXPECT_GE(error, 0) << "see-through pixels moved";
    EXPECT_LE(error, c.LargestError);
  }
}

TEST(GifWriter, ALoneColourFarFromTheRestKeepsAnEntry) {
  // A blue dot in a photograph of reds and greens: cutting by pixel counts
  // alone would give it no entry of its own.
  QImage image = Picture(128, 128, [](int X, int Y) { return qRgb(X * 2, Y * 2, 40); });
  image.setPixel(5, 5, qRgb(0, 0, 255));
  const TPalettePicture reduced = ReducePalette(image);
  EXPECT_EQ(reduced.Palette.size(), 256);
  // With no see-through pixel, no entry is set aside and all 256 can hold colours.
  EXPECT_EQ(reduced.TransparentIndex, -1);
  // Indexes are stored row by row, so pixel (5, 5) is at 5 * 128 + 5 = 645. The cast keeps an
  // index above 127 from being taken as negative.
  EXPECT_EQ(reduced.Palette[quint8(reduced.Indexes[5 * 128 + 5])], qRgb(0, 0, 255));
}

TEST(GifWriter, BitmapSavesAsGifAndReadsBackWithQt) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Temp.GIF"));
  TBitmapEx bitmap;
  bitmap.SetImage(
      Picture(5, 4, [](int X, int Y) { return X == Y ? qRgba(50, 60, 70, 0) : qRgb(X * 50, Y, 7); }));
  bitmap.SaveToFile(path);
  TBitmapEx loaded;
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.Image().size(), QSize(5, 4));
  // The 20 pixels hold 4 see-through ones and 16 distinct colours, which fit the table, so the
  // round trip must be exact.
  EXPECT_EQ(LargestError(bitmap.Image(), loaded.Image()), 0);
}

TEST(GifWriter, PicturesTheFormatCannotHoldAreRefusedByName) {
  const struct {
    QImage Image;
    const char* Message;
  } cases[] = {
      {QImage(), "「big.gif」を書き込めません：画像が空です"},
      {QImage(65536, 1, QImage::Format_ARGB32),
       "「big.gif」を書き込めません：GIF 画像は一辺 65535 画素までです"},
  };
  // A width of 65536 is one more than the 16-bit size fields of a GIF can hold. The expected
  // messages contain the name passed to EncodeGif.
  for (const auto& c : cases) {
    try {
      EncodeGif(c.Image, QStringLiteral("big.gif"));
      // Reached only when EncodeGif returns without throwing.
      ADD_FAILURE() << c.Message;
    } catch (const EPictureError& e) {
      EXPECT_EQ(e.Message().toStdString(), c.Message);
    }
  }
}
