/*
 * Drives the cut-out editor of a thumbnail list with synthetic mouse and wheel events and reads
 * the result back from the items. A list subclass keeps one cut-out item beside each row and draws
 * them from a single 200 x 100 picture. A double click on a row's picture opens the editor frame
 * over it, and gestures there write scale and offset straight into that row's item. A click, a
 * scroll or a change of the items ends the edit, and the Edits counter tells a taken edit from one
 * dropped silently. Items are found by row index, so rows and items must change together.
 */
#include "chara/ui/listviewthumbnaileditscale.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <limits>
#include <memory>
#include <vector>

#include "chara/charatest.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/thumbnailscaleitem.h"
#include "chara/ui/framepsdfileimagescale.h"

namespace {

// A list of cut-out items over one 200 x 100 picture (red left, blue right).
class TScaleList : public TListViewThumbnailEditScale {
 public:
  TScaleList() {
    PSDImage()->LoadFromFile(WritePsd(FDir, "c.psd", RedBlueDocument()));
    // Rendered once before there are rows, so the picture is ready when the display callback draws
    // from it.
    PSDImage()->Render();
    OnGetDisplayBitmap = [this](QObject*, int Index, QImage& Bitmap) {
      if (ThumbnailScaleItem* item = ScaleItem(Index)) DrawScaledThumbnail(Bitmap, *item);
    };
    OnDblClick = [this](QObject*) { ++DblClicks; };
  }
  void AddItems(int Count) {
    BeginThumbnailUpdate(-1);
    for (int i = 0; i < Count; ++i) {
      // The item goes in before its row, so a lookup by the new row's index already finds it.
      FItems.push_back(std::make_unique<ThumbnailScaleItem>());
      AddThumbnailItem(QStringLiteral("/c/%1.psd").arg(i));
    }
    EndThumbnailUpdate();
  }
  // Between the two removals rows and items are out of step: with row 2 gone, index 2 still finds
  // the old item. The update pair encloses both. The erase also frees the item, so an editor open
  // on it has to let go.
  void DeleteItem(int Index) {
    BeginThumbnailUpdate(0);
    Items()->Delete(Index);
    FItems.erase(FItems.begin() + Index);
    EndThumbnailUpdate();
  }
  // Exchanges two places, which for neighbours is the same as a move. The pointers are swapped, so
  // both items stay alive at their old addresses.
  void MoveItem(int From, int To) {
    BeginThumbnailUpdate(0);
    std::swap(FItems[size_t(From)], FItems[size_t(To)]);
    Items()->Exchange(From, To);
    EndThumbnailUpdate();
  }
  // Returns null outside the items, which makes the display callback leave its bitmap untouched.
  // The sign is tested before the cast, as -1 would turn into a huge size_t.
  ThumbnailScaleItem* ScaleItem(int Index) const override {
    return Index >= 0 && Index < int(FItems.size()) ? FItems[size_t(Index)].get() : nullptr;
  }
  ThumbnailScaleItem& Item(int Index) { return *FItems[size_t(Index)]; }

  int Edits = 0;
  int DblClicks = 0;

 protected:
  void DoScaleEdited() override { ++Edits; }

 private:
  QTemporaryDir FDir;
  std::vector<std::unique_ptr<ThumbnailScaleItem>> FItems;
};

class ListViewThumbnailEditScale : public ::testing::Test {
 protected:
  void SetUp() override {
    List.resize(300, 200);
    // Ten rows with 64 pixel thumbnails do not fit into a height of 200, which gives the scrolling
    // test something to scroll.
    List.AddItems(10);
    List.SetThumbnailSize(TViewStyle::vsReport, 64, 64, true);
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&List) || QTest::qWaitForWindowExposed(&List));
    List.activateWindow();
    List.WaitWorker(5000);
  }
  QPoint SquareCentre(int Index) { return List.ThumbnailSquare(Index).center(); }
  // Opens the editor on row Index by a double click on its picture.
  TFramePsdFileImageScale* Open(int Index) {
    // The row is selected first because an edit needs a selected row. The frame outlives an edit
    // and is just hidden, so a non-null result does not prove that the editor opened; callers
    // check isVisible as well.
    List.SetItemIndex(Index);
    QTest::mouseDClick(List.viewport(), Qt::LeftButton, {}, SquareCentre(Index));
    return List.FrameScale();
  }
  void Wheel(QWidget* Target, const QPoint& Pos, int Delta) {
    QWheelEvent event(QPointF(Pos), QPointF(Target->mapToGlobal(Pos)), QPoint(), QPoint(0, Delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Target, &event);
  }

  TScaleList List;
};

}  // namespace

