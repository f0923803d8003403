#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

#include "chara/psd/psdimageaviutl2.h"
#include "psdtestfiles.h"
#include "psdtreebuilder.h"

using namespace psdtest;

namespace {

constexpr QRgb Argb(int A, int R, int G, int B) { return qRgba(R, G, B, A); }

class PsdRender : public ::testing::Test {
 protected:
  template <class Image>
  void Load(Image& Target, const Document& D) {
    Target.LoadFromFile(FFiles.Put(QStringLiteral("render%1.psd").arg(FSerial++), D));
  }
  // The canvas as text rows, "." for transparent, else the red value's
  // first hex digit (enough to see which layer is where).
  static QStringList Picture(const QImage& Image) {
    QStringList rows;
    for (int y = 0; y < Image.height(); ++y) {
      QString row;
      for (int x = 0; x < Image.width(); ++x) {
        const QRgb p = Image.pixel(x, y);
        row += qAlpha(p) == 0 ? QChar(u'.') : QString::number(qRed(p) >> 4, 16).at(0);
      }
      rows << row;
    }
    return rows;
  }

  TPsdTestFiles FFiles;
  int FSerial = 0;
};

TEST_F(PsdRender, LayersAreClippedAtEveryCanvasEdge) {
  Document d;
  d.Width = 6;
  d.Height = 5;
  d.Layers = {SolidLayer("left top", -2, -1, 2, 2, 0x10, 0, 0),
              SolidLayer("right bottom", 4, 3, 9, 8, 0x20, 0, 0),
              SolidLayer("larger", -5, 1, 20, 2, 0x30, 0, 0, 255, kPackBits),
              SolidLayer("outside", 7, 0, 9, 5, 0x40, 0, 0)};
  TPsdImageBitmap image;
  Load(image, d);
  const QImage& bitmap = image.Bitmap();
  EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
  EXPECT_EQ(bitmap.size(), QSize(6, 5));
  EXPECT_EQ(Picture(bitmap), (QStringList{"11....", "333333", "......", "....22", "....22"}));
  EXPECT_TRUE(image.Rendered());
  // Straight colour, cleared to transparent black.
  EXPECT_EQ(bitmap.pixel(0, 0), Argb(255, 0x10, 0, 0));
  EXPECT_EQ(bitmap.pixel(3, 2), Argb(0, 0, 0, 0));
}

TEST_F(PsdRender, HiddenFoldersOpacityAndOpaqueLayers) {
  Document d = TreeDocument({Leaf("shown"), Group("Hidden", {Leaf("inside")}, true)});
  d.Width = 1;
  d.Height = 1;
  // Give each pixel layer its own colour; "shown" at 50 % opacity.
  for (Layer& l : d.Layers)
    if (l.SectionType < 0) l.Channels[1].Samples = Fill(1, 1, l.UnicodeName == "inside" ? 0x80 : 0xF0);
  for (Layer& l : d.Layers)
    if (l.UnicodeName == "shown") l.Opacity = 128;
  TPSDImageAviUtl2 image;
  Load(image, d);
  EXPECT_EQ(image.Bitmap().pixel(0, 0), Argb(128, 0xF0, 20, 30));
  // Layers in hidden folders are not even decoded.
  const int inside = image.Layers().IndexOfAnmText("Hidden/inside");
  EXPECT_FALSE(image.Layers()[inside]->ImageLoaded());
  EXPECT_TRUE(image.Layers()[inside]->TreeVisible());

  // Showing the folder needs Invalidate before the picture changes.
  image.Layers()[image.Layers().IndexOfAnmText("Hidden")]->SetTreeVisible(true);
  EXPECT_EQ(image.Bitmap().pixel(0, 0), Argb(128, 0xF0, 20, 30));
  image.Invalidate();
  EXPECT_FALSE(image.Rendered());
  // 50 % of 0xF0 over opaque 0x80: (240 * 128 + 128 * 127) / 255.
  EXPECT_EQ(image.Bitmap().pixel(0, 0), Argb(255, 184, 20, 30));

  // A layer without a transparency channel is opaque.
  Document background;
  background.Width = 2;
  background.Height = 1;
  Layer bg = SolidLayer("Background", 0, 0, 2, 1, 9, 8, 7);
  bg.Channels.erase(bg.Channels.begin());
  background.Layers = {bg};
  Load(image, background);
  EXPECT_EQ(image.Bitmap().pixel(1, 0), Argb(255, 9, 8, 7));
}

TEST_F(PsdRender, ModesNeedTheBitmapImage) {
  Document d;
  d.Width = 1;
  d.Height = 1;
  d.Layers = {SolidLayer("base", 0, 0, 1, 1, 200, 100, 50), SolidLayer("multiply", 0, 0, 1, 1, 128, 255, 0)};
  d.Layers[1].BlendKey = "mul ";
  TPSDImage plain;
  Load(plain, d);
  EXPECT_EQ(plain.Bitmap().pixel(0, 0), Argb(255, 128, 255, 0));
  TPsdImageBitmap modes;
  Load(modes, d);
  EXPECT_EQ(modes.Bitmap().pixel(0, 0), Argb(255, 100, 100, 0));
}

TEST_F(PsdRender, ARemovedFileRendersClearedWithoutError) {
  Document d;
  d.Layers = {SolidLayer("a", 0, 0, 4, 4, 1, 2, 3)};
  const QString path = FFiles.Put("gone.psd", d);
  TPSDImageAviUtl2 image;
  image.LoadFromFile(path);
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(image.Bitmap().size(), QSize(4, 4));
  EXPECT_EQ(image.Bitmap().pixel(1, 1), 0u);
  EXPECT_FALSE(image.Rendered());
  // Decoded layers stay: a render of a file that is back still works.
  ASSERT_EQ(FFiles.Put("gone.psd", d), path);
  image.Invalidate();
  EXPECT_EQ(image.Bitmap().pixel(1, 1), Argb(255, 1, 2, 3));
}

// The image data section of a flattened file: Planes (each Width x Height
// samples) one after the other, raw or as PackBits with every row's count
// first.
QByteArray MergedSection(const std::vector<QByteArray>& Planes, int Width, int Height, int Compression) {
  QByteArray out;
  Put16(out, Compression);
  if (Compression == kRaw) {
    for (const QByteArray& plane : Planes) out += plane;
    return out;
  }
  QByteArray counts, rows;
  for (const QByteArray& plane : Planes)
    for (int y = 0; y < Height; ++y) {
      const QByteArray row = PackBitsRow(plane.constData() + qsizetype(y) * Width, Width);
      Put16(counts, int(row.size()));
      rows += row;
    }
  return out + counts + rows;
}

TEST_F(PsdRender, AFileWithoutLayerRecordsShowsItsMergedPicture) {
  const int w = 3, h = 2;
  const QByteArray red("\x10\x20\x30\x40\x50\x60", 6), green(6, '\x07'), blue("\x01\x02\x03\x04\x05\x06", 6);
  const QByteArray selection(6, '\0');
  struct TCase {
    const char* Name;
    int Compression;
    bool Selection;  // a saved selection as a fourth channel
  };
  for (const TCase& c : {TCase{"raw", kRaw, false}, TCase{"packbits", kPackBits, false},
                         TCase{"packbits with a selection", kPackBits, true}}) {
    Document d;
    d.Width = w;
    d.Height = h;
    d.LayerSection = false;
    d.ChannelCount = c.Selection ? 4 : 3;
    std::vector<QByteArray> planes = {red, green, blue};
    if (c.Selection) planes.push_back(selection);
    d.Merged = MergedSection(planes, w, h, c.Compression);
    TPSDImageAviUtl2 image;
    Load(image, d);
    EXPECT_EQ(image.Layers().Count(), 0) << c.Name;
    const QImage& bitmap = image.Bitmap();
    EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }), QString()) << c.Name;
    ASSERT_EQ(bitmap.size(), QSize(w, h)) << c.Name;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int i = y * w + x;
        EXPECT_EQ(bitmap.pixel(x, y), Argb(255, quint8(red[i]), 7, quint8(blue[i])))
            << c.Name << " at " << x << "," << y;
      }
    EXPECT_EQ(image.RenderThumbnail(w, h), bitmap) << c.Name;
  }
  // Cut short, the picture is refused with the place it was looked for.
  Document cut;
  cut.Width = w;
  cut.Height = h;
  cut.LayerSection = false;
  cut.Merged = MergedSection({red, green, blue}, w, h, kRaw).left(10);
  TPSDImageAviUtl2 image;
  Load(image, cut);
  EXPECT_EQ(
      ErrorOf([&] { image.Bitmap(); }),
      "壊れた PSD です：統合画像：データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  EXPECT_FALSE(image.Rendered());
}

