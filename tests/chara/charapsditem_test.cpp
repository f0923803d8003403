// The costume file: its bytes, its nesting, its gaps and missing sections,
// copies of costumes, and files that cannot be read.
#include "chara/charapsditem.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "charatest.h"
#include "persistence/exception.h"
#include "persistence/filebytes.h"

namespace {

// One default costume's sections, without the file's "[n]" header.
QByteArray DefaultCostumeSections(const char* Dress, const QByteArray& Anime) {
  // The order of the keys is part of the check, since the bytes are compared whole. Dress is a
  // complete line such as "LayerStr=AHAA_g", not just its value. Anime is appended as it is; when
  // empty, the "{Anime}" header still stands with nothing under it.
  return Lines({"{Root}",
                "FileName=",
                "Name=",
                "ThumbnailX=0",
                "ThumbnailY=0",
                "ThumbnailScale=0",
                "{Base}",
                "PSDFile=",
                "X=0",
                "Y=0",
                "Z=0",
                "Scale=100",
                "Transparent=0",
                "RotateX=0",
                "RotateY=0",
                "RotateZ=0",
                "BlendMode=通常",
                "AspectRatio=0",
                "Volume=100",
                "CenterX=0",
                "CenterY=0",
                "CenterZ=0",
                "Inversion=0",
                "EyeStyle=0",
                "LipStyle=0",
                "FaceStyle=0",
                "SongStyle=0",
                "{EyeSyncBlink}",
                "EyeMode=0",
                "EyeParts=0",
                "Eye0=0",
                "Eye1=0",
                "Eye2=0",
                "Eye3=0",
                "Eye4=0",
                "Eye5=0",
                "EyeInterval=4",
                "EyeSpeed=0.25",
                "EyeOffset=0",
                "{LipSyncTalk}",
                "Layer=0",
                "Mouth0=0",
                "Mouth1=0",
                "Mouth2=0",
                "Mouth3=0",
                "Mouth4=0",
                "Mouth5=0",
                "MouthInterval=1",
                "MouthSpeed=0.5",
                "MouthOffset=0",
                "{LipSyncSong}",
                "Layer=0",
                "MouthNon=0",
                "MouthA=0",
                "MouthI=0",
                "MouthU=0",
                "MouthE=0",
                "MouthO=0",
                "MouthN=0",
                "MouthInterval=1",
                "MouthSpeed=0.5",
                "MouthOffset=0",
                "{Dress}",
                Dress,
                "{Anime}"}) +
         Anime;
}

// Skipping empty parts drops the piece after the final line end, which would otherwise be an extra
// empty line.
QStringList TextLines(const QByteArray& Utf8) {
  return QString::fromUtf8(Utf8).split("\r\n", Qt::SkipEmptyParts);
}

// Each test gets its own folder, removed with the fixture, so the same file names can be used
// again without meeting older files.
class CostumeFile : public ::testing::Test {
 public:
  QTemporaryDir Dir;
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
};

// A costume nobody touched is written in full: sections and keys at their defaults are not left
// out.
TEST_F(CostumeFile, DefaultCostumeBytes) {
  TCharaPSDList list;
  list.SetFileName(Path("girl1.Ini"));
  list.AddNew();
  list.SaveToFile();
  EXPECT_EQ(FileBytes(list.FileName()), kBom + "[0]\r\n" + DefaultCostumeSections("LayerStr=", {}));
}

// Writes an untouched costume and one with animations, compares the bytes, reads them back and
// saves once more. The first costume shows that the animations of the second do not leak into its
// neighbour.
TEST_F(CostumeFile, CostumeWithTwoAnimationsBytesAndReadBack) {
  TCharaPSDList list;
  list.SetFileName(Path("girl1.Ini"));
  list.AddNew();
  TCharaPSDItem* costume = list.AddNew();
  costume->Dress().SetLayerStr("AHAA_g");
  TCharaPSDAnimeItem* blink = costume->Animes().AddNew();
  blink->SetCaption("瞬き");
  blink->SetStyle(TCharaPSDAnimeStyle::asLoop);
  blink->SetPatternStr("3,5,7");
  TCharaPSDAnimeItem* hair = costume->Animes().AddNew();
  // The = and the comma have a meaning in the file, so they are stored as &e and &c. The blank
  // after the comma stays and comes back on reading.
  hair->SetCaption("髪=揺れ, 1");
  hair->SetInterval(2.5);
  list.SaveToFile();
  // Animations are numbered in angle brackets, starting at 0 within their costume. Here 4 and 2.5
  // are written without padding, unlike the two decimals in the alias text. The second animation
  // keeps the default style, stored as 2.
  const QByteArray anime =
      Lines({"<0>", "StyleInt=1", "Interval=4", "Speed=0.5", "Offset=0", "PatternStr=3&c5&c7", "Caption=瞬き",
             "Hint=", "<1>", "StyleInt=2", "Interval=2.5", "Speed=0.5", "Offset=0",
             "PatternStr=", "Caption=髪&e揺れ&c 1", "Hint="});
  EXPECT_EQ(FileBytes(list.FileName()), kBom + "[0]\r\n" + DefaultCostumeSections("LayerStr=", {}) +
                                            "[1]\r\n" + DefaultCostumeSections("LayerStr=AHAA_g", anime));

  TCharaPSDList back;
  back.SetFileName(list.FileName());
  ASSERT_TRUE(back.LoadFromFile());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0]->Animes().Count(), 0);
  const TCharaPSDItem* read = back.GetPSDs(1);
  EXPECT_EQ(read->Dress().LayerStr(), "AHAA_g");
  ASSERT_EQ(read->Animes().Count(), 2);
  EXPECT_EQ(read->Animes()[0]->Patterns(), QList<int>({3, 5, 7}));
  EXPECT_EQ(read->Animes()[0]->Style(), TCharaPSDAnimeStyle::asLoop);
  EXPECT_EQ(read->Animes()[1]->Caption(), "髪=揺れ, 1");
  EXPECT_EQ(read->Animes()[1]->Interval(), 2.5);
  // Written again, the file is the same.
  back.SaveToFile();
  EXPECT_EQ(FileBytes(back.FileName()), FileBytes(list.FileName()));
}

