/*
 * Checks how an Explorer entry becomes an object in alias text. MakeSoundAlias and
 * MakePictureAlias take a manager, an entry and the seconds per frame, and return the path of the
 * file written. The frame arithmetic and the cache of measured sound lengths are also tested on
 * their own. The golden tests compare whole files, so a change in key order, decimals or line ends
 * makes them fail.
 */
#include "explorer/aliasmanagerexplorer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "explorer/explorerhandover.h"
#include "explorer/soundlengthcache.h"
#include "explorertest.h"
#include "host/alias/aliasmanager.h"
#include "support/testdatafolder.h"

namespace {

// The last line gets its CR LF too, and unlike StoredText there is no byte-order mark.
QByteArray Lines(std::initializer_list<QByteArray> Items) {
  QByteArray text;
  for (const QByteArray& line : Items) text += line + "\r\n";
  return text;
}

// The sound lasts ten seconds, so at 1/30 second a frame the tests expect 300 frames. The length
// cache outlives a test and is therefore emptied first.
class ExplorerAlias : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Media.isValid());
    SoundLengthCache().Clear();
    Wave = Media.filePath(QStringLiteral("声 1.wav"));
    WriteBytes(Wave, WaveBytes(10.0));
    Sound.SetFileName(Wave);
  }
  // The default locale belongs to the whole process. SavedLocale was default-constructed before
  // the test body ran, so it holds the earlier default, and later tests get it back.
  void TearDown() override { QLocale::setDefault(SavedLocale); }

  TTestDataFolder Data;
  QTemporaryDir Media;
  TAliasManager Manager;
  QString Wave;
  TExplorerFileSoundItem Sound;
  QLocale SavedLocale;
};

}  // namespace

// Ten seconds give 300 frames and the default two-second fades 60 each, so the object is cut at 60
// and at 300 - 60 = 240. Volume has a value for each of the four points. A German format would
// write 80,500, while the comma already separates values.
TEST_F(ExplorerAlias, SoundObjectWithBothFadesGolden) {
  // Reals in alias text never follow the user's number format.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Sound.SetFadeMode(3);
  Sound.SetVolume(80.5);
  Sound.SetPan(-12.25);
  Sound.SetPlaySpeed(150);
  Sound.SetTrack(1);
  Sound.SetPlayLoop(1);
  Manager.SetObjectName(QStringLiteral("left from another tool"));
  const QString path = MakeSoundAlias(Manager, Sound, 1.0 / 30);
  EXPECT_EQ(path, Manager.FileName());
  EXPECT_EQ(Manager.ObjectName(), QString());
  const QByteArray expected =
      Lines({"[0]", "layer=0", "frame=0,60,240,300", "[0.0]", "effect.name=音声ファイル",
             "再生位置=0.000,10.000,再生範囲,0", "再生速度=150.00", "ファイル=" + Wave.toUtf8(), "トラック=1",
             "ループ再生=1", "[0.1]", "effect.name=音声再生", "音量=0.000,80.500,80.500,0.000,直線移動,0",
             "左右=-12.25"});
  EXPECT_EQ(FileBytes(path), expected);  // UTF-8 without byte-order mark
  EXPECT_EQ(Manager.SaveToText().toUtf8(), expected);
}

