/*
 * Checks picture thumbnails from the drawing through the cache to the icons of the view. Two tests
 * call the drawing functions directly on images; the others write pictures into the rig's folder,
 * show it and read back either the view's icons or the bitmap that a request for a row fills in. A
 * thumbnail in the cache is drawn at once, while a missing one leaves the row blank until a worker
 * has decoded it, so the helpers pump events until decoding is over and then look. The cache
 * folder outlasts a single view, which lets several tests prepare it with one object and read it
 * with another.
 */
#include "explorer/ui/explorerlistviewpicture.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "controls/shellicons.h"
#include "explorer/explorerthumbnail.h"
#include "explorerviewrig.h"
#include "persistence/bitmapex.h"
#include "picturekinds.h"

namespace {

// Upper limit, in milliseconds, for the decoding and watching the tests wait on.
constexpr int kWaitMs = 8000;

// Offers the thumbnail request to the test.
class TProbePictureView : public TExplorerListViewPicture {
 public:
  using TExplorerListViewPicture::DoGetDisplayBitmap;
  using TExplorerListViewPicture::TExplorerListViewPicture;
};

// A picture missing from the cache is decoded aside: it is asked for again
// once it is in.
QImage Thumbnail(TProbePictureView& View, int Row, QSize Size = QSize(100, 100)) {
  // The white ground makes an untouched bitmap easy to tell from a drawn one, whose checkerboard
  // is grey.
  QImage bitmap(Size, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::white);
  View.DoGetDisplayBitmap(Row, bitmap);
  // Nothing is being decoded, so the first request was answered in full: from the cache, with a
  // shell icon, or with nothing for a row that is no entry.
  if (!View.DecodingThumbnails()) return bitmap;
  EXPECT_TRUE(PumpUntil([&] { return !View.DecodingThumbnails(); }, kWaitMs));
  // The bitmap is cleared again so that the result holds what the second request draws and nothing
  // from the first.
  bitmap.fill(Qt::white);
  View.DoGetDisplayBitmap(Row, bitmap);
  return bitmap;
}

// The icon of Row as the list shows it; null while it has none.
QImage Icon(TExplorerListViewPicture& View, int Row) {
  const int slot = View.Items()->ImageIndex(Row);
  return slot < 0 ? QImage() : View.Images().Image(slot).toImage();
}

// True once every visible row has its thumbnail and an icon to show it. A view without rows counts
// as not ready, so a wait on this also covers the time before the folder is listed.
bool AllVisibleReady(TExplorerListViewPicture& View) {
  const auto [first, last] = View.VisibleRows();
  if (first < 0 || View.DecodingThumbnails()) return false;
  for (int row = first; row <= last; ++row)
    if (!View.ThumbReady(row) || Icon(View, row).isNull()) return false;
  return true;
}

// Counts the cached pictures alone; the index and the mark kept in the same folder are not PNG
// files.
int CachePictures() {
  return QDir(GetAppSubFolder(QStringLiteral("Explorer/Cache"))).entryList({"*.png"}, QDir::Files).size();
}

class ExplorerPictureView : public ::testing::Test {
 protected:
  TExplorerViewRig Rig;
};

}  // namespace

TEST(ExplorerThumbnail, CheckerboardOfEightPixelSquares) {
  QImage bitmap(20, 17, QImage::Format_ARGB32);
  // Red appears in neither shade, so a pixel left unpainted would be noticed.
  bitmap.fill(Qt::red);
  PaintCheckerboard(bitmap);
  const QRgb even = qRgb(0xCC, 0xCC, 0xCC), odd = qRgb(0x99, 0x99, 0x99);
  // The shade follows the parity of x/8 + y/8 in whole numbers: (7, 7) gives 0 and is light, (8,
  // 0) gives 1 and is dark, (8, 8) gives 2, and (19, 16) gives 2 + 2 = 4, light again.
  EXPECT_EQ(bitmap.pixel(0, 0), even);
  EXPECT_EQ(bitmap.pixel(7, 7), even);
  EXPECT_EQ(bitmap.pixel(8, 0), odd);
  EXPECT_EQ(bitmap.pixel(0, 8), odd);
  EXPECT_EQ(bitmap.pixel(8, 8), even);
  EXPECT_EQ(bitmap.pixel(19, 16), even);  // partial squares at the edges
  EXPECT_EQ(bitmap.pixel(16, 0), even);
}

