// Frames of the piano roll, probed pixel by pixel in both layouts: keys,
// lanes, beat lines, notes, marks and open notes of a small song at known
// times, a real song, and settings a user's file may bring.
#include "music/musicpianorollrender.h"

#include <gtest/gtest.h>

#include <QDir>
#include <climits>
#include <cmath>
#include <limits>

#include "music/musicpianoroll.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"
#include "persistence/colorbgr.h"
#include "pianorolltest.h"

namespace {

constexpr int kWhite = 16777215, kBlack = 0, kRed = 255, kBlue = 16711680, kGreen = 65280;
constexpr int kWhiteLane = 16119285, kBlackLane = 14803425, kOlive = 32896, kKeyMargin = 65793;

struct TProbe {
  const char* What;
  int X, Y;  // bitmap pixel
  int Color;
};

int PixelAt(const TAviUtl2Render& Render, int X, int Y) {
  return ColorToBGR(Render.Bitmap().pixelColor(X, Y));
}

void ExpectProbes(const TAviUtl2Render& Render, std::initializer_list<TProbe> Probes) {
  for (const TProbe& probe : Probes)
    EXPECT_EQ(PixelAt(Render, probe.X, probe.Y), probe.Color)
        << probe.What << " at " << probe.X << "," << probe.Y;
}

// Four notes and a beat every half second: C4 on track 0 from 0 to 1 s, E4
// on track 1 from 0.5 to 2 s, C#4 on track 2 from 1.5 to 3 s, and G4 from
// 2 s without note-off.
void FillSmallSong(TMusicPianoRoll& Roll) {
  pianoroll::Fill(Roll, {{0, 1, 60, 0}, {0.5, 2, 64, 1}, {1.5, 3, 61, 2}, {2, -1, 67, 0}},
                  {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6});
}

struct TFrame {
  TMusicPianoRoll Roll;
  TMusicPianoRollRender Render;
  TFrame() {
    FillSmallSong(Roll);
    Render.SetPianoRoll(&Roll);
  }
  TMusicPianoRollConfig& Config() { return Roll.Config(); }
};

TEST(AviUtl2Render, BlackFrameOfTheEditorsSize) {
  TAviUtl2Render render;
  EXPECT_EQ(render.Width(), 1920);
  EXPECT_EQ(render.Height(), 1080);
  EXPECT_FALSE(render.Bitmap().hasAlphaChannel());
  EXPECT_EQ(PixelAt(render, 0, 0), kBlack);
  render.Render(1);
  render.LoadFromFile();
  EXPECT_EQ(PixelAt(render, 1919, 1079), kBlack);

  TFrame frame;
  frame.Render.Render(0.75);
  EXPECT_NE(PixelAt(frame.Render, 960, 540), kBlack);
  frame.Render.Clear();
  EXPECT_EQ(PixelAt(frame.Render, 960, 540), kBlack);
  frame.Render.SetPianoRoll(nullptr);
  frame.Render.Render(0.75);
  EXPECT_EQ(PixelAt(frame.Render, 960, 540), kBlack) << "no document, black frame";
}

// The vertical layout at 0.75 s with the default settings: bitmap x =
// logical x + 960, y = logical y + 540; the keyboard's upper edge and hit
// line at y 340 (row 880); 200 logical pixels per second.
TEST(PianoRollRenderV, KeysLanesBeatLinesAndNotes) {
  TFrame frame;
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {
                                 {"white key C4 below the black keys", 960, 1020, kWhite},
                                 {"white key D4 between its black keys", 1002, 890, kWhite},
                                 {"black key C#4", 981, 940, kBlack},
                                 {"dark margin left of C#4", 968, 940, kKeyMargin},
                                 {"white key C4 left of the margin", 966, 940, kWhite},
                                 {"gap between C4 and D4", 981, 1020, kBlack},
                                 {"below the keyboard", 960, 1060, kBlack},
                                 {"white lane of C4", 960, 540, kWhiteLane},
                                 {"lane of B3 reaches over the gap to C4", 939, 540, kWhiteLane},
                                 {"black lane of C#4, above its note", 981, 300, kBlackLane},
                                 // The beat at 1 s lies 50 pixels above the hit line: rows 829 and 830.
                                 {"row above the beat line", 460, 828, kWhiteLane},
                                 {"beat line at 1 s", 460, 829, kOlive},
                                 {"beat line at 1 s", 460, 830, kOlive},
                                 {"row below the beat line", 460, 831, kWhiteLane},
                                 {"beat line at 3 s", 460, 430, kOlive},
                                 // C4 has started: from the hit line up to its end at y 290.
                                 {"note C4", 955, 840, kRed},
                                 {"note C4 outline, left", 940, 850, kBlack},
                                 {"note C4 inside its outline", 941, 850, kRed},
                                 {"note C4 outline at the hit line", 955, 879, kBlack},
                                 {"note E4 in its lane", 1049, 700, kRed},
                                 {"note C#4 still to come", 981, 600, kRed},
                                 {"above C#4", 981, 428, kBlackLane},
                                 // G4 has no note-off: drawn 0.2 s long, y 50..90 in lane 159..177.
                                 {"open note G4", 1128, 610, kRed},
                                 {"above the open note", 1128, 589, kWhiteLane},
                             });
}

