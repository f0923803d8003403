/*
 * Checks how the thumbnail list asks its owner for pictures through a background worker, and what
 * the view holds and shows afterwards. The usual path is to fill the list, switch thumbnails on
 * with SetThumbnailSize, block in WaitWorker, and only then read the results. Requests in the
 * recording list grows with every item asked for, so a test that looks at a second pass clears it
 * first. Other tests cover naming new items, painting and layout, and destroying the list while
 * the worker is busy.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>

#include "thumbnailrig.h"
#include "widgettestutil.h"

namespace {

constexpr int kWaitMs = 5000;

// Fills a list with Count files the way the tools refill it.
void Fill(TListViewThumbnail& List, int Count) {
  // Callers may fill before or after SetThumbnailSize. With thumbnails off no worker runs after
  // the fill; with them on, closing the update is enough to get the pictures drawn.
  List.Clear();
  List.BeginThumbnailUpdate(-1);
  for (int i = 0; i < Count; ++i) List.AddThumbnailItem(QStringLiteral("/pictures/p%1.png").arg(i));
  List.EndThumbnailUpdate();
}

// The owner's painting: a solid colour per item.
void PaintSolid(QObject*, int Index, QImage& Bitmap) { Bitmap.fill(QColor(200, (Index * 40) % 256, 50)); }

}  // namespace

TEST(ListViewThumbnail, WorkerAsksForEachItemInTurnAndEnds) {
  TRecordingThumbnailList list;
  list.OnGetDisplayBitmap = &PaintSolid;
  Fill(list, 3);
  EXPECT_FALSE(list.IsWorkerRunning());  // thumbnails are still off
  list.SetThumbnailSize(TViewStyle::vsReport, 32, 32, true);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  EXPECT_EQ(list.Requests, (QList<int>{0, 1, 2}));
  EXPECT_TRUE(list.WorkerWaitedEveryTime);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.ThumbReady(i)) << i;
  // Report style asks for a picture twice the given side and scales it by the device pixel ratio,
  // so 32 becomes 64 at ratio 1.
  EXPECT_EQ(list.BitmapSize(), QSize(64, 64) * list.devicePixelRatioF());
}

TEST(ListViewThumbnail, ReloadAsksOnlyForThatItem) {
  TRecordingThumbnailList list;
  list.OnGetDisplayBitmap = &PaintSolid;
  Fill(list, 10);
  list.SetThumbnailSize(TViewStyle::vsReport, 32, 32, true);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  // Without clearing, the ten requests of the first pass would stand before the 5.
  list.Requests.clear();
  list.ReLoadThumbnail(5);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  EXPECT_EQ(list.Requests, QList<int>{5});

  list.Requests.clear();
  list.RedrawThumbnail(8);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  EXPECT_EQ(list.Requests, QList<int>{8});
  list.ReLoadThumbnail(10);  // no such item: nothing starts
  EXPECT_FALSE(list.IsWorkerRunning());
}

TEST(ListViewThumbnail, NoWorkerWithThumbnailsOffAndStrayRequestsAreAnswered) {
  TRecordingThumbnailList list;
  Fill(list, 4);
  list.SetThumbnailSize(TViewStyle::vsReport, 32, 32, false);
  list.BeginThumbnailUpdate(0);
  list.EndThumbnailUpdate();
  EXPECT_FALSE(list.IsWorkerRunning());
  // Delivers requests that may be queued; otherwise an empty Requests could merely mean that they
  // had not arrived yet.
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.Requests.isEmpty());
  list.Request(99);  // out of range: nothing drawn, nothing breaks
  EXPECT_FALSE(list.ThumbReady(99));
}

TEST(ListViewThumbnail, NewItemsAreNamedThroughTheOwner) {
  TListViewThumbnail list;
  list.AddColumn("name", 100);
  list.AddColumn("size", 50);
  QStringList asked;
  // Text comes in holding a default, which the owner may replace: the file name without folder and
  // last extension for column 0, nothing for column 1. It is logged before being changed.
  list.OnGetDisplayText = [&](QObject*, int Index, int Column, QString& Text) {
    asked << QStringLiteral("%1/%2:%3").arg(Index).arg(Column).arg(Text);
    if (Column == 1) Text = QStringLiteral("%1 KB").arg(Index);
  };
  EXPECT_EQ(list.AddThumbnailItem("/music/声.素材.wav"), 0);
  // Inserting at 0 pushes the first item down to row 1. Position 7 is refused with -1 before the
  // owner is asked, which is why only four questions are logged.
  EXPECT_EQ(list.AddThumbnailItem("/music/b.wav", 0), 0);
  EXPECT_EQ(list.AddThumbnailItem("/music/c.wav", 7), -1);
  EXPECT_EQ(asked, (QStringList{"0/0:声.素材", "0/1:", "0/0:b", "0/1:"}));
  EXPECT_EQ(list.Items()->Caption(1), "声.素材");
  EXPECT_EQ(list.Items()->SubItem(0, 0), "0 KB");
}

TEST(ListViewThumbnail, IconStyleKeepsOnePicturePerItemAcrossRestarts) {
  TRecordingThumbnailList list;
  list.OnGetDisplayBitmap = &PaintSolid;
  Fill(list, 6);
  list.SetThumbnailSize(TViewStyle::vsIcon, 48, 64, true);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  EXPECT_EQ(list.Images().Count(), 6);
  EXPECT_EQ(list.Items()->ImageIndex(3), 3);
  EXPECT_EQ(list.Images().Image(3).toImage().pixelColor(10, 10), QColor(200, 120, 50));
  // The size arguments are height first, then width: 48, 64 gives a picture 64 wide and 48 high.
  EXPECT_EQ(list.BitmapSize(), QSize(64, 48));
  // Each Refresh draws all six items again, giving 6 + 20 * 6 = 126 requests, yet the pictures
  // must be replaced in place and stay at six.
  for (int i = 0; i < 20; ++i) {
    list.Refresh();
    ASSERT_TRUE(list.WaitWorker(kWaitMs));
  }
  EXPECT_EQ(list.Images().Count(), list.Items()->Count());
  EXPECT_EQ(list.Requests.size(), 6 * 21);
  list.SetThumbnailSize(TViewStyle::vsIcon, 48, 64, false);
  EXPECT_EQ(list.Images().Count(), 0);
}

TEST(ListViewThumbnail, DestroyingWhileFillingReturnsPromptly) {
  auto list = std::make_unique<TRecordingThumbnailList>();
  list->OnGetDisplayBitmap = &PaintSolid;
  Fill(*list, 500);
  list->SetThumbnailSize(TViewStyle::vsIcon, 32, 32, true);
  // Runs the event loop long enough for the worker to get going, while 500 items keep it from
  // finishing. The assertion below makes sure that the list really is destroyed in the middle of a
  // pass.
  QTest::qWait(60);
  ASSERT_TRUE(list->IsWorkerRunning());
  QElapsedTimer clock;
  clock.start();
  list.reset();
  EXPECT_LT(clock.elapsed(), 200);
  QCoreApplication::processEvents();  // requests still queued find no list
}

TEST(ListViewThumbnail, ReportRowsAreStripedWithDarkenedThumbnails) {
  TListViewThumbnail list;
  list.OnGetDisplayBitmap = [](QObject*, int, QImage& Bitmap) { Bitmap.fill(QColor(250, 250, 250)); };
  Fill(list, 3);
  list.SetThumbnailSize(TViewStyle::vsReport, 40, 40, true);
  list.SetItemIndex(1);
  list.resize(300, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  const QImage image = list.viewport()->grab().toImage();
  const QRect row0 = list.visualRect(list.Items()->index(0));
  const QRect row1 = list.visualRect(list.Items()->index(1));
  const QRect row2 = list.visualRect(list.Items()->index(2));
  EXPECT_EQ(row0.height(), 40);
  // Sampled near the right edge, clear of the 40-pixel thumbnail and the caption, so only the
  // row's background is compared.
  EXPECT_EQ(image.pixelColor(row0.right() - 2, row0.top() + 1), Bgr(0xFFF0F0));
  EXPECT_EQ(image.pixelColor(row1.right() - 2, row1.top() + 1), Bgr(0x800000));
  EXPECT_EQ(image.pixelColor(row2.right() - 2, row2.top() + 1), Bgr(0xFFF0F0));
  // The thumbnail of the selected row as painted; the others darkened.
  EXPECT_EQ(image.pixelColor(20, row1.top() + 20), QColor(250, 250, 250));
  const QColor dark = image.pixelColor(20, row0.top() + 20);
  EXPECT_LT(dark.red(), 230);
  EXPECT_GT(dark.red(), 200);
}

// Icon style as the tools fill it: every item takes the thumbnail's room
// from the first fill on, before any picture is drawn and after, and the
// items run left to right, wrapping at the list's width.
TEST(ListViewThumbnail, IconStyleLaysItemsOutAtThumbnailSizeInWrappingRows) {
  TListViewThumbnail list;
  list.OnGetDisplayBitmap = &PaintSolid;
  list.resize(300, 400);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.SetThumbnailSize(TViewStyle::vsIcon, 48, 64, true);
  Fill(list, 7);
  // Pending layout work has to run before visualRect is read, or the rectangles could be those of
  // an earlier state.
  const auto rects = [&list] {
    QCoreApplication::processEvents();
    QList<QRect> result;
    for (int i = 0; i < list.Items()->Count(); ++i) result << list.visualRect(list.Items()->index(i));
    return result;
  };
  // The fatal assertions need a function returning void and leave only this lambda, so the later
  // check still runs. The trace tells which of the two failed.
  const auto checkLayout = [&list](const QList<QRect>& Rects, const char* When) {
    SCOPED_TRACE(When);
    ASSERT_EQ(Rects.size(), 7);
    for (int i = 0; i < 7; ++i) {
      EXPECT_GE(Rects[i].width(), 64) << "item " << i;
      EXPECT_GT(Rects[i].height(), 48) << "item " << i << " holds the thumbnail and its caption";
      EXPECT_EQ(Rects[i].size(), Rects[0].size()) << "item " << i;
    }
    // With 64-pixel items in a 300-pixel viewport this is 4, so item 4 would start the second row.
    // The bounds below guarantee that both branches of the loop are reached.
    const int perRow = list.viewport()->width() / Rects[0].width();
    ASSERT_GE(perRow, 2);
    ASSERT_LT(perRow, 7) << "the items must not fit one row";
    for (int i = 1; i < 7; ++i) {
      if (i % perRow == 0) {
        EXPECT_GT(Rects[i].top(), Rects[i - 1].bottom()) << "item " << i << " starts a new row";
        EXPECT_EQ(Rects[i].left(), Rects[0].left()) << i;
      } else {
        EXPECT_EQ(Rects[i].top(), Rects[i - 1].top()) << i;
        EXPECT_GT(Rects[i].left(), Rects[i - 1].right()) << i;
      }
      EXPECT_LE(Rects[i].right(), list.viewport()->width()) << i;
    }
  };
  checkLayout(rects(), "first fill, no picture drawn yet");
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  checkLayout(rects(), "every picture drawn");
}

// An owner that keeps only some pictures drops the others; the worker draws
// a dropped item again when it next passes it.
TEST(ListViewThumbnail, AForgottenThumbnailIsDrawnAgainByTheNextPass) {
  TRecordingThumbnailList list;
  list.OnGetDisplayBitmap = &PaintSolid;
  Fill(list, 4);
  list.SetThumbnailSize(TViewStyle::vsIcon, 32, 32, true);
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  ASSERT_FALSE(list.Images().Image(2).isNull());
  list.ForgetThumbnail(2);
  list.ForgetThumbnail(9);  // no such item: nothing
  EXPECT_FALSE(list.ThumbReady(2));
  EXPECT_EQ(list.Items()->ImageIndex(2), -1);
  EXPECT_TRUE(list.Images().Image(2).isNull()) << "the picture is freed";
  EXPECT_FALSE(list.Images().Image(1).isNull());
  list.Requests.clear();
  // Unlike Refresh, a pass started this way from item 0 skips items whose picture is ready, so
  // only the forgotten one is requested. Its picture goes back into slot 2, keeping image and item
  // numbers equal.
  list.BeginThumbnailUpdate(0);
  list.EndThumbnailUpdate();
  ASSERT_TRUE(list.WaitWorker(kWaitMs));
  EXPECT_EQ(list.Requests, QList<int>{2});
  EXPECT_EQ(list.Items()->ImageIndex(2), 2);
}
