/*
 * Checks a single scene line: placing its line break, splitting text into speaker and voice, and
 * deleting its files, and also the two kinds of list that hold such lines. Most checks work on
 * objects in memory; the deletion test builds a project folder with a neighbouring file outside
 * it. There the disk is what counts, because the return value is true for names that are skipped
 * as well.
 */
#include "serif/serifscenemsgitem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "persistence/exception.h"
#include "persistence/filebytes.h"

namespace {

// LineIndex is the number of characters in front of the break, with a surrogate pair counted as
// one.
struct TBreakCase {
  const char* Name;
  QString Voice;
  int LineIndex;
  QString Expected;
};

// All CR LF pairs are taken out before the position is counted: "あ\r\nいうえお" with 2 is first
// "あいうえお", then "あい\r\nうえお". The removal repeats until no pair is left. A position of zero or
// less, or one at or past the end, leaves the text without a break.
TEST(SceneMsgItem, SetLinePositionMovesTheOneBreak) {
  const QString emoji = QStringLiteral("\U0001F600");  // one code point, two UTF-16 units
  const TBreakCase cases[] = {
      {"after the third of five", QStringLiteral("あいうえお"), 3, QStringLiteral("あいう\r\nえお")},
      {"at the very end is no break", QStringLiteral("あいうえお"), 5, QStringLiteral("あいうえお")},
      {"beyond the end is no break", QStringLiteral("あいうえお"), 10, QStringLiteral("あいうえお")},
      {"zero removes the break", QStringLiteral("あい\r\nうえお"), 0, QStringLiteral("あいうえお")},
      {"negative removes the break", QStringLiteral("あい\r\nう\r\nえお"), -1, QStringLiteral("あいうえお")},
      {"an old break moves", QStringLiteral("あ\r\nいうえお"), 2, QStringLiteral("あい\r\nうえお")},
      {"empty stays empty", QString(), 3, QString()},
      {"a surrogate pair counts once", emoji + emoji + QStringLiteral("abc"), 1,
       emoji + QStringLiteral("\r\n") + emoji + QStringLiteral("abc")},
      {"and is never split", emoji + emoji + QStringLiteral("abc"), 2,
       emoji + emoji + QStringLiteral("\r\nabc")},
      {"a lone CR or LF stays", QStringLiteral("a\nb\rc"), 0, QStringLiteral("a\nb\rc")},
      // Removing the pair of "\r\r\n\n" leaves another pair behind.
      {"a pair left by removing one goes too", QStringLiteral("あ\r\r\n\nい"), 0, QStringLiteral("あい")},
      {"and is not kept beside the new break", QStringLiteral("あ\r\r\n\nいう"), 2,
       QStringLiteral("あい\r\nう")},
  };
  for (const TBreakCase& c : cases) {
    TSerifSceneMsgItem msg;
    msg.SetVoice(c.Voice);
    msg.SetLinePosition(c.LineIndex);
    EXPECT_EQ(msg.Voice(), c.Expected) << c.Name;
  }

  TSerifSceneMsgList list;
  list.AddNew()->SetVoice(QStringLiteral("abcd"));
  list.AddNew()->SetVoice(QStringLiteral("ef\r\ngh"));
  // The list applies the same position to each of its lines, replacing the break the second one
  // had.
  list.SetLinePosition(1);
  EXPECT_EQ(list.GetMsgs(0)->Voice(), QStringLiteral("a\r\nbcd"));
  EXPECT_EQ(list.GetMsgs(1)->Voice(), QStringLiteral("e\r\nfgh"));
  EXPECT_THROW(list.GetMsgs(2), EListError);
}

// The split is at the first ＞, so later ones belong to the voice. The final CR LF is not stored in
// Voice; Text() adds it again.
TEST(SceneMsgItem, WritingTextSplitsSpeakerAndLine) {
  TSerifSceneMsgItem msg;
  msg.SetChara(QStringLiteral("前"));
  msg.SetText(QStringLiteral("太郎＞こんにちは＞です\r\n"));
  EXPECT_EQ(msg.Chara(), QStringLiteral("太郎"));
  EXPECT_EQ(msg.Voice(), QStringLiteral("こんにちは＞です"));
  EXPECT_EQ(msg.Text(), QStringLiteral("太郎＞こんにちは＞です\r\n"));

  // Without a ＞ the speaker set before stays, and only the final line break is dropped, not the
  // inner one.
  msg.SetText(QStringLiteral("一行\r\n二行\r\n"));
  EXPECT_EQ(msg.Chara(), QStringLiteral("太郎"));
  EXPECT_EQ(msg.Voice(), QStringLiteral("一行\r\n二行"));
}

TEST(SceneMsgItem, DeleteItemFileRemovesOnlyPlainFilesInsideTheProject) {
  QTemporaryDir dir;
  const QString project = dir.filePath(QStringLiteral("project")) + u'/';
  ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("sub")));
  WriteFileBytes(project + QStringLiteral("a.wav"), "w");
  WriteFileBytes(project + QStringLiteral("a.txt"), "t");
  WriteFileBytes(dir.filePath(QStringLiteral("outside.wav")), "o");
  // The link lies inside the project but its target does not, and both have to survive.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside.wav")), project + QStringLiteral("link.wav")));

  TSerifSceneMsgItem msg;
  msg.SetFileNameWave(QStringLiteral("a.wav"));
  msg.SetFileNameText(QStringLiteral("a.txt"));
  EXPECT_TRUE(msg.DeleteItemFile(project));
  EXPECT_FALSE(QFile::exists(project + QStringLiteral("a.wav")));
  EXPECT_FALSE(QFile::exists(project + QStringLiteral("a.txt")));
  EXPECT_TRUE(msg.DeleteItemFile(project));  // already gone: no failure

  // These names are a path out of the project, a folder, the two dot names, a link and an absolute
  // path. Each is passed over without counting as a failure.
  for (const char* name : {"../outside.wav", "sub", ".", "..", "link.wav", "/etc/passwd"}) {
    msg.SetFileNameWave(QString::fromUtf8(name));
    msg.SetFileNameText(QString());
    EXPECT_TRUE(msg.DeleteItemFile(project)) << name;
  }
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outside.wav"))));
  EXPECT_TRUE(QFileInfo(project + QStringLiteral("sub")).isDir());
  // isSymLink looks at the link itself, where an existence check would follow it to the target.
  EXPECT_TRUE(QFileInfo(project + QStringLiteral("link.wav")).isSymLink());
}

// The selection keeps the owner's own pointers, not copies, so clearing or destroying it must not
// delete the lines. The owner has to outlive any use of them.
TEST(SceneMsgListEx, HoldsLinesWithoutOwningThem) {
  TSerifSceneMsgList owner;
  TSerifSceneMsgListEx selection;
  selection.Add(owner.AddNew());
  selection.Add(owner.AddNew());
  EXPECT_EQ(selection.Count(), 2);
  EXPECT_EQ(selection.GetMsgs(1), owner.GetMsgs(1));
  EXPECT_THROW(selection.GetMsgs(2), EListError);
  EXPECT_THROW(selection.GetMsgs(-1), EListError);
  selection.Clear();
  EXPECT_EQ(owner.Count(), 2);
}

}  // namespace
