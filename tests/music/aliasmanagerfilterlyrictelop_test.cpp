/*
 * Writes the lyric caption filter into alias text, once as part of an object and once alone, and
 * checks the two file names it carries. The caption file's name is taken from the attached
 * document at the time of saving.
 */
#include "music/aliasmanagerfilterlyrictelop.h"

#include <gtest/gtest.h>

#include "host/alias/aliasmanagerinputbase.h"
#include "host/alias/aliasstringlist.h"
#include "music/musiclyrictelop.h"

namespace {

TEST(AliasFilterLyricTelop, SectionNamesTheMusicAndTheCaptionFile) {
  TMusicLyricTelop doc;
  doc.SetFilename(QStringLiteral("/data/Music/曲1/LyricTelopData.Ini"));
  TAliasManagerInputBase object;
  object.SetCaption(QStringLiteral("song"));
  // The object owns the filter; the returned pointer is only for filling in its fields.
  TAliasManagerFilterLyricTelop* filter = AddLyricTelop(object);
  ASSERT_EQ(object.Filters().size(), 1u);
  EXPECT_EQ(object.Filters().front().get(), filter);
  filter->LyricTelop = &doc;
  filter->MusicFileName = QStringLiteral("/data/曲.wav");

  TAliasStringList strings;
  object.SaveToAlias(strings);
  const QStringList lines = strings.Strings();  // after the input base's own two sections
  const QStringList section = {"[0.2]", "effect.name=Ovelund LyricTelop", "音楽ファイル=/data/曲.wav",
                               "歌詞テロップファイル=/data/Music/曲1/LyricTelopData.Ini"};
  ASSERT_GE(lines.size(), section.size());
  EXPECT_EQ(lines.mid(lines.size() - section.size()), section);

  // Without a document the caption file is empty; a line break is refused.
  filter->LyricTelop = nullptr;
  TAliasStringList bare;
  // The filter writes only its own section, so the object header comes from here. With no sections
  // before it, it becomes "[0.0]" instead of "[0.2]".
  bare.AddSectionObject();
  filter->SaveToAlias(bare);
  EXPECT_EQ(bare.Strings(), QStringList({"[0]", "[0.0]", "effect.name=Ovelund LyricTelop",
                                         "音楽ファイル=/data/曲.wav", "歌詞テロップファイル="}));
  filter->MusicFileName = QStringLiteral("a\nb");
  // Values take one line each, so a break inside a name would split it into two lines.
  EXPECT_THROW(filter->SaveToAlias(bare), EAliasError);
}

}  // namespace
