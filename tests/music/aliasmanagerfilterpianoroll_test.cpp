// The piano-roll filter of the alias writer on the object the piano-roll
// page sends: the editor reads the document's file at its display scale.
#include "music/aliasmanagerfilterpianoroll.h"

#include <gtest/gtest.h>

#include "host/alias/aliasmanagerinputbase.h"
#include "host/alias/aliasstringlist.h"
#include "music/musicpianoroll.h"
#include "support/expectedalias.h"

namespace {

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
            BaseVideoObject(QStringLiteral("ピアノロール:1920_1080_12.5_30_1.plenvikbase")) +
                CrlfText({"[0.2]", "effect.name=Ovelund PianoRoll",
                          "ピアノロールファイル=C:\\Plenvik\\Music\\Projects\\20260101_120000\\PianoRoll.Ini",
                          "表示倍率=0.68"}));
}

}  // namespace