TEST_F(PsdRender, OneLayerAlone) {
  Document d;
  d.Width = 10;
  d.Height = 10;
  Layer normal = SolidLayer("normal", 3, 2, 6, 4, 50, 60, 70, 200);
  normal.Opacity = 128;
  Layer masked = SolidLayer("masked", 0, 0, 2, 2, 1, 1, 1);
  masked.Channels.push_back({-2, Fill(2, 2, 255), kRaw, {}});
  Layer six = masked;
  six.Name = "six";
  six.Channels.push_back({3, Fill(2, 2, 0), kRaw, {}});
  Layer none = SolidLayer("no channels", 0, 0, 0, 0, 0, 0, 0);
  none.Channels.clear();
  Layer flat = SolidLayer("flat", 0, 0, 3, 0, 0, 0, 0);
  Layer thin = SolidLayer("thin", 0, 0, 0, 3, 0, 0, 0);
  d.Layers = {normal, masked, six, none, flat, thin};
  TPsdImageBitmap image;
  Load(image, d);
  QImage picture;
  ASSERT_TRUE(image.Layers()[0]->ImageToBitmap(picture));
  EXPECT_EQ(picture.size(), QSize(3, 2));
  EXPECT_EQ(picture.pixel(2, 1), Argb(100, 50, 60, 70));
  EXPECT_FALSE(image.Layers()[1]->ImageToBitmap(picture));
  ASSERT_TRUE(image.Layers()[2]->ImageToBitmap(picture));
  EXPECT_EQ(picture.pixel(0, 0), Argb(255, 1, 1, 1));
  EXPECT_FALSE(image.Layers()[3]->ImageToBitmap(picture));
  EXPECT_FALSE(image.Layers()[4]->ImageToBitmap(picture));
  EXPECT_FALSE(image.Layers()[5]->ImageToBitmap(picture));
}