TEST(PianoRollRenderV, NotesEndAtTheHitLineAndOpenNotesNeverSound) {
  TFrame frame;
  frame.Config().SetStrikeMarkView(true);
  frame.Config().SetStrikeKeyView(true);
  frame.Render.Render(2.1);
  ExpectProbes(frame.Render, {
                                 {"C4 has ended: nothing in its lane", 955, 870, kWhiteLane},
                                 {"C#4 sounding", 981, 870, kRed},
                                 {"open note G4 sounding for 0.1 s more", 1128, 870, kRed},
                                 {"open note G4 ends 20 pixels above the hit line", 1128, 859, kWhiteLane},
                                 {"key of C#4 repainted", 981, 940, kRed},
                                 {"key of G4 not repainted", 1128, 1040 - 8, kWhite},
                             });
}

TEST(PianoRollRenderV, MarksThenSoundingKeys) {
  TFrame frame;
  TMusicPianoRollConfig& config = frame.Config();
  config.SetStrikeMarkView(true);
  config.SetStrikeMarkFillColor(kBlue);
  config.SetStrikeMarkPenColor(kGreen);
  frame.Render.Render(0.75);
  // C4's strike point is (0, 480); E4's (84, 480); a circle of radius 16
  // bitmap pixels, without outline while the pen width is 0.
  ExpectProbes(frame.Render, {
                                 {"mark on C4", 960, 1020, kBlue},
                                 {"mark on C4, right side", 974, 1020, kBlue},
                                 {"mark on C4, its edge unoutlined", 960, 1005, kBlue},
                                 {"outside the mark", 960, 1000, kWhite},
                                 {"mark on E4", 1044, 1020, kBlue},
                                 {"no mark on C#4, still to come", 981, 956, kBlack},
                             });
  config.SetStrikeMarkPenWidth(3);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"mark outline", 960, 1005, kGreen}, {"mark inside", 960, 1020, kBlue}});

  config.SetStrikeMarkStyle(TMusicPianoRollStrikeMarkStyle::smRect);
  config.SetStrikeMarkPenWidth(0);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render,
               {{"square mark, corner", 945, 1005, kBlue}, {"beyond the square", 943, 1005, kWhite}});

  // The keys are painted after the marks and cover them.
  config.SetStrikeKeyView(true);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"key C4 over its mark", 960, 1020, kRed},
                              {"key C4", 950, 1035, kRed},
                              {"key C4, upper part", 950, 890, kRed},
                              {"key C#4 not sounding", 981, 940, kBlack}});
}

