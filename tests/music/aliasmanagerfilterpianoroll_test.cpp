// The piano-roll filter of the alias writer on the object the piano-roll
// page sends: the editor reads the document's file at its display scale.
#include "music/aliasmanagerfilterpianoroll.h"

#include <gtest/gtest.h>

#include "host/alias/aliasmanagerinputbase.h"
#include "host/alias/aliasstringlist.h"
#include "music/musicpianoroll.h"

namespace {

QString Lines(std::initializer_list<const char*> Items) {
  QString text;
  for (const char* line : Items) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
  return text;
}

TEST(AliasFilterPianoRoll, FilterNamesTheFileAndTheScale) {
  TMusicPianoRoll roll;
  roll.SetFilename(QStringLiteral("C:\\Plenvik\\Music\\Projects\\20260101_120000\\PianoRoll.Ini"));
  roll.Config().SetScale(0.675);

  TAliasManagerInputBase base;
  base.SetCaption(QStringLiteral("ピアノロール"));
  base.SetWidth(roll.Width());
  base.SetHeight(roll.Height());
  base.SetMaxSec(12.5);
  TAliasManagerFilterPianoRoll* filter = AddPianoRoll(base);
  filter->PianoRoll = &roll;
  ASSERT_EQ(base.Filters().size(), 1u);
  EXPECT_EQ(base.Filters().front().get(), filter) << "the object owns the filter";

  TAliasStringList strings;
  base.SaveToAlias(strings);
  EXPECT_EQ(strings.SaveToText(),
            Lines({"[0]",
                   "layer=2",
                   "frame=30,110",
                   "[0.0]",
                   "effect.name=動画ファイル",
                   "再生位置=0.000,33333.300,再生範囲,0",
                   "再生速度=100.00",
                   "ファイル=ピアノロール:1920_1080_12.5_30_1.plenvikbase",
                   "トラック=0",
                   "ループ再生=0",
                   "音声付き=0",
                   "YUV=",
                   "[0.1]",
                   "effect.name=映像再生",
                   "X=0.00",
                   "Y=0.00",
                   "Z=0.00",
                   "中心X=0.00",
                   "中心Y=0.00",
                   "中心Z=0.00",
                   "X軸回転=0.00",
                   "Y軸回転=0.00",
                   "Z軸回転=0.00",
                   "拡大率=100.000",
                   "縦横比=0.000",
                   "透明度=0.00",
                   "[0.2]",
                   "effect.name=Ovelund PianoRoll",
                   "ピアノロールファイル=C:\\Plenvik\\Music\\Projects\\20260101_120000\\PianoRoll.Ini",
                   "表示倍率=0.68"}));
}

}  // namespace
