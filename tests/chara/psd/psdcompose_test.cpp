/*
 * Checks the blending of straight-alpha pixels, first one at a time and then in spans.
 * ComposePixel is compared with a table of worked values, with rounded-down formulas for five
 * modes, and with source-over in real numbers. It then serves as the reference for the span
 * functions, which must give the same pixels for each mode and opacity. A wrong ComposePixel
 * therefore shows in the earlier tests, a wrong span in the last one.
 */
#include "chara/psd/psdcompose.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

namespace {

// Alpha is in the top byte, then red, green and blue. Nothing is masked, so each argument must be
// 0 to 255 or it spills into its neighbour.
constexpr std::uint32_t Argb(int A, int R, int G, int B) {
  return std::uint32_t(A) << 24 | std::uint32_t(R) << 16 | std::uint32_t(G) << 8 | std::uint32_t(B);
}
int Alpha(std::uint32_t P) { return int(P >> 24); }
// Shift selects the channel: 16 is red, 8 green and 0 blue.
int Channel(std::uint32_t P, int Shift) { return int((P >> Shift) & 0xFF); }

using TMode = TPsdFileBlandType;

TEST(ComposePixel, TableOverOpaqueAndTransparentDestinations) {
  struct {
    const char* What;
    TMode Mode;
    // S is the layer's pixel, D the canvas below it. For opaque multiply the red is 128 * 200 /
    // 255 = 100; for half-covering linear burn 200 + 0 - 255 is limited to 0, and the canvas keeps
    // 200 * 127 / 255, which rounds to 100.
    std::uint32_t S, D, Expected;
  } cases[] = {
      {"opaque normal replaces", TMode::btNorm, Argb(255, 10, 20, 30), Argb(255, 200, 100, 50),
       Argb(255, 10, 20, 30)},
      {"transparent source leaves", TMode::btNorm, Argb(0, 10, 20, 30), Argb(77, 200, 100, 50),
       Argb(77, 200, 100, 50)},
      {"half over opaque", TMode::btNorm, Argb(128, 255, 0, 0), Argb(255, 0, 0, 255), Argb(255, 128, 0, 127)},
      // Straight colour over an empty canvas: no light halo.
      {"normal over empty", TMode::btNorm, Argb(64, 200, 100, 50), Argb(0, 0, 0, 0), Argb(64, 200, 100, 50)},
      // A = 128 + 128 * 127 / 255 = 191.75; red 255 * 128 / 191.75 = 170.2,
      // blue 255 * 128 * 127 / 255 / 191.75 = 84.8.
      {"half over half", TMode::btNorm, Argb(128, 255, 0, 0), Argb(128, 0, 0, 255), Argb(192, 170, 0, 85)},
      {"diff draws as normal", TMode::btDiff, Argb(255, 10, 20, 30), Argb(255, 200, 100, 50),
       Argb(255, 10, 20, 30)},
      {"pass through as normal", TMode::btPass, Argb(255, 1, 2, 3), Argb(255, 9, 9, 9), Argb(255, 1, 2, 3)},
      {"unknown key as normal", TMode::btNil, Argb(255, 1, 2, 3), Argb(255, 9, 9, 9), Argb(255, 1, 2, 3)},
      {"multiply opaque", TMode::btMul, Argb(255, 128, 255, 0), Argb(255, 200, 100, 50),
       Argb(255, 100, 100, 0)},
      {"multiply over empty draws the layer", TMode::btMul, Argb(255, 128, 255, 0), Argb(0, 0, 0, 0),
       Argb(255, 128, 255, 0)},
      {"screen opaque", TMode::btScrn, Argb(255, 128, 0, 255), Argb(255, 128, 77, 0),
       Argb(255, 192, 77, 255)},
      {"linear dodge clamps", TMode::btLddg, Argb(255, 200, 20, 0), Argb(255, 100, 20, 5),
       Argb(255, 255, 40, 5)},
      {"linear burn opaque", TMode::btLbrn, Argb(255, 200, 100, 255), Argb(255, 100, 100, 7),
       Argb(255, 45, 0, 7)},
      // The transparent pixels of a linear burn layer no longer darken.
      {"linear burn transparent", TMode::btLbrn, Argb(0, 0, 0, 0), Argb(255, 100, 100, 100),
       Argb(255, 100, 100, 100)},
      {"linear burn half", TMode::btLbrn, Argb(128, 0, 0, 0), Argb(255, 200, 200, 200),
       Argb(255, 100, 100, 100)},
      // Overlay: O = 2*255*100/255 = 200, F = (200 + 200) / 3 = 133, then
      // (133 * 127 + 100 * 128) / 255 = 116.
      {"overlay dark", TMode::btOver, Argb(255, 255, 255, 255), Argb(255, 100, 100, 100),
       Argb(255, 116, 116, 116)},
      // D = 200: O = 255 - 2*55*55/255 = 232, F = (232 + 600) / 4 = 208,
      // (208 * 127 + 200 * 128) / 255 = 203.
      {"overlay light", TMode::btOver, Argb(255, 200, 200, 200), Argb(255, 200, 200, 200),
       Argb(255, 203, 203, 203)},
      {"overlay over empty draws the layer", TMode::btOver, Argb(200, 10, 20, 30), Argb(0, 0, 0, 0),
       Argb(200, 10, 20, 30)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComposePixel(c.Mode, c.S, c.D), c.Expected)
        << c.What << ": got " << std::hex << ComposePixel(c.Mode, c.S, c.D) << " want " << c.Expected;
}

// The modes' per-pixel formulas over an opaque destination, as the tool
// has always drawn them (every division rounds down).
int PartFormula(TMode Mode, int Sc, int Sa, int Dc) {
  // The share of the canvas that shows through the layer. At Sa = 255 it is 0 and the mode's own
  // term stands alone.
  const int keep = Dc * (255 - Sa) / 255;
  switch (Mode) {
    case TMode::btMul:
      return (Sc * Dc / 255) * Sa / 255 + keep;
    case TMode::btScrn:
      return (255 - (255 - Sc) * (255 - Dc) / 255) * Sa / 255 + keep;
    case TMode::btLddg:
      return std::min(Sc + Dc, 255) * Sa / 255 + keep;
    case TMode::btOver: {
      // The two halves meet at 128: darker canvas values are multiplied, lighter ones screened,
      // both doubled.
      const int o = Dc < 128 ? 2 * Sc * Dc / 255 : 255 - 2 * (255 - Sc) * (255 - Dc) / 255;
      // The overlay value is mixed with the canvas, one part to two up to 160 and one part to
      // three above it, which softens the effect.
      const int f = Dc <= 160 ? (o + 2 * Dc) / 3 : (o + 3 * Dc) / 4;
      // Opacity is halved, so even an opaque layer has a weight of 127 against 128 for the canvas.
      // This is why white over 100 gives 116 and not 133.
      const int m = Sa / 2;
      return (f * m + Dc * (255 - m)) / 255;
    }
    // Normal mode ends here. Linear burn has no formula of its own in this function, so it must
    // not be added to the loops below without one.
    default:
      return Sc * Sa / 255 + keep;
  }
}

TEST(ComposePixel, OverAnOpaqueDestinationFollowsTheModeFormulas) {
  // The formulas round down twice, so they may sit up to 2 below the exact
  // value that is rounded here; more than that is a wrong formula.
  for (TMode mode : {TMode::btNorm, TMode::btMul, TMode::btScrn, TMode::btLddg, TMode::btOver}) {
    int worst = 0;
    // The steps end at an opacity of 253; fully opaque layers are left to the second loop. Grey
    // pixels are enough, as the formula works on one channel.
    for (int sa = 1; sa < 256; sa += 3)
      for (int sc = 0; sc < 256; sc += 5)
        for (int dc = 0; dc < 256; dc += 3) {
          const std::uint32_t p = ComposePixel(mode, Argb(sa, sc, sc, sc), Argb(255, dc, dc, dc));
          ASSERT_EQ(Alpha(p), 255);
          worst = std::max(worst, std::abs(Channel(p, 16) - PartFormula(mode, sc, sa, dc)));
        }
    EXPECT_LE(worst, 2) << int(mode);
  }
  // Normal at full opacity and multiply, screen, dodge where the layer is
  // opaque are exact.
  for (TMode mode : {TMode::btNorm, TMode::btMul, TMode::btScrn, TMode::btLddg})
    for (int sc = 0; sc < 256; sc += 7)
      for (int dc = 0; dc < 256; dc += 7)
        EXPECT_EQ(Channel(ComposePixel(mode, Argb(255, sc, sc, sc), Argb(255, dc, dc, dc)), 0),
                  PartFormula(mode, sc, 255, dc));
}

TEST(ComposePixel, SourceOverIsExactOverTransparentDestinations) {
  // Normal source-over computed in real numbers, rounded.
  for (int sa = 1; sa < 256; sa += 11)
    for (int da = 0; da < 256; da += 13)
      for (int sc = 0; sc < 256; sc += 51)
        for (int dc = 0; dc < 256; dc += 37) {
          // The source opacity starts at 1, so alpha is above zero and the division for the colour
          // is defined even over an empty canvas.
          const double a = sa / 255.0, d = da / 255.0;
          const double alpha = a + d * (1 - a);
          // Each colour counts by the area it covers, and dividing by alpha gives the straight
          // colour back. Over an empty canvas d is 0 and the result is the layer's colour itself.
          const double colour = (sc * a + dc * d * (1 - a)) / alpha;
          const std::uint32_t p = ComposePixel(TMode::btNorm, Argb(sa, sc, 0, 0), Argb(da, dc, 0, 0));
          // Rounding to a whole number may move a value by a half; the rest of the tolerance is
          // for the floating point sums.
          EXPECT_NEAR(Alpha(p), alpha * 255, 0.5001);
          EXPECT_NEAR(Channel(p, 16), colour, 0.5001) << sa << " " << da << " " << sc << " " << dc;
        }
}

TEST(BlendSpans, EveryModeMatchesItsPixelFormulaAtEveryOpacity) {
  // A fixed seed gives the same pixels on each run, so a reported pixel can be found again.
  QRandomGenerator random(5);
  const TBlendSpanTable table = ModeBlendTable();
  // Sixteen runs of 16 pair each of the four kinds of layer run with each of the four kinds of
  // canvas run. The 7 extra pixels make a tail that does not fill a group of 16.
  const int count = 16 * 16 + 7;
  std::vector<std::uint8_t> r(count), g(count), b(count), a(count);
  for (int mode = 0; mode < kPsdBlendTypeCount; ++mode)
    for (int opacity : {255, 128, 1, 0}) {
      std::vector<std::uint32_t> canvas(count);
      // Runs of 16 that are all transparent, all opaque or mixed, over runs
      // of empty, opaque or mixed canvas, so every path of a span is taken.
      for (int i = 0; i < count; ++i) {
        r[i] = std::uint8_t(random.bounded(256));
        g[i] = std::uint8_t(random.bounded(256));
        b[i] = std::uint8_t(random.bounded(256));
        const int run = (i / 16) % 4, canvasRun = (i / 64) % 4;
        // Run 0 is transparent, 1 opaque and 2 has a random alpha per pixel. Run 3 picks one of
        // these anew for each pixel, so a group of 16 holds a mixture. The canvas below follows
        // the same scheme in runs of 64.
        const int pick = run == 3 ? int(random.bounded(4)) : run;
        a[i] = std::uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : random.bounded(256));
        const int da = canvasRun == 3 ? int(random.bounded(4)) : canvasRun;
        const int alpha = da == 1 ? 255 : int(random.bounded(256));
        canvas[i] = da == 0 ? 0u
                            : Argb(alpha, int(random.bounded(256)), int(random.bounded(256)),
                                   int(random.bounded(256)));
      }
      // The span blends into the canvas in place, so the formula needs the pixels from before the
      // call.
      const std::vector<std::uint32_t> before = canvas;
      table[size_t(mode)](canvas.data(), r.data(), g.data(), b.data(), a.data(), count, opacity);
      for (int i = 0; i < count; ++i) {
        // The layer's opacity is folded into its alpha, rounded to the nearest value, before
        // blending. At opacity 1 an alpha of 128 gives 255 / 255 = 1, while 127 gives 254 / 255 =
        // 0 and leaves the canvas alone.
        const int sa = (a[i] * opacity + 127) / 255;
        ASSERT_EQ(canvas[i], ComposePixel(TMode(mode), Argb(sa, r[i], g[i], b[i]), before[i]))
            << "mode " << mode << " opacity " << opacity << " pixel " << i;
      }
    }
  // The plain image's table draws every mode as normal.
  const TBlendSpanTable plain = NormalBlendTable();
  std::uint32_t pixel = Argb(255, 100, 100, 100);
  const std::uint8_t s = 200, full = 255;
  // One value serves as all three colour planes. A real multiply of 200 on 100 would give 78, so
  // the 200 expected next proves that the entry draws as normal.
  plain[size_t(TMode::btMul)](&pixel, &s, &s, &s, &full, 1, 255);
  EXPECT_EQ(pixel, Argb(255, 200, 200, 200));
}

}  // namespace
