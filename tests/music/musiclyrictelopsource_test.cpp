#include "music/musiclyrictelopsource.h"

#include <gtest/gtest.h>

#include "lyrictelopdescribe.h"
#include "music/musiclyrictelopitem.h"

namespace {

struct TMarkupCase {
  const char16_t* Text;
  const char16_t* Groups;  // DescribeGroups
  int Slots;
};

const TMarkupCase kMarkupCases[] = {
    // Bracket form, then plain characters.
    {u"[世界](せかい)は広い", u"世.界(せ.か.い)#0-1 | は#2-2 | 広#3-3 | い#4-4", 5},
    // Three groups and nine slots: two characters, one, six.
    {u"[歌詞](かし)の[Sample](サンプル)", u"歌.詞(か.し)#0-1 | の#2-2 | S.a.m.p.l.e(サ.ン.プ.ル)#3-8", 9},
    // One character with its ruby; an empty ruby is no ruby character.
    {u"空(そら)", u"空(そ.ら)#0-0", 1},
    {u"空()", u"空#0-0", 1},
    {u"a(b)c", u"a(b)#0-0 | c#1-1", 2},
    // Escapes, and a final backslash that escapes nothing.
    {u"\\[a]", u"[#0-0 | a#1-1 | ]#2-2", 3},
    {u"a\\", u"a#0-0", 1},
    {u"\\\\", u"\\#0-0", 1},
    {u"\\a(b)", u"a#0-0 | (#1-1 | b#2-2 | )#3-3", 4},
    // Unclosed forms run to the end of the text.
    {u"[abc", u"a.b.c#0-2", 3},
    {u"[abc](x", u"a.b.c(x)#0-2", 3},
    {u"x(yz", u"x(y.z)#0-0", 1},
    // No nesting: "[" inside a word belongs to it; "]" and ")" alone are plain.
    {u"[a[b]c]", u"a.[.b#0-2 | c#3-3 | ]#4-4", 5},
    {u"a)b]", u"a#0-0 | )#1-1 | b#2-2 | ]#3-3", 4},
    {u"[a\\]b", u"a.\\#0-1 | b#2-2", 3},
    // A word without characters covers no slot.
    {u"[](x)", u"(x)#-1--1", 0},
    {u"[]", u"#-1--1", 0},
    {u"", u"", 0},
    // Blanks are characters; the ideographic space too.
    {u"  ", u" #0-0 |  #1-1", 2},
    {u"あ　い", u"あ#0-0 | 　#1-1 | い#2-2", 3},
    // Characters outside the basic plane are one character each, wherever they stand.
    {u"𠮷(よし)", u"𠮷(よ.し)#0-0", 1},
    {u"a𠮷b", u"a#0-0 | 𠮷#1-1 | b#2-2", 3},
    {u"[𠮷野家](よしのや)", u"𠮷.野.家(よ.し.の.や)#0-2", 3},
    {u"\\𠮷", u"𠮷#0-0", 1},
    {u"[x](𠮷𠮷)", u"x(𠮷.𠮷)#0-0", 1},
    {u"𠮷(", u"𠮷#0-0", 1},
};

TEST(LyricMarkup, GroupsCharactersAndSlotLinks) {
  for (const TMarkupCase& c : kMarkupCases) {
    const QString text = QString::fromUtf16(c.Text);
    SCOPED_TRACE(text.toStdString());
    TMusicLyricTelopItem line;
    line.SetLyric(text);
    line.AnalyzeLyricLine();
    EXPECT_EQ(DescribeGroups(line), QString::fromUtf16(c.Groups));
    ASSERT_EQ(line.Syncs().Count(), c.Slots);
    // Slots follow the lyric characters one by one, numbered within their group.
    int k = 0;
    for (int g = 0; g < line.Groups().Count(); ++g) {
      const TMusicLyricTelopGroupItem* group = line.Groups().GetGroups(g);
      EXPECT_EQ(group->LyricGroupIndex(), g);
      EXPECT_EQ(group->SyncScale(), 1);
      for (int i = 0; i < group->Lyrics().Count(); ++i, ++k) {
        const TMusicLyricTelopWordItem* slot = line.Syncs().GetWords(k);
        EXPECT_EQ(slot->GroupIndex(), g);
        EXPECT_EQ(slot->IndexInGroup(), i);
        EXPECT_TRUE(slot->Text().isEmpty());
        EXPECT_EQ(group->Lyrics().GetWords(i)->IndexInGroup(), i);
        EXPECT_FALSE(group->Lyrics().GetWords(i)->IsRubi());
      }
      for (const TMusicLyricTelopWordItem* rubi : group->Rubis()) {
        EXPECT_TRUE(rubi->IsRubi());
        EXPECT_EQ(rubi->GroupIndex(), g);
      }
    }
    // No word ever holds half a surrogate pair.
    for (const TMusicLyricTelopGroupItem* group : line.Groups())
      for (const auto* list : {&group->Lyrics(), &group->Rubis()})
        for (const TMusicLyricTelopWordItem* word : *list) {
          EXPECT_FALSE(word->Text().back().isHighSurrogate());
          EXPECT_FALSE(word->Text().front().isLowSurrogate());
        }
  }
}

TEST(LyricMarkup, SegmentPositionsCountCodePoints) {
  TMusicLyricTelopSourceList segments;
  ParseLyricMarkup(u"𠮷[世界](せかい)\\xy(z)[ab", segments);
  struct TExpected {
    const char16_t* Display;
    const char16_t* Rubi;
    bool HasRubi, IsBracket;
    int StartPos, Length;
  };
  const TExpected expected[] = {
      {u"𠮷", u"", false, false, 1, 1}, {u"世界", u"せかい", true, true, 11, 2},  // just past "(せかい)"
      {u"x", u"", false, false, 12, 1},  // the escaped character's own position
      {u"y", u"z", true, false, 17, 1},  // just past "(z)"
      {u"ab", u"", false, true, 20, 2},  // ran to the end: just past it
  };
  ASSERT_EQ(segments.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TMusicLyricTelopSourceItem& s = segments.GetItem(i);
    EXPECT_EQ(s.Display, QString::fromUtf16(expected[i].Display));
    EXPECT_EQ(s.Rubi, QString::fromUtf16(expected[i].Rubi));
    EXPECT_EQ(s.HasRubi, expected[i].HasRubi);
    EXPECT_EQ(s.IsBracket, expected[i].IsBracket);
    EXPECT_EQ(s.StartPos, expected[i].StartPos);
    EXPECT_EQ(s.Length, expected[i].Length);
  }
}

TEST(LyricMarkup, AnalysisReplacesWhatTheLineHad) {
  TMusicLyricTelopItem line;
  line.SetLyric("[ab](c)d");
  line.AnalyzeLyricLine();
  line.Groups().GetGroups(0)->SetSyncScale(3);
  line.Groups().GetGroups(0)->SetStartSec(2);
  line.SetLyricUpdate(true);
  line.SetLyric("e");
  line.AnalyzeLyricLine();
  EXPECT_EQ(DescribeGroups(line), "e#0-0");
  EXPECT_EQ(line.Groups().GetGroups(0)->SyncScale(), 1);
  EXPECT_EQ(line.Groups().GetGroups(0)->StartSec(), 0);
  EXPECT_EQ(line.Syncs().Count(), 1);
  EXPECT_EQ(line.Sources().Count(), 1);
  EXPECT_TRUE(line.LyricUpdate());  // the caller's flag, not the analysis's
}

TEST(LyricMarkup, LoneSurrogatesStayAlone) {
  const QString text = QString(QChar(0xD842)) + u'a' + QChar(0xDFB7);
  const QStringList points = SplitCodePoints(text);
  ASSERT_EQ(points.size(), 3);
  EXPECT_EQ(points[0].size(), 1);
  EXPECT_EQ(points[1], "a");
  EXPECT_EQ(points[2].size(), 1);
}

}  // namespace
