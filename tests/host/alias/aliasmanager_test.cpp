/*
 * Compares the alias text built by the manager and its objects, byte for byte, with expected
 * output. A test adds objects to a manager, sets their properties and takes the result through
 * SaveToText, or through SaveToAlias when the file itself matters. The golden tests run once per
 * locale, since decimal points and digits must not depend on the process's number format. Further
 * tests cover the object item, its stored keys, the string list that numbers the sections, and the
 * refusal of line breaks, which must leave an existing file untouched.
 */
#include "host/alias/aliasmanager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <clocale>
#include <limits>
#include <string>

#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "support/testdatafolder.h"

namespace {

// Joins expected lines the way alias text ends every line.
QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  // Each item gets its own CR LF, the last one included, so results can be joined with + without
  // adding separators.
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

// Nine placement lines shared by the video playback and standard drawing effects. The scale line
// that follows differs between objects, so it is left to each test.
const char* const kZeroPlacement[] = {"X=0.00",       "Y=0.00",       "Z=0.00",
                                      "中心X=0.00",   "中心Y=0.00",   "中心Z=0.00",
                                      "X軸回転=0.00", "Y軸回転=0.00", "Z軸回転=0.00"};

QByteArray ZeroPlacement() {
  QByteArray text;
  for (const char* line : kZeroPlacement) text += QByteArray(line) + "\r\n";
  return text;
}

// Runs each golden test under the C locale and under German number
// formats (comma decimal point, dot group separator): the bytes must match.
class AliasGolden : public ::testing::TestWithParam<const char*> {
 protected:
  // Declared before Manager, so it is constructed first and destroyed after it.
  TTestDataFolder Folder;
  TAliasManager Manager;
  // A default-constructed QLocale copies the current default, and this runs before SetUp changes
  // it.
  QLocale SavedDefault;
  // Copied into a std::string because the buffer setlocale returns may be overwritten by the next
  // call. A null locale argument only queries the setting.
  std::string SavedC = std::setlocale(LC_ALL, nullptr);

  void SetUp() override {
    if (std::string(GetParam()) == "German") {
      QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
      // Where the locale is not installed, setlocale returns null and leaves the C locale as it
      // was; the Qt half of the German run still applies.
      std::setlocale(LC_ALL, "de_DE.UTF-8");  // only where the system has it
    }
  }
  void TearDown() override {
    QLocale::setDefault(SavedDefault);
    // Both settings belong to the whole process, so leaving them changed would carry German
    // formats into later tests.
    std::setlocale(LC_ALL, SavedC.c_str());
  }
  QByteArray Text() { return Manager.SaveToText().toUtf8(); }
};

INSTANTIATE_TEST_SUITE_P(Locales, AliasGolden, ::testing::Values("C", "German"));

TEST_P(AliasGolden, FreshInputBaseIsTheWholeExampleObject) {
  // Only the caption and size are set here, so the other expected lines fix the defaults: layer 2,
  // frames 30 to 110, and the 9999, 30 and 1 in the file name.
  TAliasManagerInputBase* base = Manager.AddBase();
  base->SetCaption(QStringLiteral("chara.psd"));
  base->SetWidth(400);
  base->SetHeight(600);
  EXPECT_EQ(Text(), Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=動画ファイル",
                           "再生位置=0.000,33333.300,再生範囲,0", "再生速度=100.00",
                           "ファイル=chara:400_600_9999_30_1.plenvikbase", "トラック=0", "ループ再生=0",
                           "音声付き=0", "YUV=", "[0.1]", "effect.name=映像再生"}) +
                        ZeroPlacement() + Lines({"拡大率=100.000", "縦横比=0.000", "透明度=0.00"}));
}

TEST_P(AliasGolden, InputBaseNameStripsFolderAndOneExtension) {
  TAliasManagerInputBase* base = Manager.AddBase();
  // Only the last extension goes, so girl.v2.psd gives girl.v2. The name is then followed by
  // width, height, seconds, rate and scale, with 12.5 written without padding zeros.
  base->SetCaption(QStringLiteral("/home/u/立ち絵/girl.v2.psd"));
  base->SetWidth(1920);
  base->SetHeight(1080);
  base->SetMaxSec(12.5);
  base->SetRate(60000);
  base->SetScale(1001);
  EXPECT_EQ(base->FileName(), QStringLiteral("girl.v2:1920_1080_12.5_60000_1001.plenvikbase"));
  // Backslash paths are cut as well, and a caption without an extension keeps its whole last part.
  base->SetCaption(QStringLiteral("C:\\work\\noext"));
  EXPECT_EQ(base->FileName(), QStringLiteral("noext:1920_1080_12.5_60000_1001.plenvikbase"));
}

