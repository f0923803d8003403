#include "serif/serifcharaitem.h"

#include <gtest/gtest.h>

#include "persistence/exception.h"

namespace {

TEST(CharaItem, MatchIgnoresBlanksAndAsciiCaseOnly) {
  struct TCase {
    const char* Name;
    const char* S;
    bool Match;
  };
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
  cast.AddChara(QStringLiteral("metan"));

  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("春日部つむぎ")), 0);
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("METAN")), 1);  // the first match
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("つむぎ")), -1);
  // The keyword is shown and edited, never matched.
  first->SetKeyword(QStringLiteral("tsumugi"));
  EXPECT_EQ(cast.indexOfKeyword(QStringLiteral("tsumugi")), -1);
  EXPECT_THROW(cast.GetCharas(3), EListError);
}

}  // namespace