TEST(PianoRollRenderV, OutlinesFillsAndSwitches) {
  TFrame frame;
  TMusicPianoRollConfig& config = frame.Config();
  config.SetNotePenColor(kGreen);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render,
               {{"note outline of width 0 is one pixel", 940, 850, kGreen}, {"inside it", 941, 850, kRed}});
  config.SetNotePenWidth(4);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"outline of 4 inside the note", 943, 850, kGreen},
                              {"inside it", 944, 850, kRed},
                              {"left of the note", 939, 850, kWhiteLane}});
  // The no-colour value paints no fill; the outline stays.
  config.SetNoteFillColor(536870911);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render,
               {{"unfilled note shows its lane", 955, 855, kWhiteLane}, {"its outline", 940, 850, kGreen}});

  config.SetNoteMultiColor(true);
  config.SetColorVariation(TColorVariation::cvTrackDOS);
  config.SetNotePenWidth(0);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"track 0 blue", 955, 840, kBlue},
                              {"track 1 lime", 1049, 700, kGreen},
                              {"track 2 aqua", 981, 600, 16776960}});

  config.SetLaneView(false);
  config.SetBeatView(false);
  config.SetNoteView(false);
  config.SetPianoBlackKeyView(false);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"no lanes", 960, 540, kBlack},
                              {"no beat lines", 460, 829, kBlack},
                              {"no notes", 955, 840, kBlack},
                              {"no black keys: the white key's cut-out is empty", 981, 940, kBlack},
                              {"white keys stay", 960, 1020, kWhite}});
  config.SetPianoWhiteKeyView(false);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {{"no white keys", 960, 1020, kBlack}});
}

TEST(PianoRollRenderV, NotesOfKeysOutsideTheKeyboardAreNeitherDrawnNorMarked) {
  TFrame frame;
  frame.Config().SetStrikeMarkView(true);
  frame.Config().SetStrikeKeyView(true);
  frame.Render.Render(0.75);
  const QImage without = frame.Render.Bitmap().copy();
  // C8 lies right of the view; a note on it changes no pixel.
  pianoroll::Fill(frame.Roll,
                  {{0, 1, 60, 0}, {0.5, 2, 64, 1}, {1.5, 3, 61, 2}, {2, -1, 67, 0}, {0, 2, 108, 0}},
                  {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6});
  frame.Render.Render(0.75);
  EXPECT_EQ(frame.Render.Bitmap(), without);
}

TEST(PianoRollRenderV, BeatLinesStopAtTheTopOfTheBaseArea) {
  TFrame frame;
  frame.Config().SetScale(0.5);
  frame.Render.Render(0.75);
  // At half scale the base area fills rows 270..810. The beat at 5 s lies
  // at logical y -510 (row 285), the one at 5.5 s at -610: above the base
  // area, so it is not drawn even though row 235 is in the picture.
  ExpectProbes(frame.Render, {{"beat at 5 s", 720, 285, kOlive},
                              {"beat at 5.5 s, beyond the base area", 720, 235, kBlack},
                              {"outside the base area", 720, 260, kBlack},
                              {"lane inside it", 720, 300, kWhiteLane}});
}

