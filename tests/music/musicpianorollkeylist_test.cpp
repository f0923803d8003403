// Key layouts of the piano roll: which keys are laid out, where, their note
// lanes, outlines and strike points, in both layouts.
#include "music/musicpianorollkeylist.h"

#include <gtest/gtest.h>

#include <climits>

#include "music/musicpianoroll.h"

namespace {

struct TCount {
  int White = 0, Black = 0;
  int FirstWhite = 0, LastWhite = 0;  // notes of the first and last white key
};

TCount Count(const TMusicPianoRollKeyList& Keys) {
  TCount count;
  for (int i = 0; i < Keys.GetCount(); ++i) {
    const TMusicPianoRollKeyItem& key = Keys.GetItem(i);
    if (key.IsBlackKey) {
      ++count.Black;
    } else {
      if (count.White++ == 0) count.FirstWhite = key.Key;
      count.LastWhite = key.Key;
    }
  }
  return count;
}

const TMusicPianoRollKeyItem& Key(const TMusicPianoRollKeyList& Keys, int Note) {
  const int index = Keys.IndexOfKey(Note);
  EXPECT_GE(index, 0) << Note;
  return Keys.GetItem(index < 0 ? 0 : index);
}

TEST(PianoRollWhiteKeys, NumberingAroundMiddleC) {
  const struct {
    int I, Note;
    bool Black;
  } cases[] = {{0, 60, true},  {1, 62, true},   {2, 64, false},  {3, 65, true},
               {6, 71, false}, {7, 72, true},   {-1, 59, false}, {-2, 57, true},
               {-7, 48, true}, {-8, 47, false}, {-23, 21, true}, {23, 100, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(WhiteKeyNote(c.I), c.Note) << c.I;
    EXPECT_EQ(WhiteKeyHasBlack(c.I), c.Black) << c.I;
  }
}

TEST(PianoRollVKeyList, KeyCountsAndShifts) {
  const struct {
    const char* Name;
    int KeyShift, BaseWidth, WhiteKeyWidth;
    TCount Expected;
    int MiddleCLeft, MiddleCRight;
  } cases[] = {
      // 1920 wide, white pitch 42: white keys -23..23 (A0..E7), middle C on x = 0.
      {"defaults", 0, 1920, 40, {47, 33, 21, 100}, -20, 20},
      // One octave to the right: middle C centred on x = 294.
      {"one octave up", 7, 1920, 40, {47, 33, 9, 88}, 274, 314},
      {"one white key down", -1, 1920, 40, {47, 32, 23, 101}, -62, -22},
      {"narrow view", 0, 100, 40, {3, 1, 59, 62}, -20, 20},
      // Keys of width 0 on a pitch of 2: all 257 white keys fit; black keys
      // are made for i -100..100 only.
      {"all keys", 0, 1920, 0, {257, 143, -159, 280}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMusicPianoRoll roll;
    roll.Config().SetKeyShift(c.KeyShift);
    roll.Config().SetBaseWidth(c.BaseWidth);
    roll.Config().SetWhiteKeyWidth(c.WhiteKeyWidth);
    TMusicPianoRollVKeyList keys;
    keys.BuildLayout(roll);
    const TCount count = Count(keys);
    EXPECT_EQ(count.White, c.Expected.White);
    EXPECT_EQ(count.Black, c.Expected.Black);
    EXPECT_EQ(count.FirstWhite, c.Expected.FirstWhite);
    EXPECT_EQ(count.LastWhite, c.Expected.LastWhite);
    EXPECT_EQ(Key(keys, 60).XLeft, c.MiddleCLeft);
    EXPECT_EQ(Key(keys, 60).XRight, c.MiddleCRight);
  }
}

TEST(PianoRollVKeyList, LanesGiveWayToBlackKeys) {
  TMusicPianoRoll roll;
  TMusicPianoRollVKeyList keys;
  keys.BuildLayout(roll);
  const struct {
    int Note, XLeft, XRight, NoteXLeft, NoteXRight;
  } cases[] = {
      {60, -20, 20, -20, 9},   // C: cut on the right by C#
      {61, 9, 33, 9, 33},      // C#: its own extent
      {62, 22, 62, 33, 51},    // D: cut on both sides
      {64, 64, 104, 75, 104},  // E: cut on the left only
      {65, 106, 146, 106, 135}, {67, 148, 188, 159, 177},
      {71, 232, 272, 243, 272}, {59, -62, -22, -51, -22},  // B below middle C
  };
  for (const auto& c : cases) {
    const TMusicPianoRollKeyItem& key = Key(keys, c.Note);
    EXPECT_EQ(key.XLeft, c.XLeft) << c.Note;
    EXPECT_EQ(key.XRight, c.XRight) << c.Note;
    EXPECT_EQ(key.NoteXLeft, c.NoteXLeft) << c.Note;
    EXPECT_EQ(key.NoteXRight, c.NoteXRight) << c.Note;
  }
  EXPECT_EQ(keys.IndexOfKey(108), -1) << "C8 lies right of the view";
  EXPECT_EQ(keys.IndexOfKey(20), -1);
}

TEST(PianoRollVKeyList, OutlinesAndStrikePoints) {
  TMusicPianoRoll roll;
  roll.Config().SetBlackKeyTopOffset(4);
  TMusicPianoRollVKeyList keys;
  keys.BuildLayout(roll);
  // Upper edge b = 540 - 200 = 340; cut-outs reach n = 340 + 4 + 96 = 440.
  const std::vector<QPoint> c = {{-20, 500}, {20, 500},  {20, 440},  {9, 440},
                                 {9, 340},   {-20, 340}, {-20, 440}, {-20, 440}};
  EXPECT_EQ(Key(keys, 60).KeyPolygon, c);
  const std::vector<QPoint> d = {{22, 500}, {62, 500}, {62, 440}, {51, 440},
                                 {51, 340}, {33, 340}, {33, 440}, {22, 440}};
  EXPECT_EQ(Key(keys, 62).KeyPolygon, d);
  const std::vector<QPoint> cSharp = {{9, 344}, {33, 344}, {33, 440}, {9, 440}};
  EXPECT_EQ(Key(keys, 61).KeyPolygon, cSharp);
  EXPECT_EQ(Key(keys, 60).StrikeMarkPoint, QPoint(0, 480));
  EXPECT_EQ(Key(keys, 61).StrikeMarkPoint, QPoint(21, 420));
  EXPECT_EQ(Key(keys, 59).StrikeMarkPoint, QPoint(-42, 480));
  // Halves of odd extents are truncated toward zero on both sides of 0.
  roll.Config().SetWhiteKeyWidth(41);
  keys.BuildLayout(roll);
  EXPECT_EQ(Key(keys, 60).XLeft, -20);               // round(-20.5), halves to even
  EXPECT_EQ(Key(keys, 60).XRight, 20);               // round(20.5)
  EXPECT_EQ(Key(keys, 59).XLeft, -64);               // round(-63.5)
  EXPECT_EQ(Key(keys, 59).XRight, -22);              // round(-22.5)
  EXPECT_EQ(Key(keys, 62).StrikeMarkPoint.x(), 43);  // (22 + 64) / 2
  EXPECT_EQ(Key(keys, 59).StrikeMarkPoint.x(), -43);
}

TEST(PianoRollHKeyList, KeysRunUpTheLeftEdge) {
  TMusicPianoRoll roll;
  TMusicPianoRollHKeyList keys;
  keys.BuildLayout(roll);
  const TCount count = Count(keys);
  // 1080 high: white keys i -13..13 (D2..B5); higher notes stand higher.
  EXPECT_EQ(count.White, 27);
  EXPECT_EQ(count.Black, 19);
  EXPECT_EQ(count.FirstWhite, 38);
  EXPECT_EQ(count.LastWhite, 83);
  const struct {
    int Note, XLeft, XRight;
  } cases[] = {{60, -20, 20}, {61, -33, -9}, {62, -62, -22}, {59, 22, 62}};
  for (const auto& c : cases) {
    const TMusicPianoRollKeyItem& key = Key(keys, c.Note);
    EXPECT_EQ(key.XLeft, c.XLeft) << c.Note;
    EXPECT_EQ(key.XRight, c.XRight) << c.Note;
    EXPECT_EQ(key.NoteXLeft, c.XLeft) << "lanes are not cut";
    EXPECT_EQ(key.NoteXRight, c.XRight);
  }
  // White keys reach from the view's left edge (-960) to -800, with a
  // cut-out to -864 where a black key overlaps.
  const std::vector<QPoint> c = {{-960, -20}, {-800, -20}, {-800, 20},  {-960, 20},
                                 {-960, -9},  {-864, -9},  {-864, -20}, {-960, -20}};
  EXPECT_EQ(Key(keys, 60).KeyPolygon, c);
  const std::vector<QPoint> d = {{-960, -62}, {-800, -62}, {-800, -22}, {-960, -22},
                                 {-960, -22}, {-864, -22}, {-864, -33}, {-960, -33},
                                 {-960, -51}, {-864, -51}, {-864, -62}, {-960, -62}};
  EXPECT_EQ(Key(keys, 62).KeyPolygon, d);
  // B has A# below it only (51..75, clipped to 51..62).
  const std::vector<QPoint> b = {{-960, 22}, {-800, 22}, {-800, 62}, {-960, 62},
                                 {-960, 62}, {-864, 62}, {-864, 51}, {-960, 51}};
  EXPECT_EQ(Key(keys, 59).KeyPolygon, b);
  const std::vector<QPoint> cSharp = {{-960, -33}, {-864, -33}, {-864, -9}, {-960, -9}};
  EXPECT_EQ(Key(keys, 61).KeyPolygon, cSharp);
  EXPECT_EQ(Key(keys, 60).StrikeMarkPoint, QPoint(-820, 0));
  EXPECT_EQ(Key(keys, 61).StrikeMarkPoint, QPoint(-884, -21));
}

TEST(PianoRollHKeyList, OverlappingBlackKeysMakeOneCutOut) {
  TMusicPianoRoll roll;
  // Black keys as wide as the white pitch overlap each other inside D.
  roll.Config().SetBlackKeyWidth(44);
  TMusicPianoRollHKeyList keys;
  keys.BuildLayout(roll);
  // C# spans -43..1 and D# -85..-41: together they cover D (-62..-22) whole.
  const std::vector<QPoint> d = {{-960, -62}, {-800, -62}, {-800, -22}, {-960, -22},
                                 {-960, -22}, {-864, -22}, {-864, -62}, {-960, -62}};
  EXPECT_EQ(Key(keys, 62).KeyPolygon, d);
}

TEST(PianoRollKeyLists, ExtremeSettingsStayInRange) {
  const struct {
    const char* Name;
    void (*Set)(TMusicPianoRollConfig&);
  } cases[] = {
      {"huge shift", [](TMusicPianoRollConfig& C) { C.SetKeyShift(INT_MAX); }},
      {"huge negative shift", [](TMusicPianoRollConfig& C) { C.SetKeyShift(INT_MIN); }},
      {"huge keys",
       [](TMusicPianoRollConfig& C) {
         C.SetWhiteKeyWidth(INT_MAX);
         C.SetWhiteKeyMargin(INT_MAX);
         C.SetBlackKeyWidth(INT_MIN);
         C.SetWhiteKeyHeight(INT_MAX);
         C.SetBlackKeyHeight(INT_MAX);
         C.SetBlackKeyTopOffset(INT_MAX);
         C.SetStrikeMarkOffsetY(INT_MIN);
       }},
      {"negative sizes",
       [](TMusicPianoRollConfig& C) {
         C.SetBaseWidth(-1920);
         C.SetBaseHeight(INT_MIN);
         C.SetKeyBottomMargin(INT_MIN);
         C.SetWhiteKeyWidth(-40);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMusicPianoRoll roll;
    c.Set(roll.Config());
    TMusicPianoRollVKeyList vertical;
    vertical.BuildLayout(roll);
    TMusicPianoRollHKeyList horizontal;
    horizontal.BuildLayout(roll);
    for (const TMusicPianoRollKeyList* keys :
         {static_cast<TMusicPianoRollKeyList*>(&vertical), static_cast<TMusicPianoRollKeyList*>(&horizontal)})
      for (int i = 0; i < keys->GetCount(); ++i)
        for (const QPoint& point : keys->GetItem(i).KeyPolygon) {
          EXPECT_LE(std::abs(qint64(point.x())), qint64(1) << 30);
          EXPECT_LE(std::abs(qint64(point.y())), qint64(1) << 30);
        }
  }
}

}  // namespace