// Every kind of picture file other programs write: the thumbnail is the
// picture itself, as a full-size decode drawn at that size shows it. Low
// palette and grey depths once came out of the scaled decode as noise.
TEST(ExplorerThumbnail, EveryPictureKindLooksLikeItsFullSizeDecode) {
  using namespace picturekinds;
  const QSize size(400, 300);
  auto png = [&](int ColorType, int Depth, int Colours, bool Interlaced = false) {
    // The returned function copies the size and the arguments, because it is called in the loop
    // below, when this call's parameters are long gone.
    return [=](const QString& Path) { return WritePng(Path, size, {ColorType, Depth, Interlaced}, Colours); };
  };
  const struct {
    const char* Name;
    std::function<bool(const QString&)> Write;
  } cases[] = {
      {"palette-1bit-one-colour.png", png(PNG_COLOR_TYPE_PALETTE, 1, 1)},
      {"palette-1bit.png", png(PNG_COLOR_TYPE_PALETTE, 1, 2)},
      {"palette-2bit.png", png(PNG_COLOR_TYPE_PALETTE, 2, 4)},
      {"palette-4bit.png", png(PNG_COLOR_TYPE_PALETTE, 4, 8)},
      {"palette-8bit.png", png(PNG_COLOR_TYPE_PALETTE, 8, 8)},
      {"palette-1bit-interlaced.png", png(PNG_COLOR_TYPE_PALETTE, 1, 2, true)},
      {"grey-1bit.png", png(PNG_COLOR_TYPE_GRAY, 1, 8)},
      {"grey-2bit.png", png(PNG_COLOR_TYPE_GRAY, 2, 8)},
      {"grey-8bit.png", png(PNG_COLOR_TYPE_GRAY, 8, 8)},
      {"grey-alpha.png", png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 8)},
      {"grey-16bit.png", png(PNG_COLOR_TYPE_GRAY, 16, 8)},
      {"rgb-16bit.png", png(PNG_COLOR_TYPE_RGB, 16, 8)},
      {"rgba-16bit.png", png(PNG_COLOR_TYPE_RGB_ALPHA, 16, 8)},
      {"rgb-interlaced.png", png(PNG_COLOR_TYPE_RGB, 8, 8, true)},
      {"baseline.jpg", [&](const QString& Path) { return WriteJpeg(Path, size, 8, false); }},
      {"progressive.jpg", [&](const QString& Path) { return WriteJpeg(Path, size, 8, true); }},
      {"cmyk.jpg", [&](const QString& Path) { return WriteCmykJpeg(Path, size, 8); }},
      {"blocks.gif", [&](const QString& Path) { return WriteGif(Path, size, 8); }},
      {"rgb.bmp", [&](const QString& Path) { return WriteQt(Path, Blocks(size, 8), "bmp"); }},
      {"palette.bmp",
       [&](const QString& Path) {
         return WriteQt(Path, Blocks(size, 8).convertToFormat(QImage::Format_Indexed8), "bmp");
       }},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const auto& kind : cases) {
    SCOPED_TRACE(kind.Name);
    const QString path = folder.filePath(QLatin1String(kind.Name));
    ASSERT_TRUE(kind.Write(path));
    // The reference is a plain decode at full size, without any scaling by the decoder.
    QImage whole = QImageReader(path).read();
    ASSERT_FALSE(whole.isNull());
    ASSERT_EQ(whole.size(), size);
    for (const QSize thumb : {QSize(100, 100), QSize(32, 32), QSize(256, 256)}) {
      QImage expected(thumb, QImage::Format_ARGB32_Premultiplied);
      PaintCheckerboard(expected);
      // Both images start from the same checkerboard, so pictures with transparency can be
      // compared too. The copy is taken before the painter starts and keeps the bare board.
      QImage drawn = expected;
      {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(FitRect(size, thumb), whole);
      }
      ASSERT_TRUE(DrawPictureFitted(path, drawn));
      // Scaled decoders and the painter average a little differently at the
      // blocks' edges; noise differs everywhere.
      qint64 difference = 0;
      int far = 0;
      for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) {
          const QRgb a = expected.pixel(x, y), b = drawn.pixel(x, y);
          // The distance of two pixels is the largest difference among red, green and blue, so an
          // error in one channel is not averaged away by the others.
          const int d = std::max(
              {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
          difference += d;
          if (d > 48) ++far;
        }
      // Both limits are whole-number divisions. At 100 by 100, with 10000 pixels, the summed
      // difference may reach 109999 and the far pixels 1099 before a check fails. The mean catches
      // an overall shift, the share of far pixels catches noise.
      const int pixels = thumb.width() * thumb.height();
      EXPECT_LE(difference / pixels, 10) << thumb.width() << " px";
      EXPECT_LE(far * 100 / pixels, 10) << thumb.width() << " px: pixels far from the picture";
    }
  }
}

