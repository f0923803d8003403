/*
 * Tests loading a song file into a model that already holds a song. The fixture writes small files
 * to a temporary folder, and the tests then look at what the load left behind. A successful read
 * replaces the old song, an extension without a reader empties the model and returns false, and a
 * read that throws leaves the model unchanged.
 */
#include "music/songmusicfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "persistence/exception.h"
#include "smfbuilder.h"

namespace {

// Only a dot in the file name starts an extension: in /so.ngs/song the dot belongs to the folder,
// so .ini is appended.
TEST(SongMusicFile, SongTextFileNameFollowsTheMusicFile) {
  const struct {
    const char *Music, *Text;
  } names[] = {{"/songs/song.mid", "/songs/song.ini"},
               {"/songs/song.ust", "/songs/song.ini"},
               {"/so.ngs/song", "/so.ngs/song.ini"},
               {"C:\\Songs\\song.MIDI", "C:\\Songs\\song.ini"}};
  for (const auto& n : names) EXPECT_EQ(SongTextFileName(n.Music), n.Text);
}

class MusicFiles : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  // The file is closed when the local QFile goes out of scope, so the bytes are on disk before a
  // reader opens the returned path.
  QString Write(const QString& Name, const QByteArray& Bytes) {
    QFile file(Dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
    return file.fileName();
  }
  // The saved text form lets two states of a model be compared as a whole.
  static QStringList Text(const TSongData& Song) {
    QStringList lines;
    Song.SaveToStrings(lines);
    return lines;
  }
};

TEST_F(MusicFiles, ReaderIsChosenByExtension) {
  const QByteArray smfBytes = smf::File(480, {smf::On(0, 60, 100) + smf::Off(480, 60)});
  const QByteArray vsqx =
      "<vsq4><vsTrack><tNo>0</tNo><vsPart><t>0</t><note><t>0</t><dur>480</dur><n>60</n></note></vsPart>"
      "</vsTrack></vsq4>";
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Read;
  } cases[] = {{"a.mid", smfBytes, true},
               {"b.MIDI", smfBytes, true},
               {"c.vsq", vsqx, true},
               {"d.VsQx", vsqx, true},
               {"e.ust", "[#0000]\nLength=480\nLyric=あ\n", true},
               {"f.smf", smfBytes, true},
               {"g", smfBytes, false},
               {"h.mid.txt", smfBytes, false}};
  for (const auto& c : cases) {
    TSongData song;
    // Two notes go in first, so a count of 1 shows that the old song was replaced rather than
    // added to, and 0 that it was emptied.
    song.Notes().AddNoteOn(0, 60, 100, 0);
    song.Notes().AddNoteOn(0, 62, 100, 1);
    song.Rebuild();
    EXPECT_EQ(LoadFromMusicFile(Write(c.Name, c.Bytes), song), c.Read) << c.Name;
    EXPECT_EQ(song.Notes().Count(), c.Read ? 1 : 0) << c.Name;
    // In the MIDI cases the note lasts 480 ticks, 0.5 s at the default tempo; a beat at 0.5 would
    // fall on the end, so only the one at 0 remains.
    EXPECT_EQ(song.Beats().Count(), c.Read ? 1 : 0) << c.Name;
  }
}

TEST_F(MusicFiles, FailedReadLeavesTheModelAsItWas) {
  TSongData song;
  ASSERT_TRUE(LoadFromMusicFile(Write("good.mid", smf::File(96, {smf::Tempo(0, 600000) + smf::Name(0, "T") +
                                                                 smf::On(0, 60, 100) + smf::Off(96, 60)})),
                                song));
  const QStringList before = Text(song);
  // bad.mid announces two tracks but holds one: 14 header bytes, 8 of chunk header, 7 of tempo and
  // 4 of note-on end at byte 33. Its valid first track would show up in the model if results were
  // stored before the read finished. In many-lyrics.ust each note is short, so the limit must
  // count the whole song: 1001 × 1000 characters.
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  } cases[] = {
      {"bad.mid", smf::Header(1, 2, 240) + smf::Chunk("MTrk", smf::Tempo(0, 400000) + smf::On(0, 61, 100)),
       "MIDI ファイルがバイト位置 33 で途中で終わっています。ファイルが壊れています"},
      {"bad.vsqx", "<vsq5><masterTrack><resolution>960</resolution></masterTrack></vsq5>",
       "読めない VSQX ファイルです：vsq3 と vsq4 のほかの版は読めません"},
      {"bad2.vsqx", "<vsq4><vsTrack>", nullptr},
      {"bad2.mid", "RIFF",
       "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"},
      {"vocaloid2.vsq", smf::File(480, {smf::On(0, 60, 100) + smf::Off(480, 60)}),
       "読めない VSQ ファイルです：VOCALOID2 のシーケンス（スタンダード MIDI ファイル）で、VSQX "
       "のプロジェクトではありません"},
      // Every sung character becomes a lyric entry: absurd amounts are refused.
      {"long-lyric.mid", smf::File(96, {smf::Lyric(0, QByteArray(1000001, 'a')) + smf::On(0, 60, 100)}),
       "歌詞が長すぎます：曲の中に 1000001 文字あります（1000000 文字まで）"},
      {"many-lyrics.ust", ("[#0000]\nLength=480\nLyric=" + QByteArray(1000, 'a') + "\n").repeated(1001),
       "歌詞が長すぎます：曲の中に 1001000 文字あります（1000000 文字まで）"},
  };
  for (const auto& c : cases) {
    try {
      LoadFromMusicFile(Write(c.Name, c.Bytes), song);
      ADD_FAILURE() << c.Name << " was read";
    } catch (const Exception& e) {
      // A null Message means that any Exception will do, whatever its wording.
      if (c.Message) EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(Text(song), before) << c.Name;
    EXPECT_EQ(song.Info().Division(), 96) << c.Name;
    // Lyric entries are not part of the saved text, so they need a check of their own.
    EXPECT_EQ(song.Tracks().GetTracks(0)->Lyrics().Count(), 0) << c.Name;
  }
  EXPECT_THROW(LoadFromMusicFile(Dir.filePath("missing.mid"), song), EFileError);
  EXPECT_EQ(Text(song), before);
}

TEST_F(MusicFiles, HugeFilesAreRefusedBeforeTheyAreRead) {
  for (const char* name : {"huge.mid", "huge.ust", "huge.vsqx"}) {
    QFile file(Dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte above the limit of 64 MiB: 67108864 + 1.
    ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));  // sparse: nothing is written
    file.close();
    TSongData song;
    try {
      LoadFromMusicFile(file.fileName(), song);
      ADD_FAILURE() << name << " was read";
    } catch (const ESongReadError& e) {
      EXPECT_EQ(e.Message(), "曲のファイルが大きすぎます：67108865 バイトです（67108864 バイトまで）")
          << name;
    }
  }
}

}  // namespace
