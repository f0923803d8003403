/*
 * Checks the line-break editing and message-drawing helpers against tables of input and expected
 * output. Only CR LF counts as a line break, and breaks are numbered from zero in text order. The
 * move tests compare the whole returned string, so a lost or doubled break shows up too. The
 * remaining tests cover the toggled ending, item heights, row markers and text colour.
 */
#include "serif/seriflinebreaks.h"

#include <gtest/gtest.h>

namespace {

// "|" stands for a line break (CR LF) in the tables.
QString B(QString Text) { return Text.replace(u'|', QStringLiteral("\r\n")); }

// LineIndex numbers a break, not a row or a character: in "あ|いう|え" the number 1 is the break
// before え.
struct TMoveCase {
  const char* Name;
  QString Voice;
  int LineIndex;
  QString Expected;
};

// A number that no break has makes a new break before the last character: "あい|うえお" holds only
// break 0, so 1 gives "あい|うえ|お". An existing break moves one whole character and stops at the
// start of the text or beside another break.
TEST(LineBreaks, MovingTheSelectedBreakLeft) {
  const TMoveCase cases[] = {
      {"no break: one before the last character", B("あいうえお"), 0, B("あいうえ|お")},
      {"no break with that number: a new one", B("あい|うえお"), 1, B("あい|うえ|お")},
      {"one character earlier", B("あいう|えお"), 0, B("あい|うえお")},
      {"the second break", B("あ|いう|え"), 1, B("あ|い|うえ")},
      {"up to a neighbouring break", B("あ|い|う"), 1, B("あ||いう")},
      {"onto a neighbouring break: stays", B("あ||い"), 1, B("あ||い")},
      {"at the start: stays", B("|あい"), 0, B("|あい")},
      {"to the start", B("あ|い"), 0, B("|あい")},
      {"one character: nothing", B("あ"), 0, B("あ")},
      {"empty", QString(), 0, QString()},
      {"a surrogate pair is never split", QStringLiteral("あ𠮷"), 0, QStringLiteral("あ\r\n𠮷")},
      {"a surrogate pair is stepped over whole", QStringLiteral("あ𠮷\r\nい"), 0,
       QStringLiteral("あ\r\n𠮷い")},
  };
  for (const TMoveCase& c : cases) EXPECT_EQ(MoveLineBreakPrev(c.Voice, c.LineIndex), c.Expected) << c.Name;
}

// Unlike the move to the left, a number that no break has changes nothing here. A break that would
// land behind the last character is removed, which is how a break made by a left move is taken
// back.
TEST(LineBreaks, MovingTheSelectedBreakRight) {
  const TMoveCase cases[] = {
      {"one character later", B("あい|うえお"), 0, B("あいう|えお")},
      {"past the last character: gone", B("あいうえ|お"), 0, B("あいうえお")},
      {"at the very end: gone", B("あい|"), 0, B("あい")},
      {"up to a neighbouring break", B("あ|い|う"), 0, B("あい||う")},
      {"onto a neighbouring break: stays", B("あ||い"), 0, B("あ||い")},
      {"the second break", B("あ|い|うえ"), 1, B("あ|いう|え")},
      {"no break with that number: nothing", B("あいう"), 0, B("あいう")},
      {"a negative number: nothing", B("あ|いう"), -1, B("あ|いう")},
      {"a surrogate pair is stepped over whole", QStringLiteral("あ\r\n𠮷い"), 0,
       QStringLiteral("あ𠮷\r\nい")},
  };
  for (const TMoveCase& c : cases) EXPECT_EQ(MoveLineBreakNext(c.Voice, c.LineIndex), c.Expected) << c.Name;
  // Left then right gives the five characters back.
  EXPECT_EQ(MoveLineBreakNext(MoveLineBreakPrev(QStringLiteral("abcde"), 0), 0), QStringLiteral("abcde"));
}

// A trailing line break or plain blank does not count as the ending and is dropped. If the text
// then ends in Full or Half, that mark goes; otherwise Full is appended, so "はい?" becomes "はい" but
// "何？" toggled with ！ becomes "何？！". Text of blanks alone keeps its blanks.
TEST(LineBreaks, TogglingTheEnding) {
  const QChar question(0xFF1F), exclamation(0xFF01);
  const struct {
    const char* Name;
    QString Voice;
    QChar Full, Half;
    QString Expected;
  } cases[] = {
      {"a kana and a blank: the blank goes, ？ comes", QStringLiteral("はい "), question, u'?',
       QStringLiteral("はい？")},
      {"？ removed", QStringLiteral("はい？"), question, u'?', QStringLiteral("はい")},
      {"? removed", QStringLiteral("はい?"), question, u'?', QStringLiteral("はい")},
      {"trailing line break dropped", B("はい|"), question, u'?', QStringLiteral("はい？")},
      {"！ removed", QStringLiteral("よし！"), exclamation, u'!', QStringLiteral("よし")},
      {"! after ？: appended", QStringLiteral("何？"), exclamation, u'!', QStringLiteral("何？！")},
      {"an ideographic blank stays", QStringLiteral("はい　"), question, u'?', QStringLiteral("はい　？")},
      {"blank only: unchanged", QStringLiteral("  "), question, u'?', QStringLiteral("  ")},
      {"empty: unchanged", QString(), question, u'?', QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(ToggleLineEnding(c.Voice, c.Full, c.Half), c.Expected) << c.Name;
}

TEST(LineBreaks, HeightsMarkersAndContrast) {
  EXPECT_EQ(LineBreakCount(B("あ|い|う")), 2);
  EXPECT_EQ(LineBreakCount(QStringLiteral("あ\nい\rう")), 0);
  // Three rows, the speaker band (20 + 2) and two margins of 6.
  EXPECT_EQ(MsgItemHeight(B("あ|い|う"), 20), 3 * 20 + 22 + 12);
  // Empty text still takes one row: 20 + 22 + 12 = 54.
  EXPECT_EQ(MsgItemHeight(QString(), 20), 20 + 22 + 12);

  // The second argument is the current row, from zero. The last row shows ← even when it is the
  // current one.
  EXPECT_EQ(RowMarkers(3, 0), QStringList({"▼", "↓", "←"}));
  EXPECT_EQ(RowMarkers(3, 1), QStringList({"↓", "▼", "←"}));
  EXPECT_EQ(RowMarkers(3, 2), QStringList({"↓", "↓", "←"}));
  EXPECT_EQ(RowMarkers(1, 0), QStringList({"←"}));

  // Black text starts at the threshold itself: against 186, grey 186 gives black and grey 185
  // gives white.
  const struct {
    QColor Back;
    int Threshold;
    QColor Text;
  } contrast[] = {{QColor(0, 0, 0x80), 186, Qt::white},  // navy ($800000)
                  {Qt::white, 186, Qt::black},
                  {QColor(0xEE, 0xEE, 0xEE), 186, Qt::black},
                  {QColor(185, 185, 185), 186, Qt::white},
                  {QColor(186, 186, 186), 186, Qt::black},
                  {QColor(150, 150, 150), 128, Qt::black},
                  // The weights add up to 1: a grey's luminance is its level,
                  // not a rounding below it.
                  {QColor(128, 128, 128), 128, Qt::black},
                  {QColor(127, 127, 127), 128, Qt::white}};
  for (const auto& c : contrast)
    EXPECT_EQ(ContrastColor(c.Back, c.Threshold), c.Text)
        << c.Back.name().toStdString() << " " << c.Threshold;
}

}  // namespace