TEST_P(AliasGolden, DressWithGroupTwoAndMidPositions) {
  TAliasManagerScriptDress* dress = Manager.AddDress();
  dress->SetLayer(5);
  dress->SetGroup(2);
  // Mid positions are written between the start and end frames, giving 30,40,55,110. The group
  // line appears here because the group is 2; objects left at the default 0 have no such line.
  dress->Positions().Add(40);
  dress->Positions().Add(55);
  // The dress text is escaped when written: the quote and the backslash each gain a backslash in
  // front.
  dress->SetDressStr(QStringLiteral("AB\"c\\d"));
  EXPECT_EQ(Text(), Lines({"[0]", "layer=5", "frame=30,40,55,110", "group=2", "[0.0]",
                           "effect.name=服装設定@Plenvik_Script", "服装=AB\\\"c\\\\d"}));
}

TEST_P(AliasGolden, FaceObjectWithFaceFilter) {
  TAliasManagerScriptFace* face = Manager.AddFace();
  TListViewFacePart* eyes = face->Faces().AddNew();
  eyes->SetElement(QStringLiteral("目"));
  eyes->SetPart(QStringLiteral("*閉じ"));
  // This part never gets a Part value, yet its list text must still carry an empty Part= line. The
  // quote and backslash in the element show that the list text is escaped once as a whole when it
  // becomes an alias value.
  face->Faces().AddNew()->SetElement(QStringLiteral("口\"a\\b"));
  // Adds a second filter, which is numbered 0.1 under the same object.
  face->AddFace();
  EXPECT_EQ(Text(), Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=表情設定@Plenvik_Script",
                           "表情=[0]\\nElement=目\\nPart=*閉じ\\n[1]\\nElement=口\\\"a\\\\b\\nPart=\\n",
                           "[0.1]", "effect.name=Ovelund 表情", "表情=0,0,瞬間移動,0"}));
  // FaceStr is the parts' list text both ways.
  TAliasManagerScriptFace copy;
  // Goes through the property instead of the alias text, so no alias escaping is involved in this
  // round trip.
  copy.SetFaceStr(face->FaceStr());
  ASSERT_EQ(copy.Faces().Count(), 2);
  EXPECT_EQ(copy.Faces()[0]->Part(), QStringLiteral("*閉じ"));
  // The stored element has lowercase a and b, so finding it at index 1 proves that the lookup
  // ignores case.
  EXPECT_EQ(copy.Faces().IndexOfElement(QStringLiteral("口\"A\\B")), 1);
}

TEST_P(AliasGolden, AudioObject) {
  TAliasManagerNormalAudio* audio = Manager.AddAudio();
  audio->SetFileName(QStringLiteral("/voice/001_ずんだもん.wav"));
  // Positions keep three decimals and round halves away from zero: 0.0005 becomes 0.001 and 2.3456
  // becomes 2.346. Pan keeps two, so -12.345 becomes -12.35.
  audio->SetStartPos(0.0005);
  audio->SetEndPos(2.3456);
  audio->SetVolume(87.5);
  audio->SetPan(-12.345);
  audio->SetFrameStart(0);
  // The length is added to the start that is already set, so 0 and 71 give the end frame 71.
  audio->SetFrameLength(71);
  EXPECT_EQ(Text(), Lines({"[0]", "layer=2", "frame=0,71", "[0.0]", "effect.name=音声ファイル",
                           "再生位置=0.001,2.346,再生範囲,0", "再生速度=100.00",
                           "ファイル=/voice/001_ずんだもん.wav", "トラック=0", "ループ再生=0", "[0.1]",
                           "effect.name=音声再生", "音量=87.50", "左右=-12.35"}));
}

TEST_P(AliasGolden, SerifInputTurnsEveryLineBreakIntoBackslashN) {
  TAliasManagerScriptSerifInput* serif = Manager.AddSerifIn();
  // Holds CR LF, a lone LF and a lone CR. Each becomes one backslash-n, while the quotes stay
  // bare, unlike the dress text, which escapes them.
  serif->SetSerif(QStringLiteral("一行目\r\n二行目\n三行目\r\"終\""));
  EXPECT_EQ(Text(), Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=セリフ入力@Plenvik_Script",
                           "セリフ=一行目\\n二行目\\n三行目\\n\"終\"", "[0.1]", "effect.name=標準描画"}) +
                        ZeroPlacement() +
                        Lines({"拡大率=0.00", "縦横比=0.000", "透明度=0.00", "合成モード=通常モード"}));
}

