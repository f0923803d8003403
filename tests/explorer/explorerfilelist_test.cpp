/*
 * Checks the lists of Explorer entries: their stored text, their merge with a folder listing and
 * the moments at which they are written. The list kinds share one text form, in which an entry has
 * the keys of its kind, then path and name, then the lines it read but does not know. Those kept
 * lines let one file pass between kinds without losing settings. A list needs its file name before
 * it can load or save, and SaveIfChanged skips a file that is already up to date.
 */
#include "explorer/explorerfilelist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "explorertest.h"
#include "persistence/exception.h"

namespace {

QStringList Names(const TExplorerFileListBase& List) {
  QStringList names;
  for (int i = 0; i < List.FileCount(); ++i) names << List.FileAt(i)->Name();
  return names;
}

QStringList Paths(const TExplorerFileListBase& List) {
  QStringList paths;
  for (int i = 0; i < List.FileCount(); ++i) paths << List.FileAt(i)->FileName();
  return paths;
}

}  // namespace

// The texts also pin the defaults of a new entry, such as volume 100 and fades of 2. An alias
// entry has the same keys and defaults as a sound entry, so those two texts are compared with each
// other.
TEST(ExplorerEntries, EachKindWritesItsKeysThenPathAndName) {
  TExplorerFileSoundList sounds;
  sounds.AddNew()->SetFileName(QStringLiteral("/m/a.wav"));
  EXPECT_EQ(sounds.SerializeToText(),
            "[0]\r\nVolume=100\r\nPan=0\r\nPlaySpeed=100\r\nPlayLoop=0\r\nTrack=0\r\nFadeMode=0\r\n"
            "FadeIn=2\r\nFadeOut=2\r\nFileName=/m/a.wav\r\nName=\r\n");
  TExplorerFileAliasList aliases;
  aliases.AddNew();
  TExplorerFileSoundList sameAsSound;
  sameAsSound.AddNew();
  EXPECT_EQ(aliases.SerializeToText(), sameAsSound.SerializeToText());

  TExplorerFilePictureList pictures;
  pictures.AddNew()->SetName(QStringLiteral("絵"));
  EXPECT_EQ(
      pictures.SerializeToText(),
      QStringLiteral("[0]\r\nX=0\r\nY=0\r\nZ=0\r\nScale=100\r\nTransparent=0\r\nRotateX=0\r\nRotateY=0\r\n"
                     "RotateZ=0\r\nBlendMode=通常\r\nAspectRatio=0\r\nGroup=1\r\nCenterX=0\r\nCenterY=0\r\n"
                     "CenterZ=0\r\nFileName=\r\nName=絵\r\n"));
  TExplorerFileNormalList plain;
  plain.AddNew();
  EXPECT_EQ(plain.SerializeToText(), "[0]\r\nFileName=\r\nName=\r\n");
}

// One file goes from sounds to pictures, back to sounds and to pictures again. Volume and FadeMode
// are unknown to the picture list and Scale to the sound list, so both have to write such lines
// back as they read them.
TEST(ExplorerEntries, SettingsOfEveryKindSurviveAKindSwitch) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("20250101000000000.Ini"));
  TExplorerFileSoundList sounds;
  TExplorerFileSoundItem* sound = sounds.AddNew();
  sound->SetFileName(QStringLiteral("/m/a.wav"));
  sound->SetName(QStringLiteral("a"));
  sound->SetVolume(55.5);
  sound->SetFadeMode(3);
  sounds.SetFilename(file);
  sounds.SaveToFile();

  // Shown as pictures: path and name read, picture defaults, sound lines kept.
  TExplorerFilePictureList pictures;
  pictures.SetFilename(file);
  ASSERT_TRUE(pictures.LoadFile());
  ASSERT_EQ(pictures.Count(), 1);
  EXPECT_EQ(pictures[0]->FileName(), QStringLiteral("/m/a.wav"));
  EXPECT_EQ(pictures[0]->Name(), QStringLiteral("a"));
  EXPECT_EQ(pictures[0]->Scale(), 100.0);
  EXPECT_EQ(pictures[0]->BlendMode(), QStringLiteral("通常"));
  pictures[0]->SetScale(150);
  ASSERT_TRUE(pictures.SaveIfChanged());

  // Back as sounds: both kinds' settings are there.
  TExplorerFileSoundList again;
  again.SetFilename(file);
  ASSERT_TRUE(again.LoadFile());
  EXPECT_EQ(again[0]->Volume(), 55.5);
  EXPECT_EQ(again[0]->FadeMode(), 3);
  again.SaveToFile();  // written by the sound list, picture settings included
  TExplorerFilePictureList last;
  last.SetFilename(file);
  ASSERT_TRUE(last.LoadFile());
  EXPECT_EQ(last[0]->Scale(), 150.0);
  EXPECT_EQ(last[0]->Name(), QStringLiteral("a"));
}