// Most reals get two decimals, scale and aspect ratio three. 3.125 is exact in binary and becomes
// 3.13, so a tie goes away from zero here, unlike in the frame counts. The 90 frames are three
// seconds at 1/30.
TEST_F(ExplorerAlias, PictureObjectGolden) {
  TExplorerFilePicturelItem picture;
  picture.SetFileName(Media.filePath(QStringLiteral("絵.png")));
  picture.SetX(1.5);
  picture.SetY(-2);
  picture.SetZ(3.125);
  picture.SetGroup(4);
  picture.SetCenterX(5);
  picture.SetCenterY(6);
  picture.SetCenterZ(7);
  picture.SetRotateX(8);
  picture.SetRotateY(9);
  picture.SetRotateZ(10);
  picture.SetScale(55.5555);
  picture.SetAspectRatio(-0.5);
  picture.SetTransparent(25);
  picture.SetBlendMode(QStringLiteral("加算"));
  const QString path = MakePictureAlias(Manager, picture, 1.0 / 30);
  EXPECT_EQ(FileBytes(path), Lines({"[0]",
                                    "layer=0",
                                    "frame=0,90",
                                    "[0.0]",
                                    "effect.name=画像ファイル",
                                    "ファイル=" + picture.FileName().toUtf8(),
                                    "表示番号=0",
                                    "連番ファイル=0",
                                    "[0.1]",
                                    "effect.name=映像再生",
                                    "X=1.50",
                                    "Y=-2.00",
                                    "Z=3.13",
                                    "Group=4",
                                    "中心X=5.00",
                                    "中心Y=6.00",
                                    "中心Z=7.00",
                                    "X軸回転=8.00",
                                    "Y軸回転=9.00",
                                    "Z軸回転=10.00",
                                    "拡大率=55.556",
                                    "縦横比=-0.500",
                                    "透明度=25.00",
                                    "合成モード=加算"}));
  // The writer has its own copy: the entry may go meanwhile.
  EXPECT_EQ(static_cast<TAliasManagerObjectPicture*>(Manager.Objects().front().get())->Picture()->Group(), 4);
}

// Positions and volumes must agree: a single fade gives one inner position and three volumes, no
// fade gives no inner position and one volume. Mode 7 contains the bits of mode 3 yet counts as no
// fade, so the mode is not a bit mask.
TEST_F(ExplorerAlias, EachFadeModeGivesItsVolumeAndPositions) {
  struct TCase {
    int Mode;
    const char* Frame;
    const char* Volume;
  };
  const TCase cases[] = {
      {0, "frame=0,300", "音量=100.000"},
      {1, "frame=0,60,300", "音量=0.000,100.000,100.000,直線移動,0"},
      {2, "frame=0,240,300", "音量=100.000,100.000,0.000,直線移動,0"},
      {7, "frame=0,300", "音量=100.000"},
  };
  for (const TCase& c : cases) {
    Sound.SetFadeMode(c.Mode);
    const QStringList lines =
        QString::fromUtf8(FileBytes(MakeSoundAlias(Manager, Sound, 1.0 / 30))).split("\r\n");
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.Frame))) << c.Mode;
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.Volume))) << c.Mode;
    EXPECT_EQ(lines.count(QStringLiteral("[0]")), 1) << "the writer is cleared first";
  }
}

