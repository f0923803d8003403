// Sending a character: the filter writers, slot filling, the alias text of
// whole characters, the temporary alias file and the simulated editor.
#include "chara/aviutl2psd.h"

#include <gtest/gtest.h>

#include "chara/aliasmanagerfilterpsd.h"
#include "chara/charaitem.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "charatest.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "persistence/filebytes.h"
#include "simeditor/simulatededitor.h"
#include "support/expectedalias.h"
#include "support/testdatafolder.h"

namespace {

// Checks how a costume and a PSD image become the text of one editor object. FillFullCostume sets
// the inputs, the fixture's Text() runs FillCharaPSD and SaveToText on them, and the result is
// compared with text put together from BaseObject, kFullCostumeFilters, FaceFilter and PsdView.
// Sections are numbered by position, so a filter added or dropped shifts the number of those after
// it. The last two tests take the same costume through the global GAliasManager to a file and
// through the global GEditHandle into a simulated editor.
const QString kPsd = QStringLiteral("C:\\x\\girl1.psd");

// In each round an empty slot (0) takes the value of a set neighbour, and the higher neighbour
// wins when both are set. {2,0,0,0,9} is {2,2,0,9,9} after one round, and the middle slot then
// takes 9, not 2. A value travels one slot per round, so from the last slot it can't reach the
// first in three rounds.
TEST(SlotFilling, EmptySlotsBorrowFromTheirNeighboursForThreeRounds) {
  struct {
    std::array<int, 5> In, Out;
  } cases[] = {
      {{0, 0, 7, 0, 0}, {7, 7, 7, 7, 7}},  // only half open
      {{2, 0, 0, 0, 9}, {2, 2, 9, 9, 9}},  // closed and open
      {{0, 0, 0, 0, 5}, {0, 5, 5, 5, 5}},  // only open: three rounds stop short
      {{1, 0, 0, 0, 0}, {1, 1, 1, 1, 0}},  // only closed
      {{0, 3, 0, 0, 0}, {3, 3, 3, 3, 3}}, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // all empty: unchanged
      {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},                                      // all set: unchanged
      {{0, 4, 0, 6, 0}, {4, 4, 6, 6, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillEyeMouthSlots(c.In), c.Out)
        << c.In[0] << "," << c.In[1] << "," << c.In[2] << "," << c.In[3] << "," << c.In[4];
  }
}

// The base object takes up sections 0.0 and 0.1, which is why the first filter a costume adds is
// numbered 0.2.
QByteArray BaseObject() {
  return BaseVideoObject(QStringLiteral("girl1:400_600_9999_30_1.plenvikbase")).toUtf8();
}

// The text does not name the element a filter stands for, so these sections differ only in their
// number.
QByteArray FaceFilter(int Index) {
  return QStringLiteral("[0.%1]\r\neffect.name=Ovelund 表情\r\n表情=0,0,瞬間移動,0\r\n").arg(Index).toUtf8();
}

// Index is the number left after the filters before it, because the view closes the object. The
// path is the one handed to FillCharaPSD, not the PSDFile of the costume's base settings.
QByteArray PsdView(int Index, const char* Flip, const char* Dress) {
  return QStringLiteral("[0.%1]\r\n").arg(Index).toUtf8() +
         Lines({"effect.name=Ovelund PSD View", "PSDファイル=C:\\x\\girl1.psd"}) + "反転=" + Flip + "\r\n" +
         "服装データ=" + Dress + "\r\n";
}

// A costume with every filter turned on and an image of three elements.
void FillFullCostume(TCharaPSDItem& Costume) {
  TPSDConfigBase& base = Costume.Base();
  // The folder differs from the one in kPsd, so the expected text shows which path a filter takes:
  // the animations write this one, the PSD view writes kPsd.
  base.SetPSDFile("D:\\psd\\girl1.psd");
  base.SetInversion(1);
  base.SetEyeStyle(1);
  base.SetLipStyle(1);
  base.SetSongStyle(1);
  base.SetFaceStyle(1);
  TPSDEyeSyncBlinkItem& eye = Costume.EyeSyncBlink();
  eye.SetEyeInterval(3.5);
  eye.SetEyeSpeed(0.1);
  eye.SetEye0(1);
  // Eye3 is the only one set among Eye1 to Eye5, which is the slot row {0,0,7,0,0}, so all five
  // are written as 7. Eye0 stays outside the filling and keeps its 1.
  eye.SetEye3(7);
  TPSDLipSyncTalkItem& talk = Costume.LipSyncTalk();
  talk.SetLayer(4);
  talk.SetMouthSpeed(0.3);
  talk.SetMouth0(2);
  talk.SetMouth1(10);
  // Mouth1 = 10 and Mouth5 = 14 with nothing between them are written as 10, 10, 14, 14, 14.
  talk.SetMouth5(14);
  TPSDLipSyncSongItem& song = Costume.LipSyncSong();
  song.SetLayer(5);
  // The values are 19, 0, then 21 to 25. The 0 shows that song mouths do not borrow from their
  // neighbours: it is written as 0 between 19 and 21.
  for (int i = 0; i < 7; ++i) song.SetMouths(i, i == 1 ? 0 : 19 + i);
  Costume.Dress().SetLayerStr("AHAA_g");
  TCharaPSDAnimeItem* hair = Costume.Animes().AddNew();
  hair->SetStyle(TCharaPSDAnimeStyle::asLoop);
  hair->SetInterval(2);
  hair->SetSpeed(0.25);
  hair->SetPatternStr("3,5");
  // Placed between two used animations to show that it takes no section number: hair becomes 0.5
  // and tail 0.6.
  Costume.Animes().AddNew()->SetCaption("no patterns");
  // Interval and speed stay at their defaults, which the filter writes as 4.00 and 0.50.
  TCharaPSDAnimeItem* tail = Costume.Animes().AddNew();
  tail->SetStyle(TCharaPSDAnimeStyle::asRandom);
  tail->SetPatternStr("7");
}

const QByteArray kFullCostumeFilters = Lines({"[0.2]",
                                              "effect.name=Ovelund 目パチ",
                                              "間隔（秒）=3.50",
                                              "速度（秒）=0.10",
                                              "無し=1",
                                              "閉じ=7",
                                              "ほぼ閉じ=7",
                                              "半開き=7",
                                              "ほぼ開き=7",
                                              "開き=7",
                                              "[0.3]",
                                              "effect.name=Ovelund 口パク（トーク）",
                                              "参照レイヤー=4",
                                              "速度（秒）=0.30",
                                              "無し=2",
                                              "閉じ=10",
                                              "ほぼ閉じ=10",
                                              "半開き=14",
                                              "ほぼ開き=14",
                                              "開き=14",
                                              "[0.4]",
                                              "effect.name=Ovelund 口パク（ソング）",
                                              "参照レイヤー=5",
                                              "速度（秒）=0.50",
                                              "通常=19",
                                              "あ=0",
                                              "い=21",
                                              "う=22",
                                              "え=23",
                                              "お=24",
                                              "ん=25",
                                              "[0.5]",
                                              "effect.name=Ovelund PSDAnime",
                                              "種類=ループ",
                                              "間隔（秒）=2.00",
                                              "速度（秒）=0.25",
                                              "データ=3,5",
                                              "PSDファイル=D:\\psd\\girl1.psd",
                                              "[0.6]",
                                              "effect.name=Ovelund PSDAnime",
                                              "種類=ランダム",
                                              "間隔（秒）=4.00",
                                              "速度（秒）=0.50",
                                              "データ=7",
                                              "PSDファイル=D:\\psd\\girl1.psd"});

// Members are built in this order and destroyed in reverse, so Folder is in place before Manager
// and outlives it.
class SendChara : public ::testing::Test {
 public:
  TTestDataFolder Folder;
  TAliasManager Manager;
  QTemporaryDir Dir;
  TPSDImageAviUtl2 Image;
  TCharaPSDItem Costume;

  // The image comes from a file written into Dir. kPsd is passed separately, so the path in the
  // alias text is not the one the image was read from.
  void SetUp() override { Image.LoadFromFile(WritePsd(Dir, "girl1.psd", ThreeElementDocument())); }
  // Config may be null, which stands for no costume. Repeated calls do not pile up objects,
  // because FillCharaPSD clears the manager first.
  QByteArray Text(const TCharaPSDItem* Config) {
    FillCharaPSD(Manager, kPsd, Image, Config);
    return Manager.SaveToText().toUtf8();
  }
};

// The inversion number is written as a word: in these tests 0 gives 標準, 1 gives 左右反転 and 3 gives
// 上下左右反転.
TEST_F(SendChara, AllStylesOffGivesTheBaseObjectAndThePsdView) {
  Costume.Base().SetInversion(3);
  Costume.Dress().SetLayerStr("CHAAAA");
  EXPECT_EQ(Text(&Costume), BaseObject() + PsdView(2, "上下左右反転", "CHAAAA"));
}

TEST_F(SendChara, NoCostumeGivesAStandardPsdViewWithoutLayers) {
  EXPECT_EQ(Text(nullptr), BaseObject() + PsdView(2, "標準", ""));
}

TEST_F(SendChara, FaceStyleGivesOneExpressionFilterPerElementBeforeThePsdView) {
  // The expected text has the expression filters 2, 3 and 4 and the view at 5, which only holds
  // for an image of three elements.
  ASSERT_EQ(Image.Elements().Count(), 3);
  Costume.Base().SetFaceStyle(1);
  EXPECT_EQ(Text(&Costume),
            BaseObject() + FaceFilter(2) + FaceFilter(3) + FaceFilter(4) + PsdView(5, "標準", ""));
}

// No style is switched on here, yet the first animation is written: its pattern text decides, not
// a switch. The empty one uses no number, so the view follows at 3.
TEST_F(SendChara, AnimationsWithoutPatternsAddNothing) {
  Costume.Base().SetPSDFile("D:\\psd\\girl1.psd");
  TCharaPSDAnimeItem* used = Costume.Animes().AddNew();
  used->SetPatternStr("7");
  used->SetStyle(TCharaPSDAnimeStyle::asRandom);
  Costume.Animes().AddNew()->SetPatternStr("");
  EXPECT_EQ(Text(&Costume),
            BaseObject() +
                Lines({"[0.2]", "effect.name=Ovelund PSDAnime", "種類=ランダム", "間隔（秒）=4.00",
                       "速度（秒）=0.50", "データ=7", "PSDファイル=D:\\psd\\girl1.psd"}) +
                PsdView(3, "標準", ""));
}

TEST_F(SendChara, FullCostumeWritesEveryFilterInTheEditorsOrder) {
  FillFullCostume(Costume);
  EXPECT_EQ(Text(&Costume), BaseObject() + kFullCostumeFilters + FaceFilter(7) + FaceFilter(8) +
                                FaceFilter(9) + PsdView(10, "左右反転", "AHAA_g"));
  // Writing reads the costume; it does not change it.
  EXPECT_EQ(Costume.EyeSyncBlink().Eye1(), 0);
  // This slot was written as 10, borrowed from Mouth1. Filling the slots in the costume itself
  // instead of in a copy would fail here.
  EXPECT_EQ(Costume.LipSyncTalk().Mouth2(), 0);
}

TEST_F(SendChara, TheEditorGetsTheFileNameWithOnlyItsExtensionCut) {
  // The name the editor sees is the one the character's data files use.
  const auto fileLine = [this](const QString& Psd) {
    FillCharaPSD(Manager, Psd, Image, nullptr);
    for (const QString& line : Manager.SaveToText().split("\r\n"))
      if (line.startsWith(QStringLiteral("ファイル="))) return line;
    return QString();
  };
  EXPECT_EQ(fileLine(kPsd), "ファイル=girl1:400_600_9999_30_1.plenvikbase");
  EXPECT_EQ(fileLine("/home/u/girl.v2.psd"), "ファイル=girl.v2:400_600_9999_30_1.plenvikbase");
  EXPECT_EQ(CharaBaseName("/home/u/girl.v2.psd"), "girl.v2");
  // Cutting at the first dot would turn both names into "a" and make two characters look the same
  // to the editor.
  EXPECT_NE(fileLine("C:\\p\\a.v1.psd"), fileLine("C:\\p\\a.v2.psd"));
  EXPECT_EQ(fileLine("/home/u/noext"), "ファイル=noext:400_600_9999_30_1.plenvikbase");
  // The cast is unchecked and relies on the base object being the first in the manager. The values
  // checked below are the last three numbers of the file name: 9999, 30 and 1.
  auto* base = static_cast<TAliasManagerInputBase*>(Manager.Objects().front().get());
  EXPECT_EQ(base->Rate(), 30);
  EXPECT_EQ(base->Scale(), 1);
  EXPECT_EQ(base->MaxSec(), 9999.0);
  EXPECT_EQ(Manager.Objects().size(), 1u);  // cleared before each character
}

TEST_F(SendChara, SendWritesTheTemporaryAliasFileThroughTheProcessWriter) {
  FillFullCostume(Costume);
  // SendCharaPSD takes no manager and works through this global, so it has to be set before the
  // call.
  GAliasManager = std::make_unique<TAliasManager>();
  const QString path = SendCharaPSD(kPsd, Image, &Costume);
  // Read before the reset, after which the global is null.
  const QString expected = GAliasManager->FileName();
  GAliasManager.reset();
  EXPECT_EQ(path, expected);
  EXPECT_TRUE(path.endsWith("/Temp/Temp.object"));
  EXPECT_EQ(FileBytes(path), BaseObject() + kFullCostumeFilters + FaceFilter(7) + FaceFilter(8) +
                                 FaceFilter(9) + PsdView(10, "左右反転", "AHAA_g"));
  EXPECT_THROW(SendCharaPSD(kPsd, Image, &Costume), Exception);  // no process writer
}

// The same character handed to the simulated editor as alias text.
TEST_F(SendChara, TheEditorCreatesTheObjectAndItReadsBack) {
  TSimulatedEditor editor;
  // The functions called below take no editor; they reach it through this global handle.
  GEditHandle = editor.EditHandle();
  FillFullCostume(Costume);
  const QString text = QString::fromUtf8(Text(&Costume));
  TEditObjectHandle object = CreateAliasObject(30, 80, 2, text);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(editor.Objects().size(), 1u);
  EXPECT_EQ(GetObjectAliasText(object), text);
  QStringList effects;
  for (const TSimulatedEditor::TSection& section : editor.Objects()[0]->Sections) effects << section.Effect;
  EXPECT_EQ(effects, QStringList({"動画ファイル", "映像再生", "Ovelund 目パチ", "Ovelund 口パク（トーク）",
                                  "Ovelund 口パク（ソング）", "Ovelund PSDAnime", "Ovelund PSDAnime",
                                  "Ovelund 表情", "Ovelund 表情", "Ovelund 表情", "Ovelund PSD View"}));

  // Its placement goes through the costume's bindings both ways.
  FocusObject(object);
  // Both values differ from what the object holds (100 and 0), so the checks only pass if the load
  // overwrites them.
  Costume.Base().SetScale(1);
  Costume.Base().SetX(5);
  ASSERT_TRUE(Costume.Base().LoadFromAviUtl2Object());
  EXPECT_EQ(Costume.Base().Scale(), 100);
  EXPECT_EQ(Costume.Base().X(), 0);
  // The angle -4000 arrives in the object as -3600. Sections[1] is 映像再生, the second section of the
  // base object, which holds the placement.
  Costume.Base().SetRotateZ(-4000);
  ASSERT_TRUE(Costume.Base().SaveToAviUtl2Object());
  EXPECT_EQ(editor.Objects()[0]->Sections[1].Value("Z軸回転"), "-3600");
  // The editor is a local of this test, so the global handle would dangle after it.
  GEditHandle = nullptr;
}

}  // namespace