// The horizontal layout at 0.75 s: keys from x -960 to -800 (columns
// 0..160), hit line at x -760 (column 200), C4 at rows 520..560, higher
// notes higher.
TEST(PianoRollRenderH, KeysLanesBeatLinesAndNotes) {
  TFrame frame;
  frame.Config().SetStyle(TMusicPianoRollStyle::prsHorizontal);
  frame.Config().SetStrikeMarkView(true);
  frame.Render.Render(0.75);
  ExpectProbes(frame.Render, {
                                 {"white key C4", 100, 540, kWhite},
                                 {"black key C#4 at the outer edge", 60, 519, kBlack},
                                 {"white key C4 below C#4", 60, 550, kWhite},
                                 {"no margin around black keys", 60, 536, kWhite},
                                 {"between the keys and the hit line", 180, 540, kBlack},
                                 {"white lane of C4", 1500, 550, kWhiteLane},
                                 {"no lane over the gap below C4", 1500, 561, kBlack},
                                 {"black lane of C#4", 1500, 515, kBlackLane},
                                 // The beat at 1 s lies 50 pixels right of the hit line.
                                 {"beat line at 1 s", 249, 290, kOlive},
                                 {"beat line at 1 s", 250, 290, kOlive},
                                 {"right of the beat line", 251, 290, kWhiteLane},
                                 {"note C4 from the hit line", 225, 540, kRed},
                                 {"note C4 outline, right", 249, 540, kBlack},
                                 {"beat line beyond the note", 250, 540, kOlive},
                                 {"note C#4 still to come", 500, 519, kRed},
                                 {"open note G4", 470, 370, kRed},
                                 {"right of the open note", 495, 370, kWhiteLane},
                                 {"mark on C4", 140, 540, kRed},
                                 {"no mark on C#4", 76, 519, kBlack},
                             });
}

TEST(PianoRollRenderReal, BachPreludeAtKnownTimes) {
  const QString file = QStringLiteral(PLENVIK_FIXTURES_DIR "/songs/midi/pianomidide-bach_846.mid");
  if (!QFile::exists(file)) GTEST_SKIP() << "no fixture at " << file.toStdString();
  TSongData song;
  ASSERT_TRUE(LoadFromMusicFile(file, song));
  TMusicPianoRoll roll;
  roll.LoadFromSong(song);
  // The first notes: G4 2.632775-2.832775, C5 2.832775-3.032775, E5
  // 3.032775-3.232798, and the beat at 3.2311085 s.
  ASSERT_EQ(roll.Notes().GetNotes(9)->Key(), 67);
  ASSERT_NEAR(roll.Notes().GetNotes(9)->StartSec(), 2.632775, 1e-6);
  ASSERT_EQ(roll.Notes().GetNotes(10)->Key(), 72);
  ASSERT_EQ(roll.Notes().GetNotes(11)->Key(), 76);
  ASSERT_NEAR(roll.Beats().GetNotes(5)->StartSec(), 3.2311085, 1e-6);
  roll.Config().SetStrikeMarkView(true);
  TMusicPianoRollRender render;
  render.SetPianoRoll(&roll);
  render.Render(2.7);
  ExpectProbes(render, {
                           // G4 sounds: lane 159..177, from the hit line up to y 313.
                           {"G4 sounding", 1128, 866, kRed},
                           {"above G4", 1128, 851, kWhiteLane},
                           {"mark on G4", 1128, 1020, kRed},
                           // C5 follows: lane 274..303, y 273..313.
                           {"C5 next", 1248, 833, kRed},
                           {"no mark on C5", 1254, 1020, kWhite},
                           // E5 after it: lane 369..398, y 233..273.
                           {"E5 after", 1343, 793, kRed},
                           // The beat at 3.2311085 s: round(106.2217) = 106 above the hit line.
                           {"beat line", 100, 773, kOlive},
                           {"beat line", 100, 774, kOlive},
                           {"below the beat line", 100, 775, kBlackLane},
                       });
  roll.Config().SetStyle(TMusicPianoRollStyle::prsHorizontal);
  render.Render(2.7);
  // G4 at y -188..-148 (rows 352..392), from the hit line to x -760 + 27.
  ExpectProbes(render, {{"G4 sounding", 210, 370, kRed},
                        {"mark on G4", 140, 370, kRed},
                        {"beat line", 305, 100, kOlive},
                        {"beat line", 306, 100, kOlive}});
}

