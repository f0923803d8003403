/*
 * Checks pictures on their way between files and memory: scaling and placing, writing and reading
 * by extension, transparency marks and errors for damaged data. PNG output is decoded by libpng,
 * so a mistake shared by Qt's writer and reader would still show. Most tests fill a TBitmapEx by a
 * draw, SetImage or a load and then inspect the pixels of its Image. DecodePicture, EncodePngRGBA,
 * FitRect and TImageLoader are also called directly.
 */
#include "persistence/bitmapex.h"

#include <gtest/gtest.h>
#include <png.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include "filebytes.h"
#include "persistence/colorbgr.h"
#include "persistence/imageloader.h"
#include "persistence/pnginfo.h"

// GoogleTest finds PrintTo through the namespace of its argument. Qt's types live in the global
// namespace, so these overloads must stay outside the unnamed one below.
inline void PrintTo(const QRect& Value, std::ostream* Out) {
  *Out << "(" << Value.x() << ", " << Value.y() << ") " << Value.width() << "x" << Value.height();
}
inline void PrintTo(const QSize& Value, std::ostream* Out) { *Out << Value.width() << "x" << Value.height(); }

namespace {

// A picture decoded by libpng, not by Qt: the file's own colour type and bit
// depth and its samples as RGBA bytes.
struct TLibPng {
  // The value -1 means the header was too short to read, which matches no real colour type or bit
  // depth.
  int ColorType = -1, BitDepth = -1;
  int Width = 0, Height = 0;
  std::vector<quint8> Rgba;
};

TLibPng ReadWithLibPng(const QByteArray& Bytes) {
  TLibPng result;
  // The PNG signature takes 8 bytes, the chunk length and type another 8, and width and height 8
  // more. Bit depth is therefore at offset 24 and colour type at 25. They are read directly
  // because libpng converts the samples to the format asked for.
  if (Bytes.size() > 26) {
    result.BitDepth = quint8(Bytes[24]);
    result.ColorType = quint8(Bytes[25]);
  }
  png_image image{};
  // libpng rejects the structure unless the version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, Bytes.constData(), size_t(Bytes.size()))) return result;
  image.format = PNG_FORMAT_RGBA;
  result.Width = int(image.width);
  result.Height = int(image.height);
  // The size is computed from width, height and format, so the format has to be chosen first.
  result.Rgba.resize(PNG_IMAGE_SIZE(image));
  // Clearing the samples on failure keeps a half-decoded picture from passing a comparison.
  if (!png_image_finish_read(&image, nullptr, result.Rgba.data(), 0, nullptr)) result.Rgba.clear();
  return result;
}

QImage Filled(int Width, int Height, QRgb Color) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  image.fill(Color);
  return image;
}

class Pictures : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString PathOf(const char* Name) const { return Dir.filePath(QLatin1String(Name)); }
};

