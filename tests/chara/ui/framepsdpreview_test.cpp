#include "chara/ui/framepsdpreview.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "chara/charatest.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/formpsdpreview.h"
#include "support/testdatafolder.h"

namespace {

// A preview that counts its renders and when they happened.
class TCountingPreview : public TFramePSDPreview {
 public:
  using TFramePSDPreview::TFramePSDPreview;
  int Renders = 0;
  qint64 LastRenderMs = -1;
  QElapsedTimer Clock;

 protected:
  void DoRender() override {
    ++Renders;
    LastRenderMs = Clock.elapsed();
    TFramePSDPreview::DoRender();
  }
};

void Settle(int Ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The red and blue picture in a preview that counts its renders, not yet shown.
class FramePSDPreview : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TPSDImageAviUtl2 Image;
  int RectChanges = 0;
  TCountingPreview Preview;

  void SetUp() override {
    Image.LoadFromFile(WritePsd(Dir, "h.psd", RedBlueDocument()));
    Preview.SetPsdImage(&Image);
    Preview.Clock.start();
  }
  // Shows the preview with a 200 x 200 picture area.
  void Show() {
    Preview.resize(216, 216);
    Preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Preview));
  }
};

}  // namespace

TEST_F(FramePSDPreview, ABurstOfRequestsRendersOnceAfterTheLast) {
  Preview.Clock.start();
  qint64 last = 0;
  for (int i = 0; i < 10; ++i) {
    Preview.ViewImage();
    last = Preview.Clock.elapsed();
  }
  EXPECT_EQ(Preview.Renders, 0);
  Settle(150);
  EXPECT_EQ(Preview.Renders, 1);
  EXPECT_GE(Preview.LastRenderMs - last, TFramePSDPreview::kDelayMs - 1);
  EXPECT_TRUE(Image.Rendered());
}

TEST_F(FramePSDPreview, ZoomStopsAtOneAndEightAndKeepsOrJumpsTheScrollPosition) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Preview.ShowImage();
  const QSize client = Preview.ScrollBox()->viewport()->size();

  Preview.WheelZoom(-120);  // out from 1x: nothing
  EXPECT_EQ(Preview.ScaleIndex(), 0);
  Preview.WheelZoom(120);  // 1.5x
  EXPECT_EQ(Preview.ImagePsd()->size(),
            QSize(int(std::nearbyint(client.width() * 1.5)), int(std::nearbyint(client.height() * 1.5))));
  Preview.WheelZoom(120);  // 2x
  ASSERT_EQ(Preview.Scale(), 2);
  QScrollBar* h = Preview.ScrollBox()->horizontalScrollBar();
  QScrollBar* v = Preview.ScrollBox()->verticalScrollBar();
  h->setValue(31);
  v->setValue(40);
  Preview.WheelZoom(120);  // 4x: positions doubled
  EXPECT_EQ(Preview.Scale(), 4);
  EXPECT_EQ(Preview.ImagePsd()->size(), client * 4);
  EXPECT_EQ(h->value(), 62);
  EXPECT_EQ(v->value(), 80);
  Preview.WheelZoom(120);
  Preview.WheelZoom(120);  // beyond 8x: nothing
  EXPECT_EQ(Preview.Scale(), 8);
  EXPECT_EQ(Preview.ImagePsd()->size(), client * 8);

  Preview.WheelZoom(-1);  // out to 4x: a quarter of the Image
  EXPECT_EQ(Preview.Scale(), 4);
  EXPECT_EQ(h->value(), client.width() * 4 / 4);
  EXPECT_EQ(v->value(), client.height() * 4 / 4);
}

