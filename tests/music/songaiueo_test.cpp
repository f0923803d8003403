/*
 * Tests the lookup of the vowel a lyric character is sung on. The first test rebuilds the whole
 * table from a spelled-out string, compares it in order and feeds each key back through the
 * lookups. The second tries single lyrics, including upper case, long-vowel marks and characters
 * without an entry.
 */
#include "music/songaiueo.h"

#include <gtest/gtest.h>

namespace {

// The table spelled out here character by character, independent of how the
// dictionary builds it: each character followed by its vowel.
const char16_t kHiraganaWithVowels[] =
    u"あaいiうuえeおo かaきiくuけeこo さaしiすuせeそo たaちiつuてeとo なaにiぬuねeのo "
    u"はaひiふuへeほo まaみiむuめeもo やaゆuよo らaりiるuれeろo わaをo んn "
    u"がaぎiぐuげeごo ざaじiずuぜeぞo だaぢiづuでeどo ばaびiぶuべeぼo ぱaぴiぷuぺeぽo "
    u"ぁaぃiぅuぇeぉo ゃaゅuょo っn";

TEST(SongAIUEO, WholeTableInItsOrder) {
  QStringList expected = {"a=a", "i=i", "u=u", "e=e", "o=o", "wo=o"};
  QStringList katakana;
  const QString spelled = QString::fromUtf16(kHiraganaWithVowels);
  // Characters come in pairs, so the inner ++i steps over the vowel: "かa" gives か=a, and U+304B +
  // 0x60 = U+30AB gives カ=a for the katakana list.
  for (qsizetype i = 0; i < spelled.size(); ++i) {
    if (spelled[i] == u' ') continue;
    expected.append(QString(spelled[i]) + u'=' + spelled[i + 1]);
    katakana.append(QString(QChar(spelled[i].unicode() + 0x60)) + u'=' + spelled[i + 1]);
    ++i;
  }
  expected += katakana;
  expected.append("ヴ=u");
  const TSongAIUEO dictionary;
  // 6 romaji lines, 80 hiragana, 80 katakana and ヴ make 167.
  ASSERT_EQ(dictionary.Dics().size(), 167);
  EXPECT_EQ(dictionary.Dics(), expected);
  EXPECT_TRUE(katakana.contains("ッ=n"));
  EXPECT_TRUE(katakana.contains("ン=n"));
  // Every line answers through the lookups.
  for (const QString& line : expected) {
    const QString key = line.section(u'=', 0, 0);
    EXPECT_TRUE(dictionary.IsVoice(key)) << line.toStdString();
    EXPECT_EQ(dictionary.LyricToAIUEO(key), line.section(u'=', 1)) << line.toStdString();
  }
}

TEST(SongAIUEO, LookupsAndMarks) {
  const TSongAIUEO d;
  // A long-vowel mark counts as a voice but has no vowel of its own, and only a single mark
  // qualifies: ーー is neither. ヴ has an entry, its hiragana form ゔ has none.
  const struct {
    const char* Lyric;
    bool Voice, LongVowel;
    const char* Vowel;
  } cases[] = {
      {"っ", true, false, "n"}, {"ヴ", true, false, "u"}, {"を", true, false, "o"},
      {"WO", true, false, "o"}, {"A", true, false, "a"},  {"k", false, false, ""},
      {"ゔ", false, false, ""}, {"ｱ", false, false, ""},  {"ゎ", false, false, ""},
      {"息", false, false, ""}, {"ー", true, true, ""},   {"－", true, true, ""},
      {"-", true, true, ""},    {" ", true, true, ""},    {"ーー", false, false, ""},
      {"", false, false, ""},   {"ィ", true, false, "i"}, {"ゃ", true, false, "a"},
  };
  for (const auto& c : cases) {
    const QString lyric = QString::fromUtf8(c.Lyric);
    EXPECT_EQ(d.IsVoice(lyric), c.Voice) << c.Lyric;
    EXPECT_EQ(TSongAIUEO::IsLongVowel(lyric), c.LongVowel) << c.Lyric;
    EXPECT_EQ(d.LyricToAIUEO(lyric), QString::fromUtf8(c.Vowel)) << c.Lyric;
  }
}

}  // namespace
