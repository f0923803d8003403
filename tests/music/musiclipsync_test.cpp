// Song lip-sync entries and the song script object the lip-sync page drags
// into the editor.
#include "music/musiclipsync.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "host/alias/aliasmanager.h"
#include "music/aliasmanagerscriptsong.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

TEST(MusicLipSync, ANewEntryFollowsTrackOneWithoutCaption) {
  TMusicLipSyncList list;
  TMusicLipSyncItem* entry = list.AddNew();
  EXPECT_EQ(entry->TrackIndex(), 1);
  EXPECT_EQ(entry->Caption(), QString());
  EXPECT_EQ(entry->Hint(), QString());
  // Inserting at 0 moves the first entry to index 1. The pointer from AddNew must still refer to
  // that entry afterwards.
  EXPECT_EQ(list.InsertNew(0)->TrackIndex(), 1);
  EXPECT_EQ(list.GetLipSyncs(1), entry);
  // With two entries, index 2 is one past the end and must raise, not return null.
  EXPECT_THROW(list.GetLipSyncs(2), EListError);
}

TEST(MusicLipSync, TheStoredListIsGoldenAndReadsBackInOrder) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("LipSync.Ini"));
  {
    // The writing list goes out of scope before the file is read back, so the second list depends
    // on the file alone.
    TMusicLipSyncList list;
    list.SetFilename(file);
    // None of these tracks is 1, the value a new entry starts with, so a track number lost on the
    // way would show.
    const struct {
      int Track;
      const char* Caption;
    } entries[] = {{0, "ボーカル"}, {3, "コーラス"}, {12, ""}};
    for (const auto& e : entries) {
      TMusicLipSyncItem* item = list.AddNew();
      item->SetTrackIndex(e.Track);
      item->SetCaption(QString::fromUtf8(e.Caption));
    }
    // Only the middle entry gets a hint, so one attached to the wrong entry on saving or loading
    // would be noticed.
    list.GetLipSyncs(1)->SetHint(QStringLiteral("二番"));
    list.SaveToFile();
  }
  // Sections are numbered from 0 in list order, and empty captions and hints keep their key lines.
  EXPECT_EQ(FileBytes(file), "\xEF\xBB\xBF" + Lines({"[0]", "TrackIndex=0", "Caption=ボーカル", "Hint=",  //
                                                     "[1]", "TrackIndex=3", "Caption=コーラス", "Hint=二番",
                                                     "[2]", "TrackIndex=12", "Caption=", "Hint="}));
  TMusicLipSyncList reread;
  reread.SetFilename(file);
  ASSERT_TRUE(reread.LoadFromFile());
  // Stops here if entries are missing, since GetLipSyncs raises for an index past the end.
  ASSERT_EQ(reread.Count(), 3);
  EXPECT_EQ(reread.GetLipSyncs(0)->Caption(), QStringLiteral("ボーカル"));
  EXPECT_EQ(reread.GetLipSyncs(1)->TrackIndex(), 3);
  EXPECT_EQ(reread.GetLipSyncs(1)->Hint(), QStringLiteral("二番"));
  EXPECT_EQ(reread.GetLipSyncs(2)->TrackIndex(), 12);
}

TEST(AliasScriptSong, TheSongObjectNamesTheFileAndTheEntrysTrack) {
  TTestDataFolder data;
  TAliasManager manager;
  TMusicLipSyncItem entry;
  entry.SetTrackIndex(0);  // a UST sings on track 0, and 0 is written as it stands
  TAliasManagerScriptSong* song = AddSong(manager);
  song->SetFileName(QStringLiteral("C:\\歌\\うた.ini"));
  song->SetLipSync(&entry);
  // The text below must still say track 0; a 7 there would mean that the song object reads the
  // entry only when saving.
  entry.SetTrackIndex(7);                                         // the writer keeps its own copy
  AddSong(manager)->SetFileName(QStringLiteral("/songs/b.ini"));  // no entry: no track line
  ASSERT_EQ(manager.Objects().size(), 2u);
  // Both objects get the same layer and frames. They differ in the file line and in the track
  // line, which the second lacks because SetLipSync was never called on it.
  EXPECT_EQ(manager.SaveToText(),
            QString::fromUtf8(
                Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=ソング入力@Plenvik_Script",
                       "ファイル=C:\\歌\\うた.ini", "トラック=0", "[1]", "layer=2", "frame=30,110", "[1.0]",
                       "effect.name=ソング入力@Plenvik_Script", "ファイル=/songs/b.ini"})));
  // Null is a valid argument: it takes the entry away again, and LipSync then returns null.
  song->SetLipSync(nullptr);
  EXPECT_EQ(song->LipSync(), nullptr);
}

}  // namespace