TEST_F(FramePSDPreview, PicturesAreFittedCentredAndMirroredByTheFlipMode) {
  ASSERT_NO_FATAL_FAILURE(Show());  // a 200 x 200 picture area
  struct TCase {
    int Flip;
    QColor Left, Right;
  } cases[] = {
      {0, Qt::red, Qt::blue}, {1, Qt::blue, Qt::red}, {2, Qt::red, Qt::blue}, {3, Qt::blue, Qt::red}};
  for (const TCase& c : cases) {
    Image.SetFlipMode(c.Flip);
    Preview.ShowImage();
    const QImage shot = Preview.ImagePsd()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(200, 200));
    // 200 x 100 fills the width, 50 pixels of checkerboard above and below.
    EXPECT_EQ(shot.pixelColor(20, 100), c.Left) << c.Flip;
    EXPECT_EQ(shot.pixelColor(180, 100), c.Right) << c.Flip;
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(0xDC, 0xDC, 0xDC)) << c.Flip;
    EXPECT_EQ(shot.pixelColor(20, 4), QColor(Qt::white)) << c.Flip;
    EXPECT_EQ(shot.pixelColor(4, 20), QColor(Qt::white)) << c.Flip;
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0xDC, 0xDC, 0xDC)) << c.Flip;
  }
}

TEST_F(FramePSDPreview, DraggingPansByTheDistanceFromThePressPoint) {
  // The count lives in the fixture: the preview outlives this body.
  Preview.OnRectChange = [this](QObject*) { ++RectChanges; };
  ASSERT_NO_FATAL_FAILURE(Show());
  Preview.WheelZoom(120);
  Preview.WheelZoom(120);
  QScrollBar* h = Preview.ScrollBox()->horizontalScrollBar();
  QScrollBar* v = Preview.ScrollBox()->verticalScrollBar();
  h->setValue(50);
  v->setValue(50);
  RectChanges = 0;
  QWidget* area = Preview.ImagePsd();
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(area, QPoint(90, 80));
  EXPECT_EQ(h->value(), 60);
  EXPECT_EQ(v->value(), 70);
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(90, 80));
  QTest::mouseMove(area, QPoint(10, 10));
  EXPECT_EQ(h->value(), 60);
  EXPECT_GE(RectChanges, 1);
}

TEST(FormPSDPreview, EveryShowingOpensWhereTheLastOneWasLeft) {
  TTestDataFolder data;
  QPointer<TFormPSDPreview> costume = new TFormPSDPreview;
  EXPECT_EQ(costume->windowTitle(), QStringLiteral("プレビュー"));
  // Hidden when its page leaves the edit view, and shown again where the
  // user had moved it.
  costume->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(costume.data()));
  costume->move(123, 77);
  Settle(20);
  const QPoint place = costume->pos();
  costume->hide();
  EXPECT_TRUE(QFileInfo::exists(GetAppSubFolder("Dress") + "PreviewWindow.ini"));
  costume->show();
  Settle(20);
  EXPECT_EQ(costume->pos(), place);
  // The other page's preview opens there too, and so does one after a close.
  QPointer<TFormPSDPreview> expression = new TFormPSDPreview;
  expression->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(expression.data()));
  EXPECT_EQ(expression->pos(), place);
  expression->hide();
  costume->move(200, 90);
  Settle(20);
  costume->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(costume.isNull());
  expression->show();
  Settle(20);
  EXPECT_EQ(expression->pos(), QPoint(200, 90));
  // The page destroys only a window that is still there.
  delete expression.data();
  EXPECT_TRUE(expression.isNull());
}

// With no place kept yet, the preview must not cover the window it belongs
// to: it opens beside it.
TEST(FormPSDPreview, TheFirstShowingIsBesideItsOwnersWindow) {
  TTestDataFolder data;
  QWidget owner;
  owner.setGeometry(0, 60, 448, 478);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  auto* preview = new TFormPSDPreview(&owner);
  preview->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
  EXPECT_FALSE(preview->frameGeometry().intersects(owner.frameGeometry()));
  EXPECT_EQ(preview->frameGeometry().topLeft(),
            QPoint(owner.frameGeometry().right() + 1, owner.frameGeometry().top()));
  EXPECT_EQ(preview->size(), QSize(TFormPSDPreview::kClientWidth, TFormPSDPreview::kClientHeight));
}
