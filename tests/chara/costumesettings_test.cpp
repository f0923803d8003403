// Costume settings: defaults, indexed slots, animation patterns and the
// placement bindings read from and written to the simulated editor.
#include <gtest/gtest.h>

#include <QLocale>

#include "chara/charapsdanimeitem.h"
#include "chara/psdconfigbase.h"
#include "chara/psdeyesyncblinkitem.h"
#include "chara/psdlipsyncsongitem.h"
#include "chara/psdlipsynctalkitem.h"
#include "host/editorlink.h"
#include "simeditor/simulatededitor.h"

namespace {

// One text line for each stored property, in storage order, so a single comparison with a string
// list checks names, order and values at once. A property added, dropped or moved shows up as a
// failing test.
QStringList PropertyLines(const TRTTIPersistentIni& Object) {
  QStringList lines;
  Object.SerializeToStrings(lines);
  return lines;
}

// The full list pins both the defaults and the order of the lines. Most values start at zero, but
// Scale and Volume start at 100 and the blend mode is a text. An empty file name still gets its
// line, "PSDFile=".
TEST(CostumeSettings, NewBaseHasFullScaleAndVolumeAndNormalBlend) {
  TPSDConfigBase base;
  EXPECT_EQ(PropertyLines(base),
            QStringList({"PSDFile=",      "X=0",        "Y=0",        "Z=0",         "Scale=100",
                         "Transparent=0", "RotateX=0",  "RotateY=0",  "RotateZ=0",   "BlendMode=通常",
                         "AspectRatio=0", "Volume=100", "CenterX=0",  "CenterY=0",   "CenterZ=0",
                         "Inversion=0",   "EyeStyle=0", "LipStyle=0", "FaceStyle=0", "SongStyle=0"}));
}

TEST(CostumeSettings, BindingsAreTheThirteenPlacementItemsInOrder) {
  TPSDConfigBase base;
  // In each pair the first text is the item's name in the editor and the second is the property it
  // fills. The two must stay side by side: "中心X" belongs to CenterX and "X軸回転" to RotateX, and a
  // slip between them would move values silently.
  const char* const expected[][2] = {
      {"X", "X"},
      {"Y", "Y"},
      {"Z", "Z"},
      {"中心X", "CenterX"},
      {"中心Y", "CenterY"},
      {"中心Z", "CenterZ"},
      {"X軸回転", "RotateX"},
      {"Y軸回転", "RotateY"},
      {"Z軸回転", "RotateZ"},
      {"拡大率", "Scale"},
      {"縦横比", "AspectRatio"},
      {"透明度", "Transparent"},
      {"合成モード", "BlendMode"},
  };
  // ASSERT and not EXPECT, because the loop below asks for thirteen items by index and must not
  // run on a shorter list.
  ASSERT_EQ(base.Count(), 13);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(base.Items(i)->AviEffect(), QStringLiteral("映像再生"));
    EXPECT_EQ(base.Items(i)->AviName(), QString::fromUtf8(expected[i][0]));
    EXPECT_EQ(base.Items(i)->BindName(), QString::fromUtf8(expected[i][1]));
  }
  TCharaPSDDressItem dress;
  ASSERT_EQ(dress.Count(), 1);
  EXPECT_EQ(dress.Items(0)->AviEffect(), QStringLiteral("服装設定@Plenvik_Script"));
  EXPECT_EQ(dress.Items(0)->AviName(), QStringLiteral("服装"));
  EXPECT_EQ(dress.Items(0)->BindName(), QStringLiteral("LayerStr"));
}