TEST(PianoRollRender, ExtremeSettingsRenderWithoutACrash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* Name;
    void (*Set)(TMusicPianoRollConfig&);
  } cases[] = {
      {"huge time scale", [](TMusicPianoRollConfig& C) { C.SetTimeScale(1e300); }},
      {"negative time scale", [](TMusicPianoRollConfig& C) { C.SetTimeScale(-200); }},
      {"time scale 0", [](TMusicPianoRollConfig& C) { C.SetTimeScale(0); }},
      {"time scale not a number",
       [](TMusicPianoRollConfig& C) { C.SetTimeScale(std::numeric_limits<double>::quiet_NaN()); }},
      {"huge scale", [](TMusicPianoRollConfig& C) { C.SetScale(1e300); }},
      {"scale 0", [](TMusicPianoRollConfig& C) { C.SetScale(0); }},
      {"negative scale", [](TMusicPianoRollConfig& C) { C.SetScale(-1); }},
      {"infinite scale",
       [](TMusicPianoRollConfig& C) { C.SetScale(std::numeric_limits<double>::infinity()); }},
      {"huge keys and pens",
       [](TMusicPianoRollConfig& C) {
         C.SetWhiteKeyWidth(INT_MAX);
         C.SetWhiteKeyPenWidth(INT_MAX);
         C.SetBlackKeyPadding(INT_MIN);
         C.SetNotePenWidth(INT_MAX);
         C.SetStrikeMarkView(true);
         C.SetStrikeMarkSize(INT_MIN);
         C.SetStrikeMarkPenWidth(INT_MAX);
         C.SetStrikeKeyView(true);
         C.SetStrikeKeyPenWidth(INT_MAX);
       }},
      {"tiny keys, every key on screen",
       [](TMusicPianoRollConfig& C) {
         C.SetWhiteKeyWidth(1);
         C.SetWhiteKeyMargin(0);
         C.SetBlackKeyWidth(1);
       }},
      {"huge margins and offsets",
       [](TMusicPianoRollConfig& C) {
         C.SetKeyBottomMargin(INT_MIN);
         C.SetNoteOffset(INT_MAX);
         C.SetBaseWidth(INT_MAX);
         C.SetBaseHeight(INT_MIN);
         C.SetKeyShift(INT_MIN);
       }},
  };
  for (const bool horizontal : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      TFrame frame;
      // Far-future and broken note times too.
      pianoroll::Fill(frame.Roll,
                      {{0, 1, 60}, {1e300, inf, 62}, {-inf, 1e300, 64}, {nan, nan, 65}, {0.5, nan, 67}},
                      {0, 1e300, -inf, nan});
      frame.Config().SetStrikeMarkView(true);
      if (horizontal) frame.Config().SetStyle(TMusicPianoRollStyle::prsHorizontal);
      c.Set(frame.Config());
      for (double sec : {0.5, -1e300, 1e300, nan}) frame.Render.Render(sec);
    }
  }
}

}  // namespace

namespace {

// A document made on a worker is handed to the page's own: the page's
// frames are those the made one draws.
TEST(PianoRollRenderReal, ADocumentTakenOverDrawsAsTheOneMade) {
  const QString file = QStringLiteral(PLENVIK_FIXTURES_DIR "/songs/midi/pianomidide-bach_846.mid");
  if (!QFile::exists(file)) GTEST_SKIP() << "no fixture at " << file.toStdString();
  TSongData song;
  ASSERT_TRUE(LoadFromMusicFile(file, song));
  TMusicPianoRoll made;
  made.LoadFromSong(song);
  TMusicPianoRollRender madeRender;
  madeRender.SetPianoRoll(&made);
  madeRender.Render(2.7);
  const QImage expected = madeRender.Bitmap().copy();

  TMusicPianoRoll page;
  TMusicPianoRollRender pageRender;
  pageRender.SetPianoRoll(&page);
  pageRender.Render(2.7);  // the page drew its empty document before
  TMusicPianoRoll worker;
  worker.LoadFromSong(song);
  page.TakeContentsFrom(worker);
  pageRender.Render(2.7);
  EXPECT_EQ(pageRender.Bitmap(), expected);
}

}  // namespace
