// The timing preview's geometry (pixels from seconds, zoom steps, limits,
// the automatic key position), its palette and note names, and the two
// strips' fills sampled from their pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>

#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musiclyricteloppreviewpaint.h"
#include "music/musiclyricteloptrackcolor.h"
#include "music/songdata.h"
#include "persistence/colorbgr.h"

namespace {

constexpr int kRed = 0x0000FF, kAqua = 0xFFFF00, kGrey = 0x808080, kSilver = 0xC0C0C0, kBlack = 0;
constexpr int kLime = 0x00FF00, kGreen = 0x008000;

struct TSongNote {
  int Track, Key;
  double Start, End;
};

// A song at 120 beats a minute (a beat every half second) with these notes.
void MakeSong(TSongData& Song, std::initializer_list<TSongNote> Notes) {
  Song.Info().SetDivision(480);
  Song.Tempos().AddTempo(0, 500000, 480);
  for (const TSongNote& n : Notes) {
    Song.Notes().AddNoteOn(n.Track, n.Key, 100, n.Start);
    Song.Notes().AddNoteOff(n.Track, n.Key, n.End);
  }
  Song.Rebuild();
}

int Pixel(const QImage& Image, int X, int Y) { return ColorToBGR(Image.pixelColor(X, Y)); }

TEST(MusicLyricTelopLayout, TimeAndKeyGeometry) {
  TMusicLyricTelopLayout layout;
  EXPECT_EQ(layout.KeyHeight(), 32);
  EXPECT_EQ(layout.TickWidth(), 32);
  EXPECT_EQ(layout.SecToPixel(1) - layout.SecToPixel(0), 320);  // one second at the default zoom
  layout.SetHeight(330);
  layout.SetWidth(650);
  EXPECT_EQ(layout.KeyCount(), 10);
  EXPECT_EQ(layout.VisibleTickCount(), 20);

  layout.SetTickPosition(10);  // one second scrolled
  struct TCase {
    const char* What;
    int Got, Expected;
  };
  const TCase cases[] = {
      {"SecToPixel before the first visible tick is negative", layout.SecToPixel(0.5), -160},
      {"SecToPixel after it", layout.SecToPixel(2), 320},
      {"SecToPixel of a huge time is held at the int range", layout.SecToPixel(1e300), INT_MAX},
      {"SecToPixel of minus a huge time", layout.SecToPixel(-1e300), -INT_MAX},
      {"SecToTick rounds a half to even (down)", layout.SecToTick(0.25), 2},
      {"SecToTick rounds a half to even (up)", layout.SecToTick(0.75), 8},
      {"TickToPixel", layout.TickToPixel(12), 64},
      {"TickToPixel of a tick before the view", layout.TickToPixel(9), -32},
      {"PixelToTick", layout.PixelToTick(70), 12},
      {"PixelToTick truncates toward zero", layout.PixelToTick(-10), 10},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.What;
  EXPECT_DOUBLE_EQ(layout.TickToSec(25), 2.5);
}

TEST(MusicLyricTelopLayout, ZoomStepsAndLimits) {
  TMusicLyricTelopLayout layout;
  const int heights[] = {20, 24, 32, 38, 46};
  for (int i = 0; i < 4; ++i) layout.KeyZoomOut();
  EXPECT_EQ(layout.ZoomIndex(), 0);  // zoom out from step 0 changes nothing
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(layout.KeyHeight(), heights[i]);
    layout.KeyZoomIn();
  }
  EXPECT_EQ(layout.ZoomIndex(), 4);  // zoom in from step 4 changes nothing
  layout.TickZoomIn();
  layout.TickZoomIn();
  layout.TickZoomIn();
  EXPECT_EQ(layout.TickWidth(), 46);
  for (int i = 0; i < 6; ++i) layout.TickZoomOut();
  EXPECT_EQ(layout.TickWidth(), 20);

  layout.SetKeyPosition(-5);
  EXPECT_EQ(layout.KeyPosition(), 0);
  layout.SetKeyPosition(200);
  EXPECT_EQ(layout.KeyPosition(), 127);

  int changes = 0;
  layout.OnTickPositionChange = [&](QObject*) { ++changes; };
  layout.SetTickPosition(-3);  // held at 0, which it already was
  layout.SetTickPosition(7);
  layout.SetTickPosition(7);
  EXPECT_EQ(layout.TickPosition(), 7);
  EXPECT_EQ(changes, 1);

  layout.SetHeight(320);
  layout.KeyZoomOut();
  layout.KeyZoomOut();  // back to step 2: ten keys of 32 pixels
  layout.SetCenterKey(60);
  EXPECT_EQ(layout.KeyPosition(), 55);
}

TEST(MusicLyricTelopLayout, AutomaticKeyPositionCentresTheMelody) {
  TSongData song;
  // Keys 40, 48, 72 and 80 in the first two seconds; key 100 much later.
  MakeSong(song, {{0, 40, 0, 0.5}, {0, 48, 0.5, 1}, {0, 72, 1, 1.5}, {0, 80, 1.5, 2}, {0, 100, 30, 31}});
  TMusicLyricTelopLayout layout;
  layout.SetHeight(320);  // ten keys
  layout.SetWidth(640);   // twenty ticks: two seconds
  layout.SetKeyPosition(33);
  EXPECT_EQ(layout.GetAutoKeyTopFromVisibleNotes(), 33);  // no song yet
  layout.SetSongData(&song);
  // h = 60; 48 and 72 lie within 12 of it: 127 - 60 - 5.
  EXPECT_EQ(layout.GetAutoKeyTopFromVisibleNotes(), 62);
  layout.SetTickPosition(100);  // ten seconds: nothing visible
  EXPECT_EQ(layout.GetAutoKeyTopFromVisibleNotes(), 33);
  layout.SetTickPosition(295);  // only key 100
  EXPECT_EQ(layout.GetAutoKeyTopFromVisibleNotes(), 127 - 100 - 5);
  layout.SetTrackIndex(1);  // no such track
  EXPECT_EQ(layout.GetAutoKeyTopFromVisibleNotes(), 33);
}

TEST(MusicLyricTelopTrackColor, PaletteContrastAndNames) {
  const int palette[] = {0x0000FF, 0xFFFF00, 0x008000, 0xFF00FF, 0xFF0000, 0x00FFFF, 0x800000,
                         0x00FF00, 0x000080, 0xC0C0C0, 0x808000, 0x800080, 0x008080, 0x808080};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(LyricTelopTrackColor(i), palette[i]) << i;
  EXPECT_EQ(LyricTelopTrackColor(15), kAqua);
  EXPECT_EQ(LyricTelopTrackColor(-4), kRed);
  EXPECT_EQ(LyricTelopTrackColor(INT_MAX), palette[INT_MAX % 14]);

  struct TContrast {
    int Background, Text;
  };
  for (const TContrast& c :
       {TContrast{0x00FFFF, 0x000000}, TContrast{0xFF0000, 0xFFFFFF}, TContrast{0x808080, 0x000000},
        TContrast{0x7F7F80, 0xFFFFFF}, TContrast{0xC0C0C0, 0x000000}, TContrast{0x000080, 0xFFFFFF}})
    EXPECT_EQ(LyricTelopTextColor(c.Background), c.Text) << std::hex << c.Background;

  struct TName {
    int Key;
    const char* Name;
  };
  for (const TName& n :
       {TName{60, "4 C"}, TName{0, "-1 C"}, TName{120, "9 C"}, TName{61, "  C#"}, TName{62, "  D"},
        TName{63, "  D#"}, TName{64, "  E"}, TName{65, "  F"}, TName{66, "  F#"}, TName{70, "  A#"},
        TName{71, "  B"}, TName{127, "  G"}, TName{128, ""}, TName{-1, ""}})
    EXPECT_EQ(LyricTelopNoteName(n.Key), QString::fromLatin1(n.Name)) << n.Key;
}

struct TStrips : ::testing::Test {
  TSongData Song;
  TMusicLyricTelopLayout Layout;
  void SetUp() override {
    // C4 on track 0 from 0.5 to 1 s, D4 on track 1 from 1 to 1.25 s.
    MakeSong(Song, {{0, 60, 0.5, 1}, {1, 62, 1, 1.25}});
    Layout.SetSongData(&Song);
    Layout.SetKeyPosition(60);  // C4 at (127 - 60 - 60) × 32 = 224
  }
};

TEST_F(TStrips, PianoRollStripFills) {
  QImage strip(640, 320, QImage::Format_RGB32);
  PaintLyricTelopPianoRollStrip(strip, &Song, &Layout, 0, QString());
  struct TSample {
    const char* What;
    int X, Y, Color;
  };
  const TSample samples[] = {
      {"C4 of track 0 in the first colour", 300, 250, kRed},
      {"D4 of track 1 in the second colour", 390, 190, kAqua},
      {"beat line at 0.5 s (the beats run to the song's end)", 160, 120, kSilver},
      {"octave line under C4", 100, 256, kSilver},
      {"background", 100, 120, kBlack},
      {"right of the last note", 600, 250, kBlack},
  };
  for (const TSample& s : samples) EXPECT_EQ(Pixel(strip, s.X, s.Y), s.Color) << s.What;
  // The beat number sits on white at the top of its line.
  EXPECT_EQ(Pixel(strip, 161, 1), 0xFFFFFF);

  // Scrolled one second on: the C4 ends at 0 and is left of the area.
  Layout.SetTickPosition(10);
  PaintLyricTelopPianoRollStrip(strip, &Song, &Layout, 0, QString());
  EXPECT_EQ(Pixel(strip, 60, 190), kAqua);
  EXPECT_EQ(Pixel(strip, 100, 250), kBlack);

  // A track index outside the song's list: lines only, no notes.
  Layout.SetTickPosition(0);
  PaintLyricTelopPianoRollStrip(strip, &Song, &Layout, 5, QString());
  EXPECT_EQ(Pixel(strip, 300, 250), kBlack);
  EXPECT_EQ(Pixel(strip, 100, 256), kSilver);
  // No song: black.
  PaintLyricTelopPianoRollStrip(strip, nullptr, &Layout, 0, QString());
  EXPECT_EQ(Pixel(strip, 100, 256), kBlack);
}

TEST_F(TStrips, LyricStripFills) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings({});  // one style and one row setting
  doc.UpdateFromLyrics({QStringLiteral("空(そら)と")});
  TMusicLyricTelopItem* line = doc.Lines().GetLines(0);
  TMusicLyricTelopGroupItem* sky = line->Groups().GetGroups(0);
  TMusicLyricTelopGroupItem* to = line->Groups().GetGroups(1);
  sky->SetStartSec(0.5);  // x 160..320
  sky->SetEndSec(1);
  to->SetStartSec(1);  // x 320..480
  to->SetEndSec(1.5);
  to->SetSyncScale(-2);
  doc.UpdateTime();
  ASSERT_EQ(doc.Syncs().Count(), 2);

