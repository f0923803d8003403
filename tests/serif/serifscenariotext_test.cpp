/*
 * Checks how pasted script text becomes speakers and lines, how shortcut keys are assigned and
 * found, and how lines are copied out again. One sample script goes through both paste functions,
 * which split it by different rules. Speakers are merged into the list they are given, while lines
 * replace the old ones.
 */
#include "serif/serifscenariotext.h"

#include <gtest/gtest.h>

#include "serif/serifanalyzerchara.h"
#include "serif/serifscenario.h"

namespace {

// Holds one line with the wide mark, one with the ASCII mark, an empty one, and one with blanks
// around both parts that repeats the first speaker.
const QString kScript = QStringLiteral("太郎＞こんにちは\r\n花子>やあ\r\n\r\n  太郎 ＞ またね  \r\n");

QStringList Names(const TSerifScenarioCharaList& Charas) {
  QStringList names;
  for (const TSerifScenarioCharaItem* chara : Charas) names << chara->Name();
  return names;
}

QStringList Serifs(const TSerifScenarioMsgList& Msgs) {
  QStringList serifs;
  for (const TSerifScenarioMsgItem* msg : Msgs) serifs << msg->Chara() + "|" + msg->Serif();
  return serifs;
}

// Of the names found, 太郎 comes twice and ZUNDA matches the existing Zunda, so 太郎, 花子 and ずんだもん
// make the 3 added. A line without a mark is taken whole as a speaker. Rows already there keep
// their key.
TEST(ScenarioPaste, SpeakersSplitAtEitherMarkAndAreAddedOnce) {
  const TSerifAnalyzerCharaList colors;
  TSerifScenarioCharaList charas;
  TSerifScenarioCharaItem* known = charas.AddNew();
  known->SetName(QStringLiteral("Zunda"));
  known->SetKey(QStringLiteral("Z"));
  const QString text = kScript + QStringLiteral("ZUNDA＞x\r\nずんだもん\r\n＞名無し\r\n");
  EXPECT_EQ(PasteScenarioCharas(charas, text, colors), 3);
  // An empty speaker ("＞名無し") adds nothing; A-Z match without case.
  EXPECT_EQ(Names(charas), QStringList({"Zunda", "太郎", "花子", "ずんだもん"}));
  EXPECT_EQ(charas.GetCharas(0)->Key(), QStringLiteral("Z"));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(charas.GetCharas(i)->Enabled()) << i;
  EXPECT_EQ(charas.GetCharas(1)->Color(), 0xFFFFFF);
  EXPECT_EQ(charas.GetCharas(3)->Color(), colors.GetCharaColor(QStringLiteral("ずんだもん")));
  // Without this, the check above would also pass if the colour table knew no such name and gave
  // the default.
  EXPECT_NE(charas.GetCharas(3)->Color(), 0xFFFFFF);
  EXPECT_EQ(PasteScenarioCharas(charas, kScript, colors), 0);
}

// The speaker in front of the wide mark is cut off and not stored, so Chara stays empty. A line
// with only the ASCII mark is kept whole.
TEST(ScenarioPaste, LinesSplitOnlyAtTheWideMarkAndReplaceTheScript) {
  TSerifScenarioMsgList msgs;
  ASSERT_TRUE(PasteScenarioMsgs(msgs, kScript));
  EXPECT_EQ(Serifs(msgs), QStringList({"|こんにちは", "|花子>やあ", "|またね"}));
  EXPECT_EQ(msgs.GetMsgs(1)->Color(), 0xFFFFFF);

  ASSERT_TRUE(PasteScenarioMsgs(msgs, QStringLiteral("ひとつだけ")));
  EXPECT_EQ(Serifs(msgs), QStringList({"|ひとつだけ"}));
  // Text without a line leaves the script as it was.
  for (const QString& empty : {QString(), QStringLiteral("\r\n  \r\n"), QStringLiteral("太郎＞  \r\n＞")})
    EXPECT_FALSE(PasteScenarioMsgs(msgs, empty)) << empty.toStdString();
  EXPECT_EQ(Serifs(msgs), QStringList({"|ひとつだけ"}));
}

// A key belongs to one row at a time: giving "1" to row 1 takes it from row 0.
TEST(ScenarioKeys, AKeyMovesBetweenRowsAndFindsWithoutCase) {
  TSerifScenarioCharaList charas;
  charas.AddNew()->SetName(QStringLiteral("太郎"));
  charas.AddNew()->SetName(QStringLiteral("花子"));
  AssignScenarioKey(charas, 0, QStringLiteral("1"));
  AssignScenarioKey(charas, 1, QStringLiteral("1"));
  EXPECT_EQ(charas.GetCharas(0)->Key(), QString());
  EXPECT_EQ(charas.GetCharas(1)->Key(), QStringLiteral("1"));
  AssignScenarioKey(charas, 5, QStringLiteral("2"));  // no such row: nothing
  AssignScenarioKey(charas, 0, QStringLiteral("C"));
  EXPECT_EQ(IndexOfScenarioKey(charas, QStringLiteral("c")), 0);
  EXPECT_EQ(IndexOfScenarioKey(charas, QStringLiteral("1")), 1);
  EXPECT_EQ(IndexOfScenarioKey(charas, QStringLiteral("2")), -1);
  EXPECT_EQ(IndexOfScenarioKey(charas, QString()), -1);
  for (int key : {int('0'), int('9'), int('A'), int('Z')}) EXPECT_TRUE(IsScenarioKey(key)) << key;
  // The first four are the direct neighbours of the ranges 0-9 and A-Z, so a bound off by one
  // fails here.
  for (int key : {int('/'), int(':'), int('@'), int('['), int(Qt::Key_Delete)})
    EXPECT_FALSE(IsScenarioKey(key)) << key;
}

// The wide mark is written even when a line has no speaker, and the last line ends in CR LF too.
TEST(ScenarioCopy, LinesGoOutInTheVoiceProgramsFormWithCrLf) {
  TSerifScenarioMsgList msgs;
  ASSERT_TRUE(PasteScenarioMsgs(msgs, kScript));
  msgs.GetMsgs(0)->SetChara(QStringLiteral("花子"));
  EXPECT_EQ(ScenarioCopyText(msgs), QStringLiteral("花子＞こんにちは\r\n＞花子>やあ\r\n＞またね\r\n"));
  EXPECT_EQ(ScenarioCopyText(TSerifScenarioMsgList()), QString());
}

}  // namespace