TEST_F(ExplorerPictureView, ThumbnailsFitOverTheCheckerboardAndAreCached) {
  WritePicture(Rig.Path(QStringLiteral("wide.png")), QSize(200, 100), QColor(255, 0, 0));
  QImage clear(QSize(50, 50), QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  ASSERT_TRUE(clear.save(Rig.Path(QStringLiteral("clear.png"))));
  WriteBytes(Rig.Path(QStringLiteral("notes.txt")), "no picture");
  // A folder with a picture's extension: the name alone must not make it a picture.
  QDir().mkpath(Rig.Path(QStringLiteral("Folder.png")));
  TProbePictureView view;
  Rig.Show(view, Rig.MediaFolder());
  ASSERT_EQ(TExplorerViewRig::Captions(view), QStringList({"Folder", "clear", "notes", "wide"}));

  const QImage wide = Thumbnail(view, 3);
  // 200 by 100 fitted into 100 by 100 becomes 100 by 50, with about 25 rows of checkerboard above
  // and below. So the centre is red, (0, 0) is a light square, and (8, 99) gives 1 + 12 = 13, a
  // dark one.
  EXPECT_EQ(wide.pixel(50, 50), qRgb(255, 0, 0));
  EXPECT_EQ(wide.pixel(0, 0), qRgb(0xCC, 0xCC, 0xCC)) << "above the picture";
  EXPECT_EQ(wide.pixel(8, 99), qRgb(0x99, 0x99, 0x99)) << "below the picture";
  EXPECT_EQ(Thumbnail(view, 1).pixel(9, 1), qRgb(0x99, 0x99, 0x99)) << "through a transparent picture";
  EXPECT_NE(view.Cache().FindCacheItem(Rig.Path(QStringLiteral("wide.png")), 100, 100), nullptr);
  // A folder and a file that is no picture show their shell icon, which
  // is not cached; a row that is no entry shows nothing.
  for (int row : {0, 2}) {
    QImage icon(100, 100, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    {
      QPainter painter(&icon);
      DrawShellIcon(painter, icon.rect(), view.GetFileNames(row));
    }
    EXPECT_EQ(Thumbnail(view, row), icon) << row;
  }
  // The two icons differ, so the rows show the icon of their own entry and not one common picture.
  EXPECT_NE(Thumbnail(view, 0), Thumbnail(view, 2));
  // The four entries are rows 0 to 3, so these are the first row past the end and the one before
  // the start; the bitmap must stay white.
  for (int row : {4, -1}) {
    const QImage none = Thumbnail(view, row);
    EXPECT_EQ(none.pixel(0, 0), qRgb(255, 255, 255)) << row;
    EXPECT_EQ(none.pixel(50, 50), qRgb(255, 255, 255)) << row;
  }
  // The two entries are wide.png and clear.png; the folder, the text file and the invalid rows
  // added none.
  EXPECT_EQ(view.Cache().Count(), 2);

  // From the cache even when the picture could no longer be read.
  view.Cache()
      .FindCacheItem(Rig.Path(QStringLiteral("wide.png")), 100, 100)
      ->SetCreatedAt(QFileInfo(Rig.Path(QStringLiteral("wide.png"))).lastModified().addSecs(1));
  // Cut to 10 bytes, the file can no longer be decoded. Its old time is put back so that the
  // cached thumbnail, dated a second later, still counts as newer than the picture.
  QFile picture(Rig.Path(QStringLiteral("wide.png")));
  ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
  const QDateTime time = QFileInfo(picture).lastModified();
  picture.resize(10);
  // The time is set after the resize, which would change it again, and before the close, because
  // setFileTime needs an open file.
  picture.setFileTime(time, QFileDevice::FileModificationTime);
  picture.close();
  EXPECT_EQ(Thumbnail(view, 3).pixel(50, 50), qRgb(255, 0, 0));
}

// Thumbnails an older drawing put in the cache (noise for pictures of few
// colours) survive no restart: a cache without the current mark is emptied
// once, and a marked one is kept.
TEST_F(ExplorerPictureView, ThumbnailsOfAnOlderDrawingAreMadeAgain) {
  const QString file = Rig.Path(QStringLiteral("orange.png"));
  WritePicture(file, QSize(400, 300), QColor(255, 165, 0));
  const QString cacheFolder = GetAppSubFolder(QStringLiteral("Explorer/Cache"));
  QImage noise(100, 100, QImage::Format_ARGB32);
  // The sum is odd exactly when x + y is odd, so this is a pattern of single pixels: (0, 0) is
  // white and (1, 0) black.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      noise.setPixel(x, y, (x * 7 + y * 13) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  // Fills the cache through an object of its own and saves the index before that object goes, so
  // that the view opened next finds the entry on disk.
  auto cacheNoise = [&] {
    TBitmapCache old;
    old.OpenCacheFolder(cacheFolder);
    ASSERT_NE(old.AddCache(file, 100, 100, noise), nullptr);
    old.SavePendingIndex();
  };
  cacheNoise();
  const QString mark = QDir(cacheFolder).filePath(QLatin1String(kThumbnailMarkName));
  // Using the cache alone leaves no mark; it is there once a view has opened the folder.
  ASSERT_FALSE(QFile::exists(mark));
  {
    TProbePictureView view;
    Rig.Show(view, Rig.MediaFolder());
    // The noise is white at both points, so orange there can only be a new drawing. 400 by 300
    // fits as 100 by 75, which puts both points inside the picture.
    EXPECT_EQ(Thumbnail(view, 0).pixel(50, 50), qRgb(255, 165, 0));
    EXPECT_EQ(Thumbnail(view, 0).pixel(50, 30), qRgb(255, 165, 0));
  }
  EXPECT_TRUE(QFile::exists(mark));
  // A mark of this drawing keeps what the cache holds.
  cacheNoise();
  TProbePictureView view;
  Rig.Show(view, Rig.MediaFolder());
  const QImage kept = Thumbnail(view, 0);
  // A new drawing would have the light grey of the checkerboard at (0, 0), above the picture, so
  // white there and black beside it show that the cached noise was kept.
  EXPECT_EQ(kept.pixel(0, 0), noise.pixel(0, 0));
  EXPECT_EQ(kept.pixel(1, 0), noise.pixel(1, 0));
}

TEST_F(ExplorerPictureView, ARewrittenPictureGetsAFreshThumbnail) {
  const QString file = Rig.Path(QStringLiteral("a.png"));
  WritePicture(file, QSize(40, 40), QColor(0, 0, 255));
  TExplorerListViewPicture view;
  view.resize(400, 300);
  view.show();
  Rig.Show(view, Rig.MediaFolder());
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  EXPECT_EQ(Icon(view, 0).pixel(50, 50), qRgb(0, 0, 255));

  WritePicture(file, QSize(40, 40), QColor(0, 255, 0));
  // Being ready is not enough: until the watch reports the change, the row is ready with the old
  // blue thumbnail. The wait therefore asks for the new colour as well.
  ASSERT_TRUE(PumpUntil(
      [&] { return AllVisibleReady(view) && Icon(view, 0).pixel(50, 50) == qRgb(0, 255, 0); }, kWaitMs));
  EXPECT_EQ(view.Items()->Count(), 1);
  EXPECT_EQ(view.Cache().Count(), 1) << "the old thumbnail went";

  // A thumbnail older than its picture is a miss, with or without the watch.
  TExplorerListViewPicture unwatched;
  Rig.Show(unwatched, Rig.MediaFolder());
  // With this view's watch stopped, what makes the entry out of date for it is the comparison of
  // times.
  unwatched.Watch().Stop();
  QImage cached;
  // The thumbnail made for the first view is found through the second view's cache, which proves
  // that there was a hit to lose.
  ASSERT_TRUE(unwatched.Cache().GetCache(file, 100, 100, cached));
  // Moves the clock on, so that the rewritten picture gets a later time than its thumbnail.
  Pump(20);
  WritePicture(file, QSize(40, 40), QColor(255, 255, 0));
  // No events are processed between the rewrite and this question, so the answer cannot come from
  // a watch.
  EXPECT_FALSE(unwatched.Cache().GetCache(file, 100, 100, cached));
}

TEST_F(ExplorerPictureView, ZoomStepsStopAtTheTableEnds) {
  TExplorerListViewPicture view;
  QList<int> reported;
  view.OnZoomChange = [&](QObject* Sender, int Index) {
    EXPECT_EQ(Sender, &view);
    reported << Index;
  };
  EXPECT_EQ(view.ZoomIndex(), 2);
  EXPECT_EQ(view.ViewStyle(), TViewStyle::vsIcon);
  EXPECT_EQ(view.BitmapSize(), QSize(100, 100));
  view.SetZoomIndex(0);
  EXPECT_EQ(view.ViewStyle(), TViewStyle::vsReport);
  // Five steps lead from 0 to 5 and the sixth does nothing. Together with the call for 0 that
  // makes the six reports compared below.
  for (int i = 0; i < 6; ++i) view.ZoomIn();
  EXPECT_EQ(view.ZoomIndex(), 5);
  EXPECT_EQ(view.BitmapSize(), QSize(256, 256));
  EXPECT_EQ(view.ViewStyle(), TViewStyle::vsIcon);
  EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4, 5}));
  // An index outside the table is ignored and not moved to the nearest end: otherwise -1 would
  // have led to 0.
  view.SetZoomIndex(9);
  view.SetZoomIndex(-1);
  EXPECT_EQ(view.ZoomIndex(), 5);
  view.SetZoomIndex(4);
  EXPECT_EQ(view.BitmapSize(), QSize(192, 192));
  for (int i = 0; i < 6; ++i) view.ZoomOut();
  EXPECT_EQ(view.ZoomIndex(), 0);
  // Six reports so far, one for index 4 and four for the steps down to 0 make 11; the last two
  // steps out change nothing and report nothing.
  EXPECT_EQ(reported.size(), 11);

  // Ctrl and the wheel zoom; the wheel alone scrolls.
  auto wheel = [&](int Delta, Qt::KeyboardModifiers Modifiers) {
    // An angle delta of 120 is one notch of a common mouse wheel. The event goes to the viewport,
    // where a real one would arrive.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &event);
  };
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(view.ZoomIndex(), 1);
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(view.ZoomIndex(), 0);
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(view.ZoomIndex(), 0);
}