// Costumes are taken in the order of their numbers, not of the file: 0, 3, 1 comes back as a, b,
// d. The missing number 2 neither ends the reading nor leaves an empty costume.
TEST(CostumeText, AGapInTheNumberingLosesNoCostume) {
  const QStringList text =
      TextLines("[0]\r\n{Root}\r\nName=a\r\n[3]\r\n{Root}\r\nName=d\r\n[1]\r\n{Root}\r\nName=b\r\n");
  const auto items = TCharaPSDList::ReadSectionStrings(text);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->Name(), "b");
  EXPECT_EQ(items[2]->Name(), "d");
}

// Loading changes only what the text mentions. This holds for single keys too: the Base section is
// there but has no X, so X stays 5 while Scale becomes 50.
TEST(CostumeText, MissingSectionsLeaveTheirObjectsAsTheyAre) {
  TCharaPSDItem costume;
  costume.Dress().SetLayerStr("keep");
  costume.Animes().AddNew()->SetCaption("old");
  costume.Base().SetX(5);
  // No "Anime", no "Dress", no "LipSyncSong"; blanks around lines are ignored.
  costume.LoadFromStrings(TextLines("{Root}\r\n  Name=x\r\n{Base}\r\nScale=50\r\n"));
  EXPECT_EQ(costume.Name(), "x");
  EXPECT_EQ(costume.Base().Scale(), 50);
  EXPECT_EQ(costume.Base().X(), 5);
  EXPECT_EQ(costume.Dress().LayerStr(), "keep");
  ASSERT_EQ(costume.Animes().Count(), 1);

  // A gap among the animations is closed in the same way: <0> and <2> become entries 0 and 1.
  TCharaPSDItem fresh;
  fresh.LoadFromStrings(
      TextLines("{Root}\r\nName=y\r\n{Anime}\r\n<0>\r\nPatternStr=4\r\n<2>\r\nPatternStr=6\r\n"));
  EXPECT_EQ(fresh.Dress().LayerStr(), QString());
  ASSERT_EQ(fresh.Animes().Count(), 2);
  EXPECT_EQ(fresh.Animes()[0]->PatternStr(), "4");
  EXPECT_EQ(fresh.Animes()[1]->PatternStr(), "6");
}