TEST_F(PsdRender, ALayerWithAVectorMaskAndAPixelMaskIsDrawn) {
  // Photoshop's channels for such a layer: transparency, colour, the user
  // mask (-2) in the block's first rectangle and the real user mask (-3) in
  // the real rectangle at byte 20 of the 36-byte block.
  Document d;
  d.Width = 4;
  d.Height = 3;
  Layer l = SolidLayer("masked", 0, 0, 4, 3, 0x50, 0, 0);
  l.Channels.push_back({-2, Fill(4, 3, 255), kPackBits, {}});
  l.Channels.push_back({-3, Fill(2, 1, 128), kRaw, {}});
  l.MaskData = MaskRect(0, 0, 3, 4) + QByteArray::fromHex("FF0000FF") + MaskRect(1, 1, 2, 3);
  d.Layers = {l};
  TPsdImageBitmap image;
  Load(image, d);
  EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }), QString());
  EXPECT_EQ(Picture(image.Bitmap()), (QStringList{"5555", "5555", "5555"}));
  const TPsdFileChannel* real = image.Layers()[0]->Channels()[5];
  EXPECT_EQ(real->Mode(), 65533);
  EXPECT_EQ(QRect(real->FLeft, real->FTop, real->Width(), real->Height()), QRect(1, 1, 2, 1));
  // A render reads no mask; the layer read whole decodes it by its rectangle.
  EXPECT_TRUE(real->Image().empty());
  ASSERT_TRUE(image.Layers()[0]->LoadImage());
  EXPECT_EQ(real->Image(), TChannelImage(2, 128));

  // A channel that is never drawn and does not decode is left empty; a
  // colour channel that does not decode is an error naming both.
  Document broken;
  broken.Width = broken.Height = 2;
  Layer b = SolidLayer("broken", 0, 0, 2, 2, 0x70, 0, 0);
  b.Channels.push_back({-3, {}, kRaw, QByteArray(1, '\1')});
  broken.Layers = {b};
  Load(image, broken);
  EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }), QString());
  EXPECT_EQ(Picture(image.Bitmap()), (QStringList{"77", "77"}));
  EXPECT_TRUE(image.Layers()[0]->Channels()[4]->Image().empty());
  broken.Layers[0].Channels[2].Data = QByteArray(1, '\1');
  Load(image, broken);
  EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }),
            "壊れた PSD です：レイヤー 0（「broken」）のチャンネル 2（ID "
            "1）：データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  EXPECT_FALSE(image.Rendered());
}

// Rewrites the file at Path in place (same file, not a new one), as a
// painting program saving over an open document does, and leaves it with
// its time moved on by MoveSeconds: 0 stands for a save within the same
// tick of the file clock. The bytes go out before the time is set, or their
// flush would set it again.
void RewriteInPlace(const QString& Path, const QByteArray& Bytes, int MoveSeconds = 5) {
  const QDateTime before = QFileInfo(Path).lastModified();
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.resize(Bytes.size()));
  ASSERT_EQ(file.write(Bytes), Bytes.size());
  ASSERT_TRUE(file.flush());
  ASSERT_TRUE(file.setFileTime(before.addSecs(MoveSeconds), QFileDevice::FileModificationTime));
  file.close();
  ASSERT_EQ(QFileInfo(Path).lastModified(), before.addSecs(MoveSeconds));
}