TEST(FitRect, KeepsTheSourceProportionsCentred) {
  struct Case {
    QSize Source, Target;
    QRect Expected;
  };
  // 200x100 in 96x96 becomes 96x48, placed at (96-48)/2 = 24. For 3x2 in 7x7 the height 14/3 is
  // cut to 4 and the offset 3/2 to 1. A source with a zero side takes the whole target, and
  // 40000x1 shrinks to a height of 0 at the middle.
  const Case cases[] = {
      {{200, 100}, {96, 96}, {0, 24, 96, 48}}, {{100, 200}, {96, 96}, {24, 0, 48, 96}},
      {{50, 50}, {96, 96}, {0, 0, 96, 96}},    {{0, 10}, {96, 96}, {0, 0, 96, 96}},
      {{10, 0}, {96, 96}, {0, 0, 96, 96}},     {{3, 2}, {7, 7}, {0, 1, 7, 4}},
      {{40000, 1}, {96, 96}, {0, 48, 96, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitRect(c.Source, c.Target), c.Expected) << c.Source.width() << "x" << c.Source.height();
}

TEST_F(Pictures, PngSamplesAreThePixelBytesUnchanged) {
  TBitmapEx bitmap;
  bitmap.SetImage(Filled(3, 2, 0));
  // Points at column 2 of row 1, at four bytes a pixel. ARGB32 is a 32-bit number, so on a
  // little-endian machine its bytes lie in this order.
  uchar* pixel = bitmap.Image().scanLine(1) + 2 * 4;  // blue, green, red, alpha in memory
  pixel[0] = 10, pixel[1] = 20, pixel[2] = 30, pixel[3] = 128;
  uchar* clear = bitmap.Image().scanLine(0);
  clear[0] = 1, clear[1] = 2, clear[2] = 3, clear[3] = 0;  // colour kept under zero alpha
  bitmap.SaveToFile(PathOf("Temp.PNG"));

  const TLibPng png = ReadWithLibPng(FileBytes(PathOf("Temp.PNG")));
  EXPECT_EQ(png.ColorType, 6);
  EXPECT_EQ(png.BitDepth, 8);
  ASSERT_EQ(png.Width * png.Height, 6);
  ASSERT_EQ(png.Rgba.size(), 24u);
  // Pixel (2, 1) in rows of three pixels starts at byte (3+2)*4 = 20. PNG stores red first, so 10,
  // 20, 30 in memory come back as 30, 20, 10.
  const quint8* written = &png.Rgba[(1 * 3 + 2) * 4];
  EXPECT_EQ(std::vector<int>(written, written + 4), (std::vector<int>{30, 20, 10, 128}));
  // Premultiplying by alpha would have turned this colour into zeros.
  EXPECT_EQ(std::vector<int>(png.Rgba.begin(), png.Rgba.begin() + 4), (std::vector<int>{3, 2, 1, 0}));

  // An opaque picture is still written with its alpha samples.
  bitmap.SetImage(Filled(2, 2, qRgb(1, 2, 3)));
  bitmap.SaveToFile(PathOf("Opaque.png"));
  // Colour type 6 is RGB with alpha. Qt's own writer may leave the alpha out for opaque pictures.
  EXPECT_EQ(ReadWithLibPng(FileBytes(PathOf("Opaque.png"))).ColorType, 6);
}

TEST_F(Pictures, SavingAndLoadingGoByExtension) {
  TBitmapEx bitmap;
  bitmap.SetImage(Filled(4, 3, qRgb(200, 100, 50)));
  // Mixed case shows that the extension is compared without regard to case.
  for (const char* name : {"a.jpg", "a.JPEG", "a.bmp", "a.png", "a.Gif"}) bitmap.SaveToFile(PathOf(name));
  // An extension that is not known, or none, writes no file and raises no error.
  bitmap.SaveToFile(PathOf("a.tiff"));
  bitmap.SaveToFile(PathOf("noextension"));
  EXPECT_FALSE(QFileInfo::exists(PathOf("a.tiff")));
  EXPECT_FALSE(QFileInfo::exists(PathOf("noextension")));
  EXPECT_EQ(FileBytes(PathOf("a.jpg")).left(2), QByteArray("\xFF\xD8"));
  EXPECT_EQ(FileBytes(PathOf("a.bmp")).left(2), QByteArray("BM"));
  EXPECT_EQ(FileBytes(PathOf("a.Gif")).left(6), QByteArray("GIF89a"));

  for (const char* name : {"a.jpg", "a.JPEG", "a.bmp", "a.png", "a.Gif"}) {
    TBitmapEx loaded;
    loaded.LoadFromFile(PathOf(name));
    EXPECT_EQ(loaded.Image().size(), QSize(4, 3)) << name;
    // Whatever the file's own format, the loaded picture is ARGB32, so code may address four bytes
    // a pixel.
    EXPECT_EQ(loaded.Image().format(), QImage::Format_ARGB32) << name;
  }
  // PNG and GIF come back exactly; JPEG only close.
  TBitmapEx png, gif, jpeg;
  png.LoadFromFile(PathOf("a.png"));
  EXPECT_EQ(png.Image().pixel(3, 2), qRgb(200, 100, 50));
  gif.LoadFromFile(PathOf("a.Gif"));
  EXPECT_EQ(gif.Image().pixel(3, 2), qRgb(200, 100, 50));
  jpeg.LoadFromFile(PathOf("a.jpg"));
  EXPECT_NEAR(qRed(jpeg.Image().pixel(1, 1)), 200, 8);

  TBitmapEx untouched;
  // Neither file exists. Loading then leaves the bitmap as it was and does not throw, unlike the
  // damaged file in the next test.
  untouched.LoadFromFile(PathOf("a.tiff"));
  untouched.LoadFromFile(PathOf("missing.png"));
  EXPECT_TRUE(untouched.Image().isNull());
}

TEST_F(Pictures, DamagedFileRaisesNamingIt) {
  WriteFileBytes(PathOf("broken.png"), "\x89PNG\r\n\x1a\nnot really");
  TBitmapEx bitmap;
  try {
    bitmap.LoadFromFile(PathOf("broken.png"));
    FAIL() << "no error";
  } catch (const EPictureError& e) {
    // Only the beginning is compared, so further detail may follow the fixed text.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("画像「%1」を読み込めません：壊れているか、読めない形式の画像です")
            .arg(PathOf("broken.png"))))
        << e.Message().toStdString();
  }
}