// Length is the duration over the frame time, rounded up: 10.01 s is 300.3 frames and gives 301.
// Positions holds the end of the fade-in, then the start of the fade-out, as far as the mode asks
// for them, in rising order within 0 and Length.
TEST(ExplorerSoundFrames, FadesAreClampedInsideTheSound) {
  struct TCase {
    const char* Name;
    double Duration, FrameSec;
    int Mode;
    double FadeIn, FadeOut;
    int Length;
    QList<int> Positions;
  };
  const double ntsc = 1001.0 / 30000;
  // In the halves case 1.75 s is 3.5 frames and becomes 4, and the fade-out starts at (10 - 6.75)
  // / 0.5 = 6.5, which becomes 6. Where fades cross, the fade-out would start at 20 - 15 = 5 and
  // is moved up to the fade-in's end at 15.
  const TCase cases[] = {
      {"the usual case", 10, 1.0 / 30, 3, 2, 2, 300, {60, 240}},
      {"length rounded up", 10.01, 1.0 / 30, 0, 2, 2, 301, {}},
      {"whole frames stay whole", 3, 1.0 / 30, 0, 0, 0, 90, {}},
      {"drop-frame rate", 10, ntsc, 3, 2, 2, 300, {60, 240}},
      {"halves to even", 10, 0.5, 3, 1.75, 6.75, 20, {4, 6}},
      {"fade-in longer than the sound", 2, 0.1, 1, 5, 0, 20, {20}},
      {"fade-out longer than the sound", 2, 0.1, 2, 0, 5, 20, {0}},
      {"fades that cross meet at the fade-in", 2, 0.1, 3, 1.5, 1.5, 20, {15, 15}},
      {"negative fades", 2, 0.1, 3, -1, -1, 20, {0, 20}},
      {"fades that are not numbers",
       2,
       0.1,
       3,
       std::nan(""),
       std::numeric_limits<double>::infinity(),
       20,
       {0, 0}},
  };
  for (const TCase& c : cases) {
    const auto frames = SoundAliasFrames(c.Duration, c.FrameSec, c.Mode, c.FadeIn, c.FadeOut);
    ASSERT_TRUE(frames) << c.Name;
    EXPECT_EQ(frames->Length, c.Length) << c.Name;
    EXPECT_EQ(frames->Positions, c.Positions) << c.Name;
  }
  // A duration that is zero, negative or not a number, or a frame time of zero, gives an empty
  // result and not a length of 0.
  EXPECT_FALSE(SoundAliasFrames(0, 1.0 / 30, 3, 2, 2));
  EXPECT_FALSE(SoundAliasFrames(-1, 1.0 / 30, 0, 2, 2));
  EXPECT_FALSE(SoundAliasFrames(std::nan(""), 1.0 / 30, 0, 2, 2));
  EXPECT_FALSE(SoundAliasFrames(10, 0, 0, 2, 2));
  // Converting a double beyond the range of int is undefined in C++, so the length has to be
  // limited before the conversion.
  EXPECT_EQ(SoundAliasFrames(1e300, 1.0 / 30, 0, 0, 0)->Length, std::numeric_limits<int>::max());
  EXPECT_EQ(PictureAliasFrameLength(1.0 / 30), 90);
  EXPECT_EQ(PictureAliasFrameLength(ntsc), 90);  // 89.91 rounds to 90
  EXPECT_EQ(PictureAliasFrameLength(0.4), 8);    // 7.5 rounds to even
  EXPECT_EQ(PictureAliasFrameLength(0), 1);
}

TEST_F(ExplorerAlias, ASoundWithoutLengthGivesNoObject) {
  WriteBytes(Wave, WaveBytes(0));
  // With an object already in the manager, the empty list below shows that a failed call clears it
  // too.
  Manager.AddAudio();
  EXPECT_EQ(MakeSoundAlias(Manager, Sound, 1.0 / 30), QString());
  EXPECT_TRUE(Manager.Objects().empty());
  Sound.SetFileName(Media.filePath(QStringLiteral("missing.wav")));
  EXPECT_EQ(MakeSoundAlias(Manager, Sound, 1.0 / 30), QString());
  // The writer alone (another caller) still writes a missing file's object.
  AddSound(Manager)->SetSound(Sound);
  EXPECT_TRUE(Manager.SaveToText().contains(QStringLiteral("再生位置=0.000,0.000,再生範囲,0")));
}

TEST(ExplorerSoundLength, MeasuredOncePerPathSizeAndTime) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.wav"));
  WriteBytes(file, WaveBytes(2));
  int measured = 0;
  TSoundLengthCache cache([&](const QString& Name) {
    ++measured;
    return double(QFileInfo(Name).size());
  });
  const double first = cache.Duration(file);
  EXPECT_EQ(cache.Duration(file), first);
  EXPECT_EQ(measured, 1);
  WriteBytes(file, WaveBytes(3));  // another size
  EXPECT_NE(cache.Duration(file), first);
  EXPECT_EQ(measured, 2);
  // ReadWrite does not truncate, so the size stays the same and the new time alone causes the
  // third measurement.
  QFile touched(file);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  touched.close();
  cache.Duration(file);  // same size, another time
  EXPECT_EQ(measured, 3);
  // A missing file gives 0 and is neither measured nor stored. The count of 1 also shows that a
  // new measurement replaces the older one of the same path.
  EXPECT_EQ(cache.Duration(dir.filePath(QStringLiteral("missing.wav"))), 0);
  EXPECT_EQ(measured, 3);
  EXPECT_EQ(cache.Count(), 1);
}