// Thumbnails of the cache's own pictures would be new files in the folder being shown; they would
// come in as rows, need thumbnails themselves, and so on without end.
TEST_F(ExplorerPictureView, TheCacheFolderItselfIsNeverCached) {
  const QString cache = GetAppSubFolder(QStringLiteral("Explorer/Cache"));
  WritePicture(Rig.Path(QStringLiteral("a.png")), QSize(30, 30), QColor(9, 9, 9));
  {
    // A first view puts exactly one picture into the cache and is closed before the cache folder
    // is shown.
    TExplorerListViewPicture fill;
    fill.resize(300, 300);
    fill.show();
    Rig.Show(fill, Rig.MediaFolder());
    ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(fill); }, kWaitMs));
  }
  ASSERT_EQ(CachePictures(), 1);
  TExplorerListViewPicture view;
  view.resize(300, 300);
  view.show();
  Rig.Show(view, cache);
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  EXPECT_EQ(Icon(view, 0).pixel(50, 50), qRgb(9, 9, 9));
  // The next zoom step asks for a size that was not drawn yet, another occasion on which a file
  // could be added.
  view.ZoomIn();
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  // Leaves the watch time to bring in a file written by mistake.
  Pump(2500);
  EXPECT_EQ(CachePictures(), 1);
  EXPECT_EQ(view.Items()->Count(), 3) << "the picture, the cache's index and its mark";
}