TEST(CostumeSettings, IndexedSlotsOutsideTheirRangeReadZeroAndWriteNothing) {
  TPSDEyeSyncBlinkItem eye;
  // Each slot gets its own number, 10 to 15, so a slot wired to the wrong field is noticed: slot 3
  // must give 13 and slot 5 must be Eye5 with 15.
  for (int i = 0; i < 6; ++i) eye.SetEyes(i, 10 + i);
  eye.SetEyes(6, 99);
  eye.SetEyes(-1, 99);
  EXPECT_EQ(eye.Eye0(), 10);
  EXPECT_EQ(eye.Eye5(), 15);
  EXPECT_EQ(eye.Eyes(3), 13);
  EXPECT_EQ(eye.Eyes(6), 0);
  EXPECT_EQ(eye.Eyes(-1), 0);

  TPSDLipSyncTalkItem talk;
  for (int i = 0; i < 6; ++i) talk.SetMouths(i, 20 + i);
  talk.SetMouths(6, 99);
  EXPECT_EQ(talk.Mouth0(), 20);
  EXPECT_EQ(talk.Mouths(5), 25);
  EXPECT_EQ(talk.Mouths(6), 0);

  TPSDLipSyncSongItem song;
  for (int i = 0; i < 7; ++i) song.SetMouths(i, 30 + i);
  // The snapshot is taken after the seven valid writes. Comparing the whole text afterwards shows
  // that indexes 7 and -1 changed no stored property, including those beside the mouth slots such
  // as MouthInterval.
  const QStringList before = PropertyLines(song);
  song.SetMouths(7, 99);
  song.SetMouths(-1, 99);
  EXPECT_EQ(PropertyLines(song), before);
  // Slot 0 is the closed-set entry MouthNon, so the vowels start at 1 and MouthN is the last slot,
  // 6.
  EXPECT_EQ(song.MouthNon(), 30);
  EXPECT_EQ(song.MouthA(), 31);
  EXPECT_EQ(song.MouthN(), 36);
  EXPECT_EQ(song.Mouths(7), 0);
}

TEST(CostumeSettings, SyncDefaultsAreTheirFileLines) {
  EXPECT_EQ(PropertyLines(TPSDEyeSyncBlinkItem()),
            QStringList({"EyeMode=0", "EyeParts=0", "Eye0=0", "Eye1=0", "Eye2=0", "Eye3=0", "Eye4=0",
                         "Eye5=0", "EyeInterval=4", "EyeSpeed=0.25", "EyeOffset=0"}));
  EXPECT_EQ(PropertyLines(TPSDLipSyncTalkItem()),
            QStringList({"Layer=0", "Mouth0=0", "Mouth1=0", "Mouth2=0", "Mouth3=0", "Mouth4=0", "Mouth5=0",
                         "MouthInterval=1", "MouthSpeed=0.5", "MouthOffset=0"}));
  EXPECT_EQ(PropertyLines(TPSDLipSyncSongItem()),
            QStringList({"Layer=0", "MouthNon=0", "MouthA=0", "MouthI=0", "MouthU=0", "MouthE=0", "MouthO=0",
                         "MouthN=0", "MouthInterval=1", "MouthSpeed=0.5", "MouthOffset=0"}));
}

TEST(CostumeSettings, PatternTextKeepsPositiveIntegersBetweenCommas) {
  // Text is what gets set and Back is what PatternStr returns from the numbers kept. In the first
  // row the pieces are 2, x, 0, -3 and 5; x is no number and 0 and -3 are not positive, so "2,5"
  // remains.
  struct {
    const char* Text;
    const char* Back;
  } cases[] = {
      {" 2, x,0,-3,5", "2,5"},
      {"3,5,7", "3,5,7"},
      {"", ""},
      {"1 2,4", "4"},                                   // blanks do not split
      {"\t8\t,,9,", "8,9"},                             // empty pieces dropped, tabs trimmed
      {"+6,1.5,0x10", "6"},                             // decimal integers only
      {"65535,65536,2147483648,-2147483648", "65535"},  // above any tree position: no part
  };
  for (const auto& c : cases) {
    TCharaPSDAnimeItem anime;
    // Starts from a filled list so that the setter has to replace it. If it appended, the empty
    // text would give back "42" instead of an empty string.
    anime.Patterns() = {42};
    anime.SetPatternStr(QString::fromUtf8(c.Text));
    EXPECT_EQ(anime.PatternStr(), QString::fromUtf8(c.Back)) << c.Text;
  }
}