TEST_F(ListViewThumbnailEditScale, ADoubleClickOnThePictureOpensTheEditorBesideItFiresOnDblClick) {
  const QRect square = List.ThumbnailSquare(1);
  ASSERT_FALSE(square.isEmpty());
  EXPECT_EQ(square.width(), square.height());
  List.SetItemIndex(1);
  QTest::mouseDClick(List.viewport(), Qt::LeftButton, {}, QPoint(square.right() + 20, square.center().y()));
  EXPECT_EQ(List.DblClicks, 1);
  EXPECT_FALSE(List.Edited());

  TFramePsdFileImageScale* frame = Open(1);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(List.Edited());
  EXPECT_EQ(List.EditIndex(), 1);
  EXPECT_EQ(frame->geometry(), List.ThumbnailSquare(1));
  // Still the one from beside the picture: the double click that opened the editor did not fire
  // OnDblClick.
  EXPECT_EQ(List.DblClicks, 1);
  // An item without a cut-out starts at the smaller side, its offset kept.
  EXPECT_EQ(List.Item(1).ThumbnailScale(), 100);
  EXPECT_EQ(List.Item(1).ThumbnailX(), 0);
}

TEST_F(ListViewThumbnailEditScale, NothingOpensWithoutASelectedRow) {
  List.SelectClear();
  List.setCurrentIndex(QModelIndex());
  // The item itself is valid, so the refusal comes from the missing row.
  List.BeginEditThumbnail(&List.Item(0));
  EXPECT_FALSE(List.Edited());
  EXPECT_EQ(List.FrameScale(), nullptr);
}

TEST_F(ListViewThumbnailEditScale, GesturesWriteTheItemAtOnce) {
  TFramePsdFileImageScale* frame = Open(0);
  ASSERT_TRUE(frame && frame->isVisible());
  ThumbnailScaleItem& item = List.Item(0);
  const int side = frame->width();

  QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(3, 3));  // reset to the whole width
  EXPECT_EQ(item.ThumbnailScale(), 200);
  EXPECT_EQ(item.ThumbnailX(), 0);
  EXPECT_EQ(item.ThumbnailY(), 0);

  // A drag of 5 pixels is not a click: the editor stays open.
  QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(frame, QPoint(15, 10));
  QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(15, 10));
  EXPECT_EQ(item.ThumbnailX(), 10);  // 5 x 200 / 100
  EXPECT_TRUE(frame->isVisible());
  // The item has changed already, but DoScaleEdited marks the end of an edit, not a step in it.
  EXPECT_EQ(List.Edits, 0);

  Wheel(frame, QPoint(10, 20), 120);  // in at the pointer
  // A notch in multiplies the scale by 0.6 and a notch out divides by it: 200 to 120, back to 200,
  // then 333. The offset shifts by 0.6 of the pointer position, here 6 and 12, so opposite notches
  // at one point cancel out.
  EXPECT_EQ(item.ThumbnailScale(), 120);
  EXPECT_EQ(item.ThumbnailX(), 10 - 6);
  EXPECT_EQ(item.ThumbnailY(), -12);
  Wheel(frame, QPoint(10, 20), -120);
  EXPECT_EQ(item.ThumbnailScale(), 200);
  EXPECT_EQ(item.ThumbnailX(), 10);
  EXPECT_EQ(item.ThumbnailY(), 0);
  Wheel(frame, QPoint(0, 0), -120);  // 200 is still the width: out once more
  Wheel(frame, QPoint(0, 0), -120);  // 333 is past it: refused
  EXPECT_EQ(item.ThumbnailScale(), 333);

  // A press and release 4 pixels apart is a click: the edit is taken.
  QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(side / 2, side / 2));
  QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(side / 2 + 4, side / 2 - 4));
  EXPECT_EQ(List.Edits, 1);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FALSE(List.Edited());
  // Nothing is left to end.
  QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, SquareCentre(2));
  EXPECT_EQ(List.Edits, 1);
}