TEST_F(ExplorerPictureView, WebPPicturesHaveThumbnails) {
  // The test writes its own picture, so it needs the plug-in for writing as well as for reading.
  if (!QImageWriter::supportedImageFormats().contains("webp"))
    GTEST_SKIP() << "the WebP image plug-in is not installed (scripts/install-deps installs it)";
  const QString file = Rig.Path(QStringLiteral("photo.webp"));
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(QColor(0, 128, 255));
  QImageWriter writer(file, "webp");
  writer.setQuality(100);
  ASSERT_TRUE(writer.write(image));
  TProbePictureView view;
  Rig.Show(view, Rig.MediaFolder());
  const QColor center = Thumbnail(view, 0).pixelColor(50, 50);
  // The margin of 8 in each channel leaves room for small changes from coding and scaling.
  EXPECT_NEAR(center.red(), 0, 8);
  EXPECT_NEAR(center.green(), 128, 8);
  EXPECT_NEAR(center.blue(), 255, 8);
}

TEST_F(ExplorerPictureView, OnlyPicturesNearTheViewAreHeld) {
  // Each picture has its own red, from 0 to 39 * 6 = 234, so a colour tells which file an icon
  // came from.
  for (int i = 0; i < 40; ++i)
    WritePicture(Rig.Path(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))), QSize(8, 8),
                 QColor(i * 6, 0, 0));
  TExplorerListViewPicture view;
  view.resize(300, 300);
  view.show();
  Rig.Show(view, Rig.MediaFolder());
  view.SetZoomIndex(5);
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  const auto [first, last] = view.VisibleRows();
  EXPECT_EQ(first, 0);
  const int visible = last - first + 1;
  // The worker also prepares rows beyond the visible ones; they have to be in before the held
  // pictures are counted.
  ASSERT_TRUE(view.WaitWorker(kWaitMs));
  EXPECT_LE(view.HeldPictureCount(), 2 * visible) << "the visible rows and one screenful after them";

  view.scrollToBottom();
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  EXPECT_EQ(view.VisibleRows().second, 39);
  EXPECT_TRUE(Icon(view, 0).isNull()) << "far from the view";
  EXPECT_EQ(Icon(view, 39).pixel(128, 128), qRgb(39 * 6, 0, 0));
  ASSERT_TRUE(view.WaitWorker(kWaitMs));
  // Away from the top there may be a screenful before the visible rows as well as one after them,
  // hence three where the check at the top allowed two.
  EXPECT_LE(view.HeldPictureCount(), 3 * (view.VisibleRows().second - view.VisibleRows().first + 1));

  // A new file at the top: every row shows its own picture afterwards.
  view.scrollToTop();
  WritePicture(Rig.Path(QStringLiteral("new.png")), QSize(8, 8), QColor(0, 0, 200));
  ASSERT_TRUE(PumpUntil([&] { return view.Items()->Count() == 41; }, kWaitMs));
  ASSERT_TRUE(PumpUntil([&] { return AllVisibleReady(view); }, kWaitMs));
  // The new file takes row 0 and moves p00, whose red is 0, to row 1. Icons that stayed with their
  // row numbers would show black in row 0.
  EXPECT_EQ(Icon(view, 0).pixel(128, 128), qRgb(0, 0, 200));
  EXPECT_EQ(Icon(view, 1).pixel(128, 128), qRgb(0, 0, 0));
}