TEST(CostumeSettings, AnimationStylesByNumberAndFileLines) {
  TCharaPSDAnimeItem anime;
  EXPECT_EQ(anime.Style(), TCharaPSDAnimeStyle::asPingPong);
  // The position in this array is the style number, so the order is part of what is checked: 0 is
  // "なし" and 3 is "ランダム".
  const char* names[] = {"なし", "ループ", "ピンポン", "ランダム"};
  for (int i = 0; i < 4; ++i) {
    anime.SetStyleInt(i);
    EXPECT_EQ(anime.StyleStr(), QString::fromUtf8(names[i]));
  }
  anime.SetStyleInt(7);  // kept without a range test
  EXPECT_EQ(anime.StyleInt(), 7);
  // A number without a name gives an empty text, while the number itself stays and is stored below
  // as StyleInt=7.
  EXPECT_EQ(anime.StyleStr(), QString());
  // The comma of the pattern text is stored escaped, as "3&c5". Reading has to undo that, which
  // the second object shows by getting the two numbers 3 and 5 back.
  anime.SetPatternStr("3,5");
  anime.SetCaption("瞬き");
  // StyleStr is read only and therefore not stored.
  EXPECT_EQ(PropertyLines(anime), QStringList({"StyleInt=7", "Interval=4", "Speed=0.5", "Offset=0",
                                               "PatternStr=3&c5", "Caption=瞬き", "Hint="}));
  TCharaPSDAnimeItem back;
  // Reading the lines must fill the pattern list through the text property and keep the style
  // number 7, although no style has that number.
  back.DeserializeFromStrings(PropertyLines(anime));
  EXPECT_EQ(back.Patterns(), QList<int>({3, 5}));
  EXPECT_EQ(back.StyleInt(), 7);
}

// The search respects upper and lower case and gives the first of equal captions: "hair" stands at
// 1 and 2 and gives 1, while "HAIR" matches none of the three and gives -1.
TEST(CostumeSettings, AnimationListFindsCaptionsExactly) {
  TCharaPSDAnimeList list;
  list.AddNew()->SetCaption("Hair");
  list.AddNew()->SetCaption("hair");
  list.AddNew()->SetCaption("hair");
  EXPECT_EQ(list.IndexOfCaption("hair"), 1);
  EXPECT_EQ(list.IndexOfCaption("HAIR"), -1);
  EXPECT_EQ(list.GetAnimes(0)->Caption(), "Hair");
}

// The placement items of a character object in the simulated editor, whose
// edit handle the wrappers use.
class CostumeBinding : public ::testing::Test {
 public:
  TSimulatedEditor Editor;
  TSimulatedEditor::TObject* Object = nullptr;
  // Built with the fixture, before SetUp changes the default, so it holds the locale that TearDown
  // has to put back.
  QLocale Saved;

  void SetUp() override {
    // Numbers pass through the editor as text. The C locale fixes the decimal point, so "12.5" and
    // "-7.25" mean the same on a machine whose own locale writes a comma.
    QLocale::setDefault(QLocale::c());
    GEditHandle = Editor.EditHandle();
    Object = Editor.AddObject(2, 0, 100);
    // Six values lie outside their range: Y, the X and Y rotations, scale, aspect ratio and
    // transparency. The others lie inside, so the reading test sees both limited and untouched
    // values.
    Object->Sections = {{"映像再生",
                         {{"X", "12.5"},
                          {"Y", "-6000"},
                          {"Z", "0"},
                          {"中心X", "1"},
                          {"中心Y", "2"},
                          {"中心Z", "3"},
                          {"X軸回転", "4000"},
                          {"Y軸回転", "-4000"},
                          {"Z軸回転", "45"},
                          {"拡大率", "70000"},
                          {"縦横比", "-150"},
                          {"透明度", "101"},
                          {"合成モード", "加算"}}}};
    // Loading and saving work on the focused object; without a focus both return false, as the
    // last test shows.
    Editor.SetFocus(Object);
  }
  void TearDown() override {
    // The handle is a global that points into this fixture's editor, so it is cleared before the
    // editor is destroyed and cannot dangle into the next test.
    GEditHandle = nullptr;
    QLocale::setDefault(Saved);
  }
};