  QImage strip(640, 100, QImage::Format_RGB32);  // bands of 32: ruby, groups, scales
  PaintLyricTelopLyricStrip(strip, &Layout, &Song, &doc, &doc.Syncs(), to, QString());
  struct TSample {
    const char* What;
    int X, Y, Color;
  };
  const TSample samples[] = {
      {"group 空 in lime", 310, 60, kLime},
      {"selected group と in red", 470, 60, kRed},
      {"group border in grey", 160, 50, kGrey},
      {"the line's extent after its last group (EndOffset 0.2 s)", 520, 50, kGreen},
      {"the line's extent before its first group (StartOffset 1 s)", 100, 50, kGreen},
      {"beyond the line's end at 1.7 s", 560, 50, kBlack},
      {"ruby そ over 空 on black", 230, 30, kBlack},
      {"no ruby over と", 470, 16, kBlack},
      {"scale of 空 on black", 310, 90, kBlack},
      {"scale of the selected と on red", 470, 90, kRed},
      {"beat line at 0 s", 0, 4, kSilver},
  };
  for (const TSample& s : samples) EXPECT_EQ(Pixel(strip, s.X, s.Y), s.Color) << s.What;
  // The ruby cell's border is grey and its text white somewhere inside.
  EXPECT_EQ(Pixel(strip, 160, 10), kGrey);
  bool white = false;
  for (int x = 162; x < 318 && !white; ++x)
    for (int y = 2; y < 30 && !white; ++y) white = Pixel(strip, x, y) == 0xFFFFFF;
  EXPECT_TRUE(white) << "ruby text";

  // A line that follows no track shows no extent.
  line->SetTrackIndex(-1);
  PaintLyricTelopLyricStrip(strip, &Layout, &Song, &doc, &doc.Syncs(), nullptr, QString());
  EXPECT_EQ(Pixel(strip, 520, 50), kBlack);
  EXPECT_EQ(Pixel(strip, 470, 60), kLime);  // nothing selected
}

}  // namespace
