#include "serif/serifanalyzerchara.h"

#include <gtest/gtest.h>

#include <QSet>

#include "persistence/exception.h"

namespace {

TEST(ColorTable, HoldsLightColoursForDistinctNames) {
  const TSerifAnalyzerCharaList table;
  ASSERT_EQ(table.Count(), 108);
  QSet<QString> names;
  for (const TSerifAnalyzerCharaItem* row : table) {
    names.insert(row->Name());
    const int color = row->Color();
    EXPECT_EQ(color & ~0xFFFFFF, 0) << row->Name().toStdString();
    // Light: black text must stay readable on every channel mix.
    const double luminance =
        0.299 * (color & 0xFF) + 0.587 * ((color >> 8) & 0xFF) + 0.114 * ((color >> 16) & 0xFF);
    EXPECT_GE(luminance, 186) << row->Name().toStdString();
    // A row that an earlier row's name is part of could never be chosen.
    for (const TSerifAnalyzerCharaItem* earlier : table) {
      if (earlier == row) break;
      EXPECT_FALSE(earlier->IsMatch(row->Name())) << row->Name().toStdString();
    }
  }
  EXPECT_EQ(names.size(), 108);
  EXPECT_THROW(table.GetCharas(108), EListError);
}

TEST(ColorTable, HashColoursPutRedInTheLowByte) {
  EXPECT_EQ(ParseHashColor(u"#112233"), 0x332211);
  EXPECT_EQ(ParseHashColor(u"#FfA0c0"), 0xC0A0FF);
  for (const char16_t* bad : {u"112233", u"#11223", u"#1122334", u"#11223G", u""})
    EXPECT_EQ(ParseHashColor(bad), std::nullopt);
}

TEST(ColorTable, ASpeakerContainingARowNameTakesTheFirstSuchRow) {
  const TSerifAnalyzerCharaList table;
  const int zundamon = table.IndexOfChara(QStringLiteral("ずんだもん"));
  ASSERT_GE(zundamon, 0);
  const int zundamonColor = table.GetCharas(zundamon)->Color();
  // Blanks and ASCII case do not count; the row's name may sit anywhere.
  EXPECT_EQ(table.GetCharaColor(QStringLiteral("ずんだ もん（ノーマル）")), zundamonColor);
  const int white = table.IndexOfChara(QStringLiteral("WhiteCUL"));
  ASSERT_GE(white, 0);
  EXPECT_EQ(table.IndexOfChara(QStringLiteral("white cul 2")), white);
  // Two row names in one speaker: the earlier row wins.
  EXPECT_EQ(table.IndexOfChara(QStringLiteral("WhiteCUL&ずんだもん")), qMin(zundamon, white));
  EXPECT_EQ(table.IndexOfChara(QStringLiteral("ずんだもん&WhiteCUL")), qMin(zundamon, white));
  // Nobody known, and nobody at all, get white.
  EXPECT_EQ(table.GetCharaColor(QStringLiteral("名無し")), 0xFFFFFF);
  EXPECT_EQ(table.IndexOfChara(QString()), -1);
  EXPECT_EQ(table.IndexOfChara(QStringLiteral(" 　")), -1);
  // The row's name must be inside the speaker, not the other way round.
  EXPECT_EQ(table.IndexOfChara(QStringLiteral("ずんだ")), -1);
}

}  // namespace