// Keys match without regard to letter case, so volume=2 takes the place of Volume=1. FileName
// belongs to this kind and is no foreign line. A line without an equals sign, or with nothing
// before it, has no key to be kept under.
TEST(ExplorerEntries, ForeignLinesAreKeptOnceEachAndBadLinesDropped) {
  TExplorerFileNormalList list;
  list.DeserializeFromText(QStringLiteral(
      "[0]\r\nVolume=1\r\nno equals sign\r\n=empty key\r\nvolume=2\r\nFileName=/a\r\nX=3\r\n"));
  ASSERT_EQ(list.Count(), 1);
  // The later line of a key wins, in the place of its first line.
  EXPECT_EQ(list[0]->ForeignLines(), QStringList({"volume=2", "X=3"}));
  EXPECT_EQ(list.SerializeToText(), "[0]\r\nFileName=/a\r\nName=\r\nvolume=2\r\nX=3\r\n");
  // A copy without the foreign lines would lose the other kinds' settings when it is saved.
  TExplorerFileNormalItem copy;
  copy.Assign(list[0]);
  EXPECT_EQ(copy.ForeignLines(), list[0]->ForeignLines());
}

TEST(ExplorerEntries, MergeKeepsSurvivorsAndAppendsNewFilesInListingOrder) {
  TExplorerFileSoundList list;
  for (const char* path : {"/m/a.wav", "/m/b.wav"}) {
    TExplorerFileSoundItem* item = list.AddNew();
    item->SetFileName(QString::fromUtf8(path));
    item->SetName(QStringLiteral("kept ") + QString::fromUtf8(path));
    item->SetVolume(20);
  }
  // The listing decides membership and order: a.wav is not in it and goes, b.wav moves to the
  // front with its name and volume, and the others come in with defaults. B.wav is new beside
  // b.wav because paths compare exactly.
  list.AddFiles({"/m/b.wav", "/m/c.wav", "/m/my.song.wav", "/m/Clips", "/m/.hidden", "/m/B.wav"});
  EXPECT_EQ(Paths(list),
            QStringList({"/m/b.wav", "/m/c.wav", "/m/my.song.wav", "/m/Clips", "/m/.hidden", "/m/B.wav"}));
  // A new name is the last path part up to its last dot: my.song.wav gives my.song, and .hidden,
  // whose only dot comes first, gives an empty name.
  EXPECT_EQ(Names(list), QStringList({"kept /m/b.wav", "c", "my.song", "Clips", "", "B"}));
  EXPECT_EQ(list[0]->Volume(), 20.0);
  EXPECT_EQ(list[1]->Volume(), 100.0);

  // Letter case makes another file: the stored entry goes, a new one comes.
  list.AddFiles({"/m/C.wav"});
  EXPECT_EQ(Paths(list), QStringList({"/m/C.wav"}));
  list.AddFiles({});
  EXPECT_EQ(list.Count(), 0);
}

// With /a at 0 and 2 the answer is 2. Letter case and trailing blanks count, and a miss gives -1,
// while Files throws on an index past the end.
TEST(ExplorerEntries, IndexOfFileNameFindsTheLastExactMatch) {
  TExplorerFileNormalList list;
  for (const char* path : {"/a", "/b", "/a"}) list.AddNew()->SetFileName(QString::fromUtf8(path));
  EXPECT_EQ(list.IndexOfFileName(QStringLiteral("/a")), 2);
  EXPECT_EQ(list.IndexOfFileName(QStringLiteral("/b")), 1);
  EXPECT_EQ(list.IndexOfFileName(QStringLiteral("/A")), -1);
  EXPECT_EQ(list.IndexOfFileName(QStringLiteral("/b ")), -1);
  EXPECT_THROW(list.Files(3), EListError);
}