TEST_F(Pictures, PngTransparencyMarksAreTaken) {
  // A palette picture whose second entry is fully transparent: one colour.
  QImage palette(2, 1, QImage::Format_Indexed8);
  // The second entry has alpha 0 and the first is opaque. One fully transparent colour gives
  // ptmBit, with that colour as the transparent one.
  palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 128, 255, 0)});
  palette.setPixel(0, 0, 0);
  palette.setPixel(1, 0, 1);
  ASSERT_TRUE(palette.save(PathOf("palette.png")));
  TBitmapEx bitmap;
  bitmap.LoadFromFile(PathOf("palette.png"));
  EXPECT_EQ(bitmap.TransparencyMode(), TBitmapEx::ptmBit);
  EXPECT_TRUE(bitmap.Transparent());
  EXPECT_EQ(bitmap.TransparentColor(), ColorToBGR(QColor(0, 128, 255)));

  TBitmapEx rgba;
  rgba.SetImage(Filled(2, 2, qRgba(1, 2, 3, 100)));
  rgba.SaveToFile(PathOf("alpha.png"));
  // The same object is loaded again, so this also shows that the earlier mark is replaced. Alpha
  // 100 is neither clear nor opaque, hence ptmPartial.
  bitmap.LoadFromFile(PathOf("alpha.png"));
  EXPECT_EQ(bitmap.TransparencyMode(), TBitmapEx::ptmPartial);

  // RGB888 has no alpha channel, so the file is written without transparency information.
  ASSERT_TRUE(Filled(2, 2, qRgb(1, 2, 3)).convertToFormat(QImage::Format_RGB888).save(PathOf("plain.png")));
  bitmap.LoadFromFile(PathOf("plain.png"));
  EXPECT_EQ(bitmap.TransparencyMode(), TBitmapEx::ptmNone);
  EXPECT_FALSE(bitmap.Transparent());

  TBitmapEx copy;
  copy.AssignTransparent(rgba);
  EXPECT_EQ(copy.TransparencyMode(), rgba.TransparencyMode());

  // Cut-off and foreign bytes say nothing.
  const QByteArray whole = FileBytes(PathOf("palette.png"));
  // Feeds in prefixes of the file, from empty upwards in steps of seven bytes. The results are
  // ignored: it is enough that a cut in the middle of a chunk does not crash or throw.
  for (qsizetype size = 0; size < whole.size(); size += 7) ReadPngTransparency(whole.left(size));
  EXPECT_EQ(ReadPngTransparency("GIF89a").Kind, TPngTransparencyKind::None);
}

// A bitmap's header gives its resolution as signed numbers; whatever it
// holds, the picture written as PNG reads back to the same PNG.
TEST(DecodePicture, BmpOfNegativeResolutionWritesAPngThatReadsBackTheSame) {
  const QByteArray file = FileBytes(QStringLiteral(PLENVIK_TEST_DATA_DIR "/picture/negative-resolution.bmp"));
  // Confirms the layout before the header is patched by fixed offsets.
  ASSERT_EQ(file.size(), 62);
  struct Case {
    qint32 AcrossPerMetre, DownPerMetre;
  };
  const Case cases[] = {{-1, -1}, {0, 0}, {-2835, 2835}, {2835, -2835}, {INT32_MIN, INT32_MIN}, {0, 3780}};
  for (const Case& c : cases) {
    QByteArray bmp = file;
    // A BMP file header is 14 bytes long, and the resolution fields lie 24 and 28 bytes into the
    // information header after it. That gives 38 and 42, stored as little-endian numbers.
    qToLittleEndian(c.AcrossPerMetre, bmp.data() + 38);
    qToLittleEndian(c.DownPerMetre, bmp.data() + 42);
    const QImage picture = DecodePicture(bmp, "bmp", QStringLiteral("negative-resolution.bmp"));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(60, 50, 40));
    // The first encoding may normalise a resolution that PNG cannot hold, as its field is
    // unsigned. After that a further round must change nothing, down to the last byte.
    const QByteArray once = EncodePngRGBA(picture);
    const QByteArray twice = EncodePngRGBA(DecodePicture(once, "png", QStringLiteral("once.png")));
    EXPECT_EQ(once, twice) << c.AcrossPerMetre << " x " << c.DownPerMetre << " pixels per metre";
  }
}