namespace {

// Decoding a large picture takes longer than a frame: a picture missing from
// the cache leaves its row blank at once and comes from a worker.
TEST_F(ExplorerPictureView, APictureMissingFromTheCacheIsDecodedAside) {
  WritePicture(Rig.Path(QStringLiteral("a.png")), QSize(40, 40), QColor(0, 0, 255));
  TProbePictureView view;
  Rig.Show(view, Rig.MediaFolder());
  const QString file = Rig.Path(QStringLiteral("a.png"));
  // A size no thumbnail was drawn at yet.
  QImage bitmap(64, 64, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::white);
  view.DoGetDisplayBitmap(0, bitmap);
  // The request returned without drawing: the bitmap still has the white it was given, and the
  // decoding is under way.
  EXPECT_EQ(bitmap.pixel(32, 32), qRgb(255, 255, 255));
  EXPECT_TRUE(view.DecodingThumbnails());
  // No events were processed since the request. The entry is there once decoding is reported as
  // over, and the next request draws from it.
  EXPECT_EQ(view.Cache().FindCacheItem(file, 64, 64), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !view.DecodingThumbnails(); }, kWaitMs));
  EXPECT_NE(view.Cache().FindCacheItem(file, 64, 64), nullptr);
  EXPECT_EQ(Thumbnail(view, 0, QSize(64, 64)).pixel(32, 32), qRgb(0, 0, 255));
}

}  // namespace