TEST_P(AliasGolden, SerifOutputCallsTheModuleForItsLayer) {
  TAliasManagerScriptSerifOutput* out = Manager.AddSerifOut();
  // The layer ends up inside the generated script as local layer=7; the object's own layer line
  // keeps its default of 2.
  out->SetLayerView(7);
  EXPECT_EQ(Text(), Lines({"[0]",
                           "layer=2",
                           "frame=30,110",
                           "[0.0]",
                           "effect.name=テキスト",
                           "サイズ=40.00",
                           "字間=0.00",
                           "行間=0.00",
                           "表示速度=0.00",
                           "フォント=Yu Gothic UI",
                           "文字色=ffffff",
                           "影・縁色=000000",
                           "文字装飾=標準文字",
                           "文字揃え=中央揃え[中]",
                           "B=0",
                           "I=0",
                           "テキスト=<?\\nlocal layer=7\\n\\nlocal func = "
                           "obj.module(\"Plenvik_Module\")\\nmes(func.get_text(layer));\\n?>\\n",
                           "文字毎に個別オブジェク=0",
                           "自動スクロール=0",
                           "移動座標上に表示=0",
                           "オブジェクトの長さを自動調節=0",
                           "[0.1]",
                           "effect.name=標準描画"}) +
                        ZeroPlacement() +
                        Lines({"拡大率=100.00", "縦横比=0.000", "透明度=0.00", "合成モード=通常モード"}));
}

TEST_P(AliasGolden, ObjectNameReplacesNumbersAndDropsLayerAndFrame) {
  // The name takes the place of the object number in the object heading and in the filter
  // headings. Layer and frame lines disappear, but the group line stays.
  Manager.SetObjectName(QStringLiteral("Chara"));
  TAliasManagerScriptDress* dress = Manager.AddDress();
  dress->SetGroup(1);
  dress->AddFace();
  EXPECT_EQ(Text(), Lines({"[Chara]", "group=1", "[Chara.0]", "effect.name=服装設定@Plenvik_Script",
                           "服装=", "[Chara.1]", "effect.name=Ovelund 表情", "表情=0,0,瞬間移動,0"}));
}

TEST_P(AliasGolden, ObjectsAreNumberedAndClearRestartsAtZeroKeepingTheName) {
  Manager.AddDress()->SetDressStr(QStringLiteral("A"));
  Manager.AddDress()->SetDressStr(QStringLiteral("B"));
  const QByteArray two = Text();
  EXPECT_TRUE(two.contains("[1]\r\nlayer=2\r\nframe=30,110\r\n[1.0]\r\n")) << two.constData();
  // Building the text must leave the manager's state alone, otherwise a second call would append
  // the objects again or go on counting from 2.
  EXPECT_EQ(Text(), two) << "taking the text again must not repeat the objects";

  Manager.Clear();
  Manager.AddDress();
  EXPECT_TRUE(Text().startsWith("[0]\r\n"));

  Manager.SetObjectName(QStringLiteral("N"));
  // Clear removes the objects and restarts the numbering but keeps the object name, so a caller
  // who wants numbered headings again must reset the name separately.
  Manager.Clear();
  EXPECT_EQ(Manager.ObjectName(), QStringLiteral("N"));
}