TEST_F(ListViewThumbnailEditScale, ScrollingAWheelTurnOrAClickInTheListEndsTheEditOnce) {
  for (int way = 0; way < 3; ++way) {
    List.Edits = 0;
    // Earlier rounds scroll the list, and row 0 must be in view again for the double click to hit
    // its picture.
    List.verticalScrollBar()->setValue(0);
    TFramePsdFileImageScale* frame = Open(0);
    ASSERT_TRUE(frame && frame->isVisible()) << way;
    if (way == 0)
      List.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (way == 1)
      Wheel(List.viewport(), SquareCentre(1), -120);
    else
      QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, SquareCentre(1));
    // A wheel turn can end the edit by itself and through the scrolling it causes; the count must
    // still be 1.
    EXPECT_EQ(List.Edits, 1) << way;
    EXPECT_FALSE(frame->isVisible()) << way;
    EXPECT_FALSE(List.Edited()) << way;
  }
}

TEST_F(ListViewThumbnailEditScale, AnEditEndsSilentlyWhenTheItemsChange) {
  TFramePsdFileImageScale* frame = Open(2);
  ASSERT_TRUE(frame && frame->isVisible());
  List.DeleteItem(2);
  EXPECT_FALSE(List.Edited());
  EXPECT_FALSE(frame->isVisible());
  // DeleteItem freed the edited item, so a pointer kept by the hidden frame would dangle.
  EXPECT_EQ(frame->PSDScale(), nullptr);
  EXPECT_EQ(List.Edits, 0);

  // Moved: the row shows another item now.
  Open(3);
  ASSERT_TRUE(List.Edited());
  List.MoveItem(3, 4);
  EXPECT_FALSE(List.Edited());
  // Reloaded.
  Open(3);
  ASSERT_TRUE(List.Edited());
  List.Items()->SetCaption(3, "renamed");  // the same item: the edit goes on
  EXPECT_TRUE(List.Edited());
  // Clear removes the rows while FItems keeps its items, so losing the row is enough to end the
  // edit.
  List.Clear();
  EXPECT_FALSE(List.Edited());
  List.EndEditThumbnail();
  EXPECT_EQ(List.Edits, 0);
}

TEST_F(ListViewThumbnailEditScale, ThumbnailsShowTheCutOutAndValuesFromAFileAreHarmless) {
  QImage bitmap(96, 96, QImage::Format_ARGB32_Premultiplied);
  auto draw = [&](int Scale, int X, int Y) {
    ThumbnailScaleItem item;
    item.SetThumbnailScale(Scale);
    item.SetThumbnailX(X);
    item.SetThumbnailY(Y);
    bitmap.fill(Qt::white);
    List.DrawScaledThumbnail(bitmap, item);
  };
  // A negative X shifts the picture left: a square of 100 pixels at -100 shows columns 100 to 199.
  draw(100, -100, 0);  // the blue half
  EXPECT_EQ(bitmap.pixelColor(48, 48), QColor(Qt::blue));
  EXPECT_EQ(bitmap.pixelColor(2, 2), QColor(Qt::blue));
  // Scale 0 means no cut-out. Fitting 200 x 100 into 96 gives 96 x 48, in rows 24 to 71, so row 10
  // stays white.
  draw(0, 0, 0);  // the whole picture, 96 x 48 in the middle
  EXPECT_EQ(bitmap.pixelColor(20, 48), QColor(Qt::red));
  EXPECT_EQ(bitmap.pixelColor(76, 48), QColor(Qt::blue));
  EXPECT_EQ(bitmap.pixelColor(48, 10), QColor(Qt::white));
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // 801 is the first scale past the limit and must fall back to the whole picture. For 800 the
  // colour is not checked; the drawing just has to cope with the extreme offsets.
  for (const int scale : {kMax, -1, kMin, 800, 801}) {
    for (const int offset : {kMin, kMax, 0}) {
      draw(scale, offset, offset);
      // Without a usable cut-out the whole picture shows.
      if (scale <= 0 || scale > 800) EXPECT_EQ(bitmap.pixelColor(20, 48), QColor(Qt::red)) << scale;
    }
  }
  // An edit opened on such an item starts at the smaller side.
  List.Item(0).SetThumbnailScale(kMax);
  List.Item(0).SetThumbnailX(kMin);
  Open(0);
  EXPECT_EQ(List.Item(0).ThumbnailScale(), 100);
  QTest::mousePress(List.FrameScale(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(List.FrameScale(), QPoint(0, 10));
  // Dragging 10 pixels left would take X below the lowest int; it stays at that limit and does not
  // wrap round.
  EXPECT_EQ(List.Item(0).ThumbnailX(), kMin);
}
