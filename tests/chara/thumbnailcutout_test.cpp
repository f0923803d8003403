/*
 * Checks the cutout arithmetic against tables of worked cases, from fitting a rectangle and
 * accepting a scale to dragging, zooming and drawing. A cutout is a scale with an offset in
 * picture pixels, and a larger scale shows more of the picture. The gesture cases compute new
 * cutouts from old ones, while the drawing cases paint a given cutout and probe one pixel. The
 * tests share only the two limits of int.
 */
#include "chara/thumbnailcutout.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <limits>

#include "chara/psd/psdlayerpicture.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

}  // namespace

// The side that runs out first sets the size and the slack is split evenly: 200 x 100 in a 96
// square gives a height of 96 * 100 / 200 = 48 and a top of (96 - 48) / 2 = 24. An empty source
// yields the whole target.
TEST(FitRect, KeepsTheAspectAndCentres) {
  struct TCase {
    const char* What;
    qint64 W, H;
    QRect Target, Expected;
  } cases[] = {
      {"wide into a square", 200, 100, QRect(0, 0, 96, 96), QRect(0, 24, 96, 48)},
      {"tall into a square", 100, 200, QRect(0, 0, 96, 96), QRect(24, 0, 48, 96)},
      {"square into a square", 50, 50, QRect(0, 0, 96, 96), QRect(0, 0, 96, 96)},
      {"wide into a wider target: height decides", 200, 100, QRect(0, 0, 300, 100), QRect(50, 0, 200, 100)},
      {"tall into a taller target: width decides", 100, 200, QRect(0, 0, 100, 300), QRect(0, 50, 100, 200)},
      {"offset target", 200, 100, QRect(10, 20, 96, 96), QRect(10, 44, 96, 48)},
      {"empty source", 0, 100, QRect(0, 0, 96, 96), QRect(0, 0, 96, 96)},
      {"sides far beyond 32 bits of product", 2000000000, 1000000000, QRect(0, 0, 96, 96),
       QRect(0, 24, 96, 48)},
  };
  for (const TCase& c : cases) EXPECT_EQ(FitRect(c.W, c.H, c.Target), c.Expected) << c.What;
}

// 0 stands for "no cutout". The upper bound is inclusive: with a longer side of 200, 800 passes
// and 801 does not.
TEST(ThumbnailCutout, ScalesBeyondFourTimesThePictureAreNoCutout) {
  EXPECT_EQ(CutoutScale(0, 200, 100), 0);
  EXPECT_EQ(CutoutScale(-5, 200, 100), 0);
  EXPECT_EQ(CutoutScale(kMin, 200, 100), 0);
  EXPECT_EQ(CutoutScale(800, 200, 100), 800);
  EXPECT_EQ(CutoutScale(801, 200, 100), 0);
  EXPECT_EQ(CutoutScale(kMax, 200, 100), 0);
}

// Zooming in subtracts the pointer position times the new scale / 100 from the offset: 100 becomes
// 60, and pointer 10, 20 gives -6, -12. Zooming out adds it back using the old scale, so the two
// cases mirror each other.
TEST(ThumbnailCutout, Gestures) {
  struct TCase {
    const char* What;
    TThumbnailCutout From;
    int Kind;  // 0 drag DX, DY; 1 zoom in at MX, MY; 2 zoom out at MX, MY
    int A, B;
    TThumbnailCutout Expected;
  } cases[] = {
      {"drag moves by the distance times S / 100", {200, 0, 0}, 0, 5, -3, {200, 10, -6}},
      {"drag truncates toward zero", {50, 0, 0}, 0, -3, 3, {50, -1, 1}},
      {"drag clamps at the 32-bit range", {300000, kMax - 10, kMin + 10}, 0, 100, -100, {300000, kMax, kMin}},
      {"zoom in takes three fifths at the pointer", {100, 0, 0}, 1, 10, 20, {60, -6, -12}},
      {"zoom in at 32 still works", {32, 0, 0}, 1, 0, 0, {19, 0, 0}},
      {"zoom in below 32 is refused", {31, 5, 5}, 1, 10, 10, {31, 5, 5}},
      {"zoom out takes five thirds", {60, -6, -12}, 2, 10, 20, {100, 0, 0}},
      {"zoom out at the width still works", {200, 0, 0}, 2, 0, 0, {333, 0, 0}},
      {"zoom out beyond the width is refused", {201, 0, 0}, 2, 0, 0, {201, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TThumbnailCutout got =
        c.Kind == 0 ? CutoutDragged(c.From, c.A, c.B) : CutoutZoomed(c.From, c.Kind == 1, c.A, c.B, 200);
    EXPECT_EQ(got.Scale, c.Expected.Scale) << c.What;
    EXPECT_EQ(got.X, c.Expected.X) << c.What;
    EXPECT_EQ(got.Y, c.Expected.Y) << c.What;
  }
}

// At scale 200 an offset of 100 pushes the picture's top to about the middle of the 96-pixel
// square, so the probe at y 24 stays white and the one at y 72 hits the picture.
TEST(ThumbnailCutout, DrawsOnlyThePartInsideTheSquare) {
  QImage picture(200, 100, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) picture.setPixelColor(x, y, Qt::blue);
  struct TCase {
    const char* What;
    TThumbnailCutout Cutout;
    QPoint Probe;
    QColor Expected;
  } cases[] = {
      {"right half", {100, -100, 0}, QPoint(48, 48), Qt::blue},
      {"left half", {100, 0, 0}, QPoint(48, 48), Qt::red},
      {"picture below the square's middle", {200, 0, 100}, QPoint(48, 24), Qt::white},
      {"picture below the square's middle, its part", {200, 0, 100}, QPoint(24, 72), Qt::red},
      {"offset far outside", {100, kMin, kMax}, QPoint(48, 48), Qt::white},
  };
  for (const TCase& c : cases) {
    QImage target(96, 96, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    DrawCutout(painter, target.rect(), picture, c.Cutout);
    painter.end();
    EXPECT_EQ(target.pixelColor(c.Probe), c.Expected) << c.What;
  }
}
