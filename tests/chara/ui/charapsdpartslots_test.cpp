// The costume's eye, talk and song slots as the part list assigns them, the
// test strip that steps through states, and the slot icons of a part row.
#include "chara/charapsdpartslots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

#include "chara/charapsditem.h"
#include "chara/ui/framecharapsdtest.h"
#include "chara/ui/listboxeditpart.h"
#include "chara/ui/partsloticons.h"

namespace {

// Lists the slots in index order, so a comparison also catches a write to a neighbouring slot.
QList<int> EyeSlots(const TCharaPSDItem& C) {
  QList<int> values;
  for (int i = 0; i < kEyeSlotCount; ++i) values << C.EyeSyncBlink().Eyes(i);
  return values;
}
QList<int> TalkSlots(const TCharaPSDItem& C) {
  QList<int> values;
  for (int i = 0; i < kTalkSlotCount; ++i) values << C.LipSyncTalk().Mouths(i);
  return values;
}
QList<int> SongSlots(const TCharaPSDItem& C) {
  QList<int> values;
  for (int i = 0; i < kSongSlotCount; ++i) values << C.LipSyncSong().Mouths(i);
  return values;
}

TEST(CharaPSDPartSlots, AnEyePartMovesBetweenStatesAndTagZeroOnlyRemovesIt) {
  TCharaPSDItem c;
  // An eye tag is the slot index itself: tag 1 fills slot 1, and tag 5 the last of the six.
  ASSERT_TRUE(AssignEyeSlot(c, 7, 1));
  ASSERT_TRUE(AssignEyeSlot(c, 9, 5));
  EXPECT_EQ(c.Base().EyeStyle(), 1);
  // A part sits in one eye slot at most, so the move to slot 3 must also empty slot 1.
  ASSERT_TRUE(AssignEyeSlot(c, 7, 3));
  EXPECT_EQ(EyeSlots(c), QList<int>({0, 0, 0, 7, 0, 9}));
  EXPECT_EQ(PartEyeSlot(c, 7), 3);

  // Switched off by hand, because the assignments above left it at 1 and a removal that switched
  // it on again would otherwise go unnoticed.
  c.Base().SetEyeStyle(0);
  ASSERT_TRUE(AssignEyeSlot(c, 7, 0));
  EXPECT_EQ(EyeSlots(c), QList<int>({0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(c.Base().EyeStyle(), 0);  // taking a part out switches nothing on
  EXPECT_EQ(PartEyeSlot(c, 7), -1);
}

// Song tags run from 1 to 7 for slots 0 to 6, so tag 7 fills slot 6, while talk tag 5 fills talk
// slot 5. Mixing up the two mappings shifts a mouth by one.
TEST(CharaPSDPartSlots, SongTagsNameTheSlotBeforeThemAndTalkTagsTheirOwn) {
  TCharaPSDItem c;
  ASSERT_TRUE(AssignSongSlot(c, 4, 1));  // "通常"
  ASSERT_TRUE(AssignSongSlot(c, 5, 7));  // "ん"
  EXPECT_EQ(SongSlots(c), QList<int>({4, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(c.Base().SongStyle(), 1);
  ASSERT_TRUE(AssignTalkSlot(c, 4, 5));
  EXPECT_EQ(TalkSlots(c), QList<int>({0, 0, 0, 0, 0, 4}));
  EXPECT_EQ(c.Base().LipStyle(), 1);
  // One part may be a talk and a song mouth at once.
  EXPECT_EQ(PartTalkSlot(c, 4), 5);
  EXPECT_EQ(PartSongSlot(c, 4), 0);
}

// All cases run on the same costume without a reset, which works because each refused call has to
// leave the slots and the eye style as they were.
TEST(CharaPSDPartSlots, TagsOutOfRangeAndPartsBelowOneChangeNothing) {
  TCharaPSDItem c;
  ASSERT_TRUE(AssignEyeSlot(c, 3, 2));
  ASSERT_TRUE(AssignTalkSlot(c, 3, 2));
  // Tag 2 lands in song slot 1, unlike the eye and talk calls above, which fill slot 2.
  ASSERT_TRUE(AssignSongSlot(c, 3, 2));
  c.Base().SetEyeStyle(0);
  const struct {
    const char* Name;
    std::function<bool(TCharaPSDItem&)> Assign;
  } cases[] = {
      {"eye tag 6", [](TCharaPSDItem& C) { return AssignEyeSlot(C, 3, 6); }},
      {"eye tag -1", [](TCharaPSDItem& C) { return AssignEyeSlot(C, 3, -1); }},
      {"talk tag 6", [](TCharaPSDItem& C) { return AssignTalkSlot(C, 3, 6); }},
      {"song tag 8", [](TCharaPSDItem& C) { return AssignSongSlot(C, 3, 8); }},
      {"no part", [](TCharaPSDItem& C) { return AssignEyeSlot(C, 0, 4); }},
      {"no part, tag 0", [](TCharaPSDItem& C) { return AssignSongSlot(C, -1, 0); }},
  };
  for (const auto& k : cases) {
    EXPECT_FALSE(k.Assign(c)) << k.Name;
    EXPECT_EQ(EyeSlots(c), QList<int>({0, 0, 3, 0, 0, 0})) << k.Name;
    EXPECT_EQ(TalkSlots(c), QList<int>({0, 0, 3, 0, 0, 0})) << k.Name;
    EXPECT_EQ(SongSlots(c), QList<int>({0, 3, 0, 0, 0, 0, 0})) << k.Name;
    EXPECT_EQ(c.Base().EyeStyle(), 0) << k.Name;
  }
  // Empty slots hold 0, which names no part.
  EXPECT_EQ(PartEyeSlot(c, 0), -1);
}

// Each reset clears only its own kind. The face style is set as a control and has to survive all
// three.
TEST(CharaPSDPartSlots, ResetsEmptyTheirKindAndSwitchItOff) {
  TCharaPSDItem c;
  AssignEyeSlot(c, 1, 1);
  AssignTalkSlot(c, 2, 2);
  AssignSongSlot(c, 3, 3);
  c.Base().SetFaceStyle(1);
  ResetTalkSlots(c);
  // The parentheses matter: this is six zeros, whereas braces would make a list of the two values
  // 6 and 0.
  EXPECT_EQ(TalkSlots(c), QList<int>(6, 0));
  EXPECT_EQ(c.Base().LipStyle(), 0);
  EXPECT_EQ(c.Base().EyeStyle(), 1);
  ResetEyeSlots(c);
  ResetSongSlots(c);
  EXPECT_EQ(EyeSlots(c), QList<int>(6, 0));
  EXPECT_EQ(SongSlots(c), QList<int>(7, 0));
  EXPECT_EQ(c.Base().EyeStyle() + c.Base().SongStyle(), 0);
  EXPECT_EQ(c.Base().FaceStyle(), 1);
}

TEST(FrameCharaPSDTest, TheWheelStepsWithinTheStatesAndReportsOnlyChanges) {
  TFrameCharaPSDTest strip;
  QList<int> reported;
  // Has to be set before Add, which already reports index 0.
  strip.OnIndexChanged = [&](QObject*, int Index) { reported << Index; };
  strip.Add({"a", "b", "c"});
  EXPECT_EQ(reported, QList<int>({0}));
  // Sends one wheel notch straight to the strip, so its effect can be checked on return. A
  // positive delta steps forward. The event must be accepted even at the last state or with no
  // states at all.
  auto turn = [&](int Delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &event);
    EXPECT_TRUE(event.isAccepted());
  };
  turn(120);
  turn(120);
  EXPECT_EQ(strip.Index(), 2);
  EXPECT_EQ(strip.PanelList()->text(), "c");
  // Already at the last of three states, so the index stays 2 and nothing is reported.
  turn(120);
  EXPECT_EQ(reported, QList<int>({0, 1, 2}));
  turn(-120);
  EXPECT_EQ(strip.Index(), 1);
  // An index past the end is clamped to the last state, here from 99 to 2.
  strip.SetIndex(99);
  EXPECT_EQ(strip.Index(), 2);
  // Adding the same states again still reports the first.
  strip.Add({"x", "y"});
  EXPECT_EQ(reported.last(), 0);
  EXPECT_EQ(strip.Text(), "x");

  strip.Add({});
  EXPECT_EQ(strip.Index(), -1);
  // Counted after the list was emptied, so only the calls that follow are held to silence. With no
  // states the index stays -1, even when 0 is asked for.
  const int count = int(reported.size());
  strip.SetIndex(0);
  turn(120);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(reported.size(), count);
}

// A drawn row: which icon (if any) each of the two squares holds.
struct TRowIcons {
  QImage Row;
  // Square 0 covers x 0 to 23 and square 1 covers x 24 to 47. The icon is converted first because
  // images of different formats do not compare equal.
  bool Holds(int Square, const QImage& Icon) const {
    return Row.copy(Square * 24, 0, 24, 24) == Icon.convertToFormat(Row.format());
  }
};

// Config may be null, which draws the row without a costume.
TRowIcons DrawRow(const TCharaPSDItem* Config, int PartIndex, const TImageList& Eye, const TImageList& Talk,
                  const TImageList& Song) {
  QImage row(200, 24, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so without the fill two drawings of the same row
  // could differ.
  row.fill(Qt::transparent);
  QPainter painter(&row);
  DrawPartRow(painter, 1, QRect(0, 0, 200, 24), false, QStringLiteral("x"), Config, PartIndex, Eye, Talk,
              Song);
  painter.end();
  return {row};
}

// What a square shows with no icon: the row's own colour over it.
QImage Background(const TImageList& Eye, const TImageList& Talk, const TImageList& Song) {
  // Taken from the first square but compared with the second as well, so it relies on the row
  // having one colour across both.
  return DrawRow(nullptr, 0, Eye, Talk, Song).Row.copy(0, 0, 24, 24);
}

// Blends the icon as the row does, since its transparent pixels let the row's colour through.
// Comparing with the bare icon would fail there.
QImage Over(const QImage& Back, const QImage& Icon) {
  QImage out = Back.copy();
  QPainter painter(&out);
  painter.drawImage(0, 0, Icon);
  return out;
}

TEST(ListBoxEditPart, ARowShowsTheTalkIconFirstAndTheSongIconSecond) {
  TImageList eye, talk, song;
  FillPartSlotImages(eye, talk, song);
  // The counts must match the slot counts, because a slot's index picks its image.
  ASSERT_EQ(eye.Count(), 6);
  ASSERT_EQ(talk.Count(), 6);
  ASSERT_EQ(song.Count(), 7);
  const QImage back = Background(eye, talk, song);

  TCharaPSDItem c;
  AssignTalkSlot(c, 5, 2);
  AssignSongSlot(c, 5, 4);  // slot 3, "う"
  TRowIcons both = DrawRow(&c, 5, eye, talk, song);
  EXPECT_TRUE(both.Holds(0, Over(back, talk.Image(2).toImage())));
  EXPECT_TRUE(both.Holds(1, Over(back, song.Image(3).toImage())));

  // An eye part uses the first square, the one a talk icon would take, and leaves the second
  // empty.
  AssignEyeSlot(c, 6, 4);
  TRowIcons eyeOnly = DrawRow(&c, 6, eye, talk, song);
  EXPECT_TRUE(eyeOnly.Holds(0, Over(back, eye.Image(4).toImage())));
  EXPECT_TRUE(eyeOnly.Holds(1, back));

  // A part in no slot, a list without that picture, and no costume: no icon.
  EXPECT_TRUE(DrawRow(&c, 9, eye, talk, song).Holds(0, back));
  // Holds only image 0, while part 5 sits in talk slot 2. The first square then stays blank, and
  // the part's song icon does not move into it.
  TImageList shortTalk;
  shortTalk.SetSize(24, 24);
  shortTalk.Add(talk.Image(0).toImage());
  EXPECT_TRUE(DrawRow(&c, 5, eye, shortTalk, song).Holds(0, back));
  EXPECT_TRUE(DrawRow(nullptr, 5, eye, talk, song).Holds(1, back));
  // Every slot has its own picture.
  EXPECT_NE(DrawEyeSlotIcon(1), DrawEyeSlotIcon(5));
  EXPECT_NE(DrawTalkSlotIcon(2), DrawTalkSlotIcon(3));
  EXPECT_NE(DrawSongSlotIcon(1), DrawSongSlotIcon(2));
}

}  // namespace