TEST_F(PsdRender, AFileChangedInPlaceGivesTheNewPictureOrAClearError) {
  Document d;
  d.Width = d.Height = 2;
  d.Layers = {SolidLayer("a", 0, 0, 2, 2, 0x10, 0, 0), SolidLayer("b", 0, 0, 1, 1, 0x20, 0, 0)};
  const QString path = FFiles.Put("changing.psd", d);
  TPSDImageAviUtl2 image;
  image.LoadFromFile(path);
  const QByteArray original = Write(d);

  // Cut short: the render says what happened and draws nothing.
  RewriteInPlace(path, original.left(original.size() - 10));
  const QString cut = ErrorOf([&] { image.Bitmap(); });
  EXPECT_TRUE(cut.startsWith("PSD ファイル「" + path +
                             "」は読み込んだ後に書き換えられ、今は読めません。ファイルを確かめてから「更新」"
                             "で読み込み直してください："))
      << cut.toStdString();
  EXPECT_FALSE(image.Rendered());

  // The same layers with new colours: the new picture.
  d.Layers = {SolidLayer("a", 0, 0, 2, 2, 0x30, 0, 0), SolidLayer("b", 0, 0, 1, 1, 0x40, 0, 0)};
  RewriteInPlace(path, Write(d));
  image.Invalidate();
  EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }), QString());
  EXPECT_EQ(Picture(image.Bitmap()), (QStringList{"43", "33"}));

  // Saved again within the same tick of the file clock: the same size and
  // time, new colours. Its head tells.
  d.Layers = {SolidLayer("a", 0, 0, 2, 2, 0x60, 0, 0), SolidLayer("b", 0, 0, 1, 1, 0x70, 0, 0)};
  RewriteInPlace(path, Write(d), 0);
  image.Invalidate();
  EXPECT_EQ(Picture(image.Bitmap()), (QStringList{"76", "66"}));

  // Other layers: the records in memory no longer describe the file.
  for (TPsdFileLayer* layer : image.Layers()) layer->FImageLoaded = false;
  d.Layers.push_back(SolidLayer("new", 0, 1, 2, 2, 0x50, 0, 0));
  RewriteInPlace(path, Write(d));
  image.Invalidate();
  EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }),
            "PSD ファイル「" + path +
                "」は読み込んだ後に書き換えられ、レイヤーが変わっています。「更新」で読み込み直してください");
  image.LoadFromFile(path);
  EXPECT_EQ(Picture(image.Bitmap()), (QStringList{"76", "55"}));
}

TEST_F(PsdRender, TruncationDuringRendersNeverCrashes) {
  // Larger than the part of a file read at load, so that pixels come from
  // the file itself while another thread cuts it and writes it back.
  Document d;
  d.Width = d.Height = 256;
  for (int i = 0; i < 12; ++i)
    d.Layers.push_back(SolidLayer(QByteArray::number(i), 0, 0, 256, 256, 0x10 * (i + 1), 0, 0, 255));
  const QByteArray bytes = Write(d);
  ASSERT_GT(bytes.size(), 2 * 1024 * 1024);
  const QString path = FFiles.Put("cut.psd", bytes);
  TPSDImageAviUtl2 image;
  image.LoadFromFile(path);

  std::atomic<bool> stop = false;
  std::thread cutter([&] {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return;
    for (int i = 0; !stop; ++i) {
      file.resize(i % 2 ? 1000 : 3000);
      file.seek(0);
      file.write(bytes);
      // Whole for a moment, so that some renders see it whole.
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 == 0 ? 40 : 0));
    }
  });
  int drawn = 0, refused = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < end) {
    for (TPsdFileLayer* layer : image.Layers()) layer->FImageLoaded = false;
    image.Invalidate();
    const QString error = ErrorOf([&] { image.Bitmap(); });
    if (error.isEmpty()) {
      ++drawn;
      EXPECT_EQ(image.Bitmap().pixel(100, 100), Argb(255, 0xC0, 0, 0));
    } else {
      ++refused;
      EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
  }
  stop = true;
  cutter.join();
  EXPECT_GT(drawn + refused, 0);
}

TEST_F(PsdRender, NothingLoadedRendersNothing) {
  TPSDImageAviUtl2 image;
  EXPECT_TRUE(image.Bitmap().isNull());
  EXPECT_FALSE(image.Rendered());
}

}  // namespace