TEST(ExplorerEntries, SavesOnlyWhatChanged) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("list.Ini"));
  TExplorerFileNormalList list;
  EXPECT_FALSE(list.SaveIfChanged());  // no file name: nothing
  list.SetFilename(file);
  EXPECT_FALSE(list.LoadFile());
  list.AddFiles({"/x/1"});
  EXPECT_TRUE(list.SaveIfChanged());
  EXPECT_FALSE(list.SaveIfChanged());
  // A change inside an entry has to count as well, not just adding or removing one.
  list.Files(0)->SetName(QStringLiteral("renamed"));
  EXPECT_TRUE(list.SaveIfChanged());
  EXPECT_FALSE(list.SaveIfChanged());
  // The list has not changed here, so the save must look at the disk as well as at its own state.
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_TRUE(list.SaveIfChanged());  // a file gone is written again

  TExplorerFileNormalList reader;
  reader.SetFilename(file);
  ASSERT_TRUE(reader.LoadFile());
  EXPECT_FALSE(reader.SaveIfChanged());  // loaded and unchanged
  EXPECT_EQ(Names(reader), QStringList{"renamed"});
}

// A save aside writes the list as it stood when its values were taken, in
// the very form the list writes, kept lines included.
TEST(ExplorerEntries, ASnapshotWritesTheListAsItWasWhenTaken) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("list.Ini"));
  TExplorerFilePictureList list;
  // The comma and equals sign in the name, the foreign line and the entry without a path make the
  // comparison of the snapshot's bytes with the list's own text cover the harder cases.
  list.DeserializeFromText(
      QStringLiteral("[0]\r\nFileName=/a.png\r\nName=a,b=c\r\nVolume=7\r\n[1]\r\nScale=150\r\n"));
  list.SetFilename(file);
  // SerializeToText leaves out the byte-order mark that the stored file begins with.
  const QByteArray before = QByteArrayLiteral("\xEF\xBB\xBF") + list.SerializeToText().toUtf8();
  const TExplorerListSnapshot taken = list.Snapshot();
  list.Files(0)->SetScale(50);
  list.AddNew();
  EXPECT_TRUE(list.EntriesRearranged());
  EXPECT_EQ(taken.Bytes(), before);

  // Written as taken, the list is in step with its file up to that moment:
  // the entry added since is still to be written.
  const TKnownFileBytes::TSave save = list.AskSave();
  EXPECT_EQ(TKnownFileBytes::Write(save, taken.Bytes()), TKnownFileBytes::TOutcome::Written);
  // The snapshot's change count tells the list how far this save reaches. With the current count,
  // the entry added since would pass for saved and SaveIfChanged would skip it.
  list.SaveEnded(save, TKnownFileBytes::TOutcome::Written, taken.ChangeCount(), taken.Bytes());
  const TKnownFileBytes::TSave again = list.AskSave();
  // The file already holds these bytes, so the outcome is Unchanged. Reporting that must not hide
  // the later change either.
  EXPECT_EQ(TKnownFileBytes::Write(again, taken.Bytes()), TKnownFileBytes::TOutcome::Unchanged);
  list.SaveEnded(again, TKnownFileBytes::TOutcome::Unchanged, taken.ChangeCount(), taken.Bytes());
  EXPECT_TRUE(list.EntriesRearranged());
  EXPECT_TRUE(list.SaveIfChanged());
  TExplorerFilePictureList reader;
  reader.SetFilename(file);
  ASSERT_TRUE(reader.LoadFile());
  ASSERT_EQ(reader.Count(), 3);
  EXPECT_EQ(reader[0]->Scale(), 50.0);
  EXPECT_EQ(reader[0]->ForeignLines(), QStringList{"Volume=7"});
}
