/*
 * Checks how cast entries are matched by name, what a new entry starts with, and that a damaged
 * cast file is left as it was. The matching and look-up tests work in memory. The file test goes
 * through an ini file in a temporary folder, so each list there is given its file name before it
 * loads or saves.
 */
#include "serif/serifcharaitem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "persistence/exception.h"
#include "persistence/textencoding.h"

namespace {

TEST(CharaItem, MatchIgnoresBlanksAndAsciiCaseOnly) {
  struct TCase {
    const char* Name;
    const char* S;
    bool Match;
  };
  // Name is stored in the entry and S is asked of IsMatch. Blanks count on neither side, the
  // full-width one included, so an empty name matches a string of blanks. The rest has to be equal
  // as a whole: 太郎 does not match 太郎2.
  const TCase cases[] = {
      {"ずんだもん", "ずんだもん", true},
      {"四国 めたん", "四国めたん", true},
      {"四国　めたん", "四 国 め た ん", true},
      {"WhiteCUL", "whitecul", true},
      {"Ｚｕｎ", "ｚｕｎ", false},  // full-width letters keep their case
      {"", "", true},
      {"", " 　", true},
      {"太郎", "太郎2", false},
      {"太郎", "", false},
  };
  for (const TCase& c : cases) {
    TSerifCharaItem chara;
    chara.SetName(QString::fromUtf8(c.Name));
    EXPECT_EQ(chara.IsMatch(QString::fromUtf8(c.S)), c.Match) << c.Name << " / " << c.S;
  }
}

TEST(CharaList, NewEntriesAndLookUp) {
  TSerifCharaList cast;
  TSerifCharaItem* first = cast.AddChara(QStringLiteral("春日部 つむぎ"));
  EXPECT_EQ(first->Keyword(), QStringLiteral("春日部 つむぎ"));
  EXPECT_EQ(first->LayerSerif(), 0);
  EXPECT_EQ(first->LayerWave(), 1);
  EXPECT_DOUBLE_EQ(first->Volume(), 100.0);
  EXPECT_DOUBLE_EQ(first->Pan(), 0.0);
  cast.AddChara(QStringLiteral("Metan"));
  // Differs from the entry before it only in case, so the look-up of METAN below has two
  // candidates, 1 and 2.
  cast.AddChara(QStringLiteral("metan"));

  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("春日部つむぎ")), 0);
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("METAN")), 1);  // the first match
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("つむぎ")), -1);
  // The keyword is shown and edited, never matched.
  first->SetKeyword(QStringLiteral("tsumugi"));
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("tsumugi")), -1);
  // Three entries were added, so 2 is the last valid index.
  EXPECT_THROW(cast.GetCharas(3), EListError);
}

// The cast file is saved again by every import: a bad byte in it must not
// turn its names into code page 932 on that save.
TEST(CharaListFile, OneBadByteNeverGarblesTheNamesOnTheNextSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Charas.ini"));
  // ASSERT macros need a function returning void, which is why write can use them while read,
  // returning the bytes, uses EXPECT.
  const auto write = [&](const QByteArray& Bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
  };
  const auto read = [&] {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const QByteArray valid =
      "\xEF\xBB\xBF" + QStringLiteral("[0]\r\nName=太郎\r\n[1]\r\nName=ずんだもん\r\n").toUtf8();
  for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
    SCOPED_TRACE(mark.isEmpty() ? "without mark" : "with mark");
    QByteArray damaged = mark + valid.mid(3);
    // The byte lands right after 太郎, at the end of the first Name line. A lone 0x80 there is a
    // continuation byte without a lead byte, so the text is no longer valid UTF-8.
    damaged.insert(damaged.indexOf("\r\n[1]"), '\x80');
    write(damaged);
    TSerifCharaList cast;
    cast.SetFilename(path);
    EXPECT_FALSE(cast.LoadFromFile());
    cast.AddChara(QStringLiteral("四国めたん"));  // what an import adds
    // After the failed load the list holds only the new entry; saving it would wipe the names
    // still in the file, so the save has to throw and leave the bytes untouched.
    EXPECT_THROW(cast.SaveToFile(), EFileError);
    EXPECT_EQ(read(), damaged);
  }
  // Load and save of a sound file keeps every character.
  write(valid);
  TSerifCharaList cast;
  cast.SetFilename(path);
  ASSERT_TRUE(cast.LoadFromFile());
  ASSERT_EQ(cast.Count(), 2);
  EXPECT_EQ(cast.GetCharas(0)->Name(), QStringLiteral("太郎"));
  cast.SaveToFile();
  TSerifCharaList back;
  back.SetFilename(path);
  ASSERT_TRUE(back.LoadFromFile());
  EXPECT_EQ(back.GetCharas(0)->Name(), QStringLiteral("太郎"));
  EXPECT_EQ(back.GetCharas(1)->Name(), QStringLiteral("ずんだもん"));
}

}  // namespace