TEST(BitmapEx, StretchDrawOnlyShrinks) {
  struct Case {
    QSize Source;
    int Width, Height;
    QSize Expected;
  };
  // The smaller of the two ratios counts: 400x200 in 100x100 becomes 100x50, while 50x50 is not
  // enlarged. A limit of 0 leaves that side free, so 0 by 100 gives 200x100. For 1000x2 in 10x10
  // the height would be 0.02 and is kept at 1.
  const Case cases[] = {
      {{400, 200}, 100, 100, {100, 50}}, {{50, 50}, 100, 100, {50, 50}},   {{200, 400}, 100, 100, {50, 100}},
      {{400, 200}, 0, 0, {400, 200}},    {{400, 200}, 0, 100, {200, 100}}, {{1000, 2}, 10, 10, {10, 1}},
  };
  for (const Case& c : cases) {
    TBitmapEx bitmap;
    bitmap.StretchDraw(c.Width, c.Height, Filled(c.Source.width(), c.Source.height(), qRgba(9, 8, 7, 255)));
    EXPECT_EQ(bitmap.Image().size(), c.Expected) << c.Source.width() << "x" << c.Source.height();
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgba(9, 8, 7, 255));
  }
  // Same size: every byte copied, semi-transparent pixels included.
  TBitmapEx same;
  same.StretchDraw(10, 10, Filled(4, 4, qRgba(10, 20, 30, 77)));
  EXPECT_EQ(same.Image().pixel(3, 3), qRgba(10, 20, 30, 77));
}

TEST(BitmapEx, CenterDrawFitsOnAClearedBitmap) {
  TBitmapEx bitmap;
  // The picture becomes 96x48 and fills rows 24 to 71. The pixels checked lie just inside and just
  // outside these rows, and the outside must be zero, alpha included.
  bitmap.CenterDraw(96, 96, Filled(200, 100, qRgb(255, 255, 255)));
  EXPECT_EQ(bitmap.Image().size(), QSize(96, 96));
  EXPECT_EQ(bitmap.Image().pixel(0, 23), 0u);
  EXPECT_EQ(bitmap.Image().pixel(0, 24), qRgb(255, 255, 255));
  EXPECT_EQ(bitmap.Image().pixel(95, 71), qRgb(255, 255, 255));
  EXPECT_EQ(bitmap.Image().pixel(95, 72), 0u);
}

TEST(BitmapEx, DrawInvertMirrors) {
  QImage source(2, 2, QImage::Format_ARGB32);
  source.setPixel(0, 0, 1);
  source.setPixel(1, 0, 2);
  source.setPixel(0, 1, 3);
  source.setPixel(1, 1, 4);
  // Pixels are listed row by row. Mode 1 swaps left and right, mode 2 top and bottom, and mode 3
  // does both.
  const std::vector<QRgb> expected[] = {{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 4, 1, 2}, {4, 3, 2, 1}};
  for (int mode = 0; mode < 4; ++mode) {
    TBitmapEx bitmap;
    bitmap.DrawInvert(source, mode);
    const QImage& out = bitmap.Image();
    EXPECT_EQ((std::vector<QRgb>{out.pixel(0, 0), out.pixel(1, 0), out.pixel(0, 1), out.pixel(1, 1)}),
              expected[mode])
        << "mode " << mode;
  }
  TBitmapEx cleared;
  cleared.SetImage(Filled(2, 2, qRgb(5, 5, 5)));
  // Clearing keeps the size and sets the pixels to transparent black.
  cleared.Clear();
  EXPECT_EQ(cleared.Image().pixel(1, 1), 0u);
  EXPECT_EQ(TBitmapEx().BackgroundColor(), 0x00FFFFFF);
}

TEST_F(Pictures, LoaderDrawsTheFittedPictureOverTheTarget) {
  ASSERT_TRUE(Filled(200, 100, qRgb(255, 0, 0)).save(PathOf("wide.PNG")));
  // Blue marks what the loader leaves alone. Unlike CenterDraw, it must not clear the rows above
  // and below the fitted picture.
  QImage target = Filled(96, 96, qRgb(0, 0, 255));
  TImageLoader loader;
  ASSERT_TRUE(loader.LoadToBitmap(PathOf("wide.PNG"), target));
  EXPECT_EQ(target.pixel(48, 23), qRgb(0, 0, 255));  // background left alone
  EXPECT_EQ(target.pixel(48, 24), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(48, 71), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(48, 72), qRgb(0, 0, 255));

  // A missing PNG and an extension that is not handled return false, but a missing JPEG raises
  // EFileError. Callers have to be ready for both outcomes.
  EXPECT_FALSE(loader.LoadToBitmap(PathOf("missing.png"), target));
  EXPECT_FALSE(loader.LoadToBitmap(PathOf("wide.txt"), target));
  EXPECT_THROW(loader.LoadToBitmap(PathOf("missing.jpg"), target), EFileError);
  // The signature alone is enough to be taken for a GIF but holds no picture, so decoding raises
  // the error.
  WriteFileBytes(PathOf("broken.gif"), "GIF89a");
  EXPECT_THROW(loader.LoadToBitmap(PathOf("broken.gif"), target), EPictureError);
}

}  // namespace