// FileName and Filename differ only in the case of one letter but are separate values. Mixing them
// up would make the costume save its settings to the path of the PSD.
TEST(CostumeText, FileNameKeyIsThePsdAndNotTheObjectsFile) {
  TCharaPSDItem costume;
  costume.SetFilename("/own/file.Ini");
  costume.LoadFromStrings(TextLines("{Root}\r\nFileName=C:\\chara\\girl1.psd\r\n"));
  EXPECT_EQ(costume.FileName(), "C:\\chara\\girl1.psd");
  EXPECT_EQ(costume.Filename(), "/own/file.Ini");
}

TEST(CostumeText, CopyingACostumeCopiesEverySettingsObject) {
  TCharaPSDItem source;
  source.SetName("夏服");
  source.SetThumbnailScale(120);
  source.Base().SetEyeStyle(1);
  source.Base().SetBlendMode("加算");
  source.EyeSyncBlink().SetEye3(7);
  source.LipSyncTalk().SetMouth5(9);
  source.LipSyncSong().SetMouthA(11);
  source.LipSyncSong().SetMouthSpeed(0.75);
  source.Dress().SetLayerStr("AHAA_g");
  source.Animes().AddNew()->SetPatternStr("1,2");
  source.Animes().AddNew()->SetCaption("two");

  TCharaPSDItem copy;
  // This animation must disappear: the copy ends with the two of the source, not with three.
  copy.Animes().AddNew()->SetCaption("replaced");
  copy.Assign(&source);
  // Comparing the saved texts covers all stored settings at once, including those this test does
  // not set by hand.
  QStringList a, b;
  source.SaveToStrings(a);
  copy.SaveToStrings(b);
  EXPECT_EQ(b, a);
  EXPECT_EQ(copy.LipSyncSong().MouthA(), 11);
  ASSERT_EQ(copy.Animes().Count(), 2);
  EXPECT_NE(copy.Animes()[0], source.Animes()[0]);  // its own animations, not shared ones
  EXPECT_EQ(copy.Animes()[0]->Patterns(), QList<int>({1, 2}));

  // Copying a list of costumes copies them the same way.
  TCharaPSDList list, other;
  list.AddNew()->Assign(&source);
  other.Assign(list);
  EXPECT_EQ(other[0]->LipSyncSong().MouthSpeed(), 0.75);
  EXPECT_EQ(other[0]->Animes().Count(), 2);
}

// Loading does not empty the list, so a caller who wants only the file's costumes has to clear it
// first, as LoadCharaPSD does.
TEST_F(CostumeFile, LoadingAppendsAndAMissingFileAddsNothing) {
  TCharaPSDList list;
  list.SetFileName(Path("none.Ini"));
  list.AddNew()->SetName("kept");
  // A missing file is reported by the result, not by an exception, and "kept" stays in the list.
  EXPECT_FALSE(list.LoadFromFile());
  WriteFileBytes(Path("one.Ini"), "[0]\r\n{Root}\r\nName=read\r\n");  // no byte-order mark
  list.SetFileName(Path("one.Ini"));
  EXPECT_TRUE(list.LoadFromFile());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Name(), "kept");
  EXPECT_EQ(list[1]->Name(), "read");
}