TEST_F(CostumeBinding, ReadingClampsEachItemToItsRangeIntoItsOwnProperty) {
  TPSDConfigBase base;
  // These three have no binding. They get values other than their defaults first, so that a load
  // which reset them would be noticed.
  base.SetPSDFile("keep.psd");
  base.SetVolume(40);
  base.SetInversion(2);
  ASSERT_TRUE(base.LoadFromAviUtl2Object());
  EXPECT_EQ(base.X(), 12.5);
  // Limited to the nearest end of the range: -6000 becomes -5000, and in the same way 70000
  // becomes 65535 for the scale.
  EXPECT_EQ(base.Y(), -5000);
  EXPECT_EQ(base.CenterX(), 1);
  EXPECT_EQ(base.CenterY(), 2);
  EXPECT_EQ(base.CenterZ(), 3);
  EXPECT_EQ(base.RotateX(), 3600);  // "X軸回転" 4000, and CenterX untouched
  EXPECT_EQ(base.RotateY(), -3600);
  EXPECT_EQ(base.RotateZ(), 45);
  EXPECT_EQ(base.Scale(), 65535);
  EXPECT_EQ(base.AspectRatio(), -100);
  EXPECT_EQ(base.Transparent(), 100);
  EXPECT_EQ(base.BlendMode(), "加算");
  // Unbound properties stay.
  EXPECT_EQ(base.PSDFile(), "keep.psd");
  EXPECT_EQ(base.Volume(), 40);
  EXPECT_EQ(base.Inversion(), 2);
}

TEST_F(CostumeBinding, WritingSetsEveryItemInBindingOrderWithinItsRange) {
  TPSDConfigBase base;
  base.SetX(-7.25);
  base.SetRotateX(4000);
  base.SetScale(150);
  base.SetBlendMode("乗算");
  // Drops whatever was recorded before, so that the list below holds the calls of the save alone.
  Editor.ClearCalls();
  ASSERT_TRUE(base.SaveToAviUtl2Object());
  QStringList calls;
  // The first argument is left out and the rest joined, giving section, item and value. The order
  // of the list is the order of the calls, so it checks the binding order too.
  for (const TSimulatedEditor::TCall& call : Editor.Calls)
    if (call.Entry == "SetObjectItemValue") calls << call.Args.mid(1).join('|');
  EXPECT_EQ(calls, QStringList({"映像再生|X|-7.25", "映像再生|Y|0", "映像再生|Z|0", "映像再生|中心X|0",
                                "映像再生|中心Y|0", "映像再生|中心Z|0", "映像再生|X軸回転|3600",
                                "映像再生|Y軸回転|0", "映像再生|Z軸回転|0", "映像再生|拡大率|150",
                                "映像再生|縦横比|0", "映像再生|透明度|0", "映像再生|合成モード|乗算"}));
  EXPECT_EQ(Object->Sections[0].Value("X軸回転"), "3600");
  EXPECT_EQ(base.RotateX(), 4000);  // only the item is limited
}

TEST_F(CostumeBinding, DressReadsAndWritesItsCostumeScriptItem) {
  // Appended behind the playback section, so the costume script is Sections[1] in the last check.
  Object->Sections.append({"服装設定@Plenvik_Script", {{"服装", "AHAA_g"}}});
  TCharaPSDDressItem dress;
  ASSERT_TRUE(dress.LoadFromAviUtl2Object());
  EXPECT_EQ(dress.LayerStr(), "AHAA_g");
  dress.SetLayerStr("CHAAAA");
  ASSERT_TRUE(dress.SaveToAviUtl2Object());
  EXPECT_EQ(Object->Sections[1].Value("服装"), "CHAAAA");
}

TEST_F(CostumeBinding, NothingMovesWithoutAFocusedObject) {
  Editor.SetFocus(nullptr);
  TPSDConfigBase base;
  EXPECT_FALSE(base.LoadFromAviUtl2Object());
  EXPECT_FALSE(base.SaveToAviUtl2Object());
  // A failed load must leave the property at its default, and a failed save must leave the
  // object's "12.5" alone.
  EXPECT_EQ(base.X(), 0);
  EXPECT_EQ(Object->Sections[0].Value("X"), "12.5");
}

}  // namespace