TEST(AliasObjectItem, FrameLengthMovesTheEndAndSaturatesInsteadOfWrapping) {
  TAliasManagerScriptDress object;
  EXPECT_EQ(object.Layer(), 2);
  EXPECT_EQ(object.FrameLength(), 80);
  object.SetFrameStart(100);
  // The end follows from start plus length: 100 + 60 = 160.
  object.SetFrameLength(60);
  EXPECT_EQ(object.FrameEnd(), 160);

  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The true difference is 4,294,967,295, which does not fit an int, so the length stops at the
  // maximum.
  object.SetFrameStart(kMin);
  object.SetFrameEnd(kMax);
  EXPECT_EQ(object.FrameLength(), kMax);
  // Start plus length would be 4,000,000,000. The end must stop at 2147483647 instead of wrapping
  // to a negative frame, and the same number must reach the alias text.
  object.SetFrameStart(2'000'000'000);
  object.SetFrameLength(2'000'000'000);
  EXPECT_EQ(object.FrameEnd(), kMax);
  TAliasStringList strings;
  object.SaveToAlias(strings);
  // Index 2 is the frame line, after the section heading and the layer line.
  EXPECT_EQ(strings.Strings().at(2), QStringLiteral("frame=2000000000,2147483647"));
}

TEST(AliasObjectItem, StoredKeysInOrderWithPositionsAsListText) {
  TAliasManagerScriptDress object;
  object.Positions().Add(40);
  object.Positions().Add(55);
  QStringList lines;
  object.SerializeToStrings(lines);
  // The positions are a list text packed into one stored line, with CR written as &n, LF as &a and
  // the equals sign as &e. The order of the keys is part of the check.
  EXPECT_EQ(lines, QStringList({"DressStr=", "Layer=2", "FrameStart=30", "FrameEnd=110", "FrameLength=80",
                                "Group=0", "PositionStr=[0]&n&aFrame&e40&n&a[1]&n&aFrame&e55&n&a"}));

  TAliasManagerScriptDress copy;
  copy.DeserializeFromStrings(lines);
  EXPECT_EQ(copy.Positions().Frames(), QList<int>({40, 55}));
  // Assigning the text replaces the 40 and 55 already held instead of adding to them.
  copy.SetPositionStr(QStringLiteral("[0]\r\nFrame=7\r\n"));
  EXPECT_EQ(copy.Positions().Frames(), QList<int>({7}));
}

TEST(AliasObjectItem, PositionsOutOfRangeRaiseTheListError) {
  TAliasManagerScriptDress object;
  object.Positions().Add(40);
  EXPECT_EQ(object.Positions().GetPositions(0)->Frame(), 40);
  EXPECT_THROW(object.Positions().GetPositions(1), EListError);
  // A negative index must raise the same list error as one past the end.
  EXPECT_THROW(object.Positions().GetPositions(-1), EListError);
}

TEST(AliasStringList, FirstObjectIsZeroAndFloatsUseTheirDecimals) {
  TAliasStringList strings;
  // The first object section is number 0, and the filter number restarts under it, hence [0] and
  // [0.0].
  strings.AddSectionObject();
  strings.AddSectionFilter();
  strings.AddKeyFloat(QStringLiteral("a"), 0.5, 2);
  strings.AddKeyFloat(QStringLiteral("b"), 100, 3);
  // An empty value still writes its key, as c= with nothing after the equals sign.
  strings.AddKeyValue(QStringLiteral("c"), QString());
  EXPECT_EQ(strings.Strings(), QStringList({"[0]", "[0.0]", "a=0.50", "b=100.000", "c="}));
}

TEST(AliasStringList, LineBreakInAValueOrNameIsRefusedNamingTheKey) {
  TAliasStringList strings;
  try {
    strings.AddKeyValue(QStringLiteral("ファイル"), QStringLiteral("a\nb.wav"));
    // Reached only if nothing was thrown; without it the test would pass silently when the value
    // is accepted.
    FAIL() << "a line break was written";
  } catch (const EAliasError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("「ファイル」の値に改行があります。エイリアスのテキストには改行を書けません"));
  }
  // A lone CR counts as a line break too, and an object name is held to the same rule as a value.
  EXPECT_THROW(strings.AddKeyValue(QStringLiteral("x"), QStringLiteral("a\rb")), EAliasError);
  EXPECT_THROW(strings.SetObjectName(QStringLiteral("A\r\nB")), EAliasError);
  // The check has to come before the append, so no refused call may leave a partial line behind.
  EXPECT_TRUE(strings.Strings().isEmpty());
}

class AliasFile : public ::testing::Test {
 protected:
  // Constructed before Manager, whose file name is expected to lie under the application's folder
  // root.
  TTestDataFolder Folder;
  TAliasManager Manager;
};

TEST_F(AliasFile, TempObjectLandsInTheTempFolderWithoutByteOrderMark) {
  EXPECT_EQ(Manager.FileName(), AppFolderRoot() + QStringLiteral("Temp/Temp.object"));
  Manager.AddSerifIn()->SetSerif(QStringLiteral("あ"));
  Manager.SaveToAlias();
  const QByteArray bytes = ReadWholeFile(Manager.FileName());
  // Starting directly with the section heading is what proves that no byte order mark was written.
  EXPECT_TRUE(bytes.startsWith("[0]\r\nlayer=2\r\n"));
  EXPECT_TRUE(bytes.endsWith("合成モード=通常モード\r\n"));
  EXPECT_EQ(bytes, Manager.SaveToText().toUtf8());
}

TEST_F(AliasFile, RefusedValueWritesNoFileAndKeepsTheOldOne) {
  Manager.AddDress()->SetDressStr(QStringLiteral("old"));
  Manager.SaveToAlias();
  const QByteArray before = ReadWholeFile(Manager.FileName());

  Manager.Clear();
  // Written as it stands, this name would end its own line and start a second object section with
  // its own layer. The save must throw instead.
  Manager.AddAudio()->SetFileName(QStringLiteral("evil\r\n[1]\r\nlayer=9.wav"));
  EXPECT_THROW(Manager.SaveToAlias(), EAliasError);
  // The alias text therefore has to be built completely before the old file is opened for writing.
  EXPECT_EQ(ReadWholeFile(Manager.FileName()), before);
}

}  // namespace