// Each costume takes kilobytes while it is read: a file of a million tiny
// costume sections is refused at once, and not written over.
TEST_F(CostumeFile, AFileOfFarTooManySectionsIsRefusedAndNeverWrittenOver) {
  QByteArray huge;
  // Each round adds two sections, the number and {Root}, so 10,001 costumes make 20,002 sections,
  // just above the limit of 20,000.
  for (int i = 0; i < 10001; ++i) huge += "[" + QByteArray::number(i) + "]\r\n{Root}\r\n";
  WriteFileBytes(Path("girl1.Ini"), huge);
  TCharaPSDList list;
  list.SetFileName(Path("girl1.Ini"));
  try {
    list.LoadFromFile();
    // Unlike FAIL, this does not leave the test, so the checks on the list and the file still run.
    ADD_FAILURE() << "20,002 sections were read";
  } catch (const EStoredFileLimitError& e) {
    EXPECT_EQ(
        e.Message(),
        QStringLiteral("「%1」はセクションと項目が 20000 を超えています。ツールが書く量よりはるかに多いため、"
                       "読み込みません")
            .arg(Path("girl1.Ini")));
  }
  EXPECT_EQ(list.Count(), 0);
  // The failed load blocks saving under this name. Without the block, the list that stayed empty
  // would replace the user's file.
  EXPECT_THROW(list.SaveToFile(), EFileError);
  EXPECT_EQ(FileBytes(Path("girl1.Ini")), huge);
}

TEST_F(CostumeFile, AFileThatCannotBeDecodedRaisesAndIsNeverWrittenOver) {
  // Shift-JIS "服" in a name: not UTF-8.
  const QByteArray damaged = "[0]\r\n{Root}\r\nName=a\r\n[1]\r\n{Root}\r\nName=\x95\x9e\r\n";
  WriteFileBytes(Path("girl1.Ini"), damaged);
  TCharaPSDList list;
  list.SetFileName(Path("girl1.Ini"));
  list.AddNew()->SetName("before");
  try {
    list.LoadFromFile();
    FAIL() << "no error";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("「%1」は正しい UTF-8 ではありません（バイト位置 39）").arg(Path("girl1.Ini")));
  }
  ASSERT_EQ(list.Count(), 1);  // nothing half-read was added
  // New contents do not lift the block: it belongs to the failed load, not to what the list holds.
  list.Clear();
  list.AddNew();
  EXPECT_THROW(list.SaveToFile(), EFileError);
  EXPECT_EQ(FileBytes(Path("girl1.Ini")), damaged);

  // Another file may be written; the failed one stays refused until it reads.
  list.SetFileName(Path("other.Ini"));
  EXPECT_NO_THROW(list.SaveToFile());
  // Setting the name again lifts the block even for the path that failed, and without a successful
  // load in between. The save that follows replaces the damaged bytes.
  list.SetFileName(Path("girl1.Ini"));
  EXPECT_NO_THROW(list.SaveToFile());  // a new name: the caller chose to start again
}

// SaveToFile on a single costume writes less than the list does. The dress and the animations are
// only stored in the list's file, so a costume kept only in its own file comes back without them.
TEST_F(CostumeFile, ACostumesOwnFileHoldsOnlyItsFiveSettingsSections) {
  TCharaPSDItem costume;
  costume.SetFilename(Path("costume.Ini"));
  costume.SetName("n");
  costume.LipSyncSong().SetMouthO(4);
  // The dress and the animation are set so that their absence from the file is a result and not
  // just a lack of data.
  costume.Dress().SetLayerStr("not in this file");
  costume.Animes().AddNew();
  ASSERT_TRUE(costume.SaveToFile());
  const QString text = QString::fromUtf8(FileBytes(costume.Filename()));
  EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF{Root}\r\nFileName=\r\nName=n\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("{LipSyncSong}\r\n"));
  EXPECT_FALSE(text.contains("{Dress}"));
  EXPECT_FALSE(text.contains("{Anime}"));

  // Read into a new object, since loading leaves unmentioned settings alone and old values would
  // hide a missing one.
  TCharaPSDItem back;
  back.SetFilename(costume.Filename());
  ASSERT_TRUE(back.LoadFromFile());
  EXPECT_EQ(back.Name(), "n");
  EXPECT_EQ(back.LipSyncSong().MouthO(), 4);
  EXPECT_EQ(back.Animes().Count(), 0);
}

}  // namespace
