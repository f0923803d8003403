/*
 * Builds small Standard MIDI Files in memory with the smfbuilder helpers and checks what
 * TSongReaderSMF makes of them: notes, lyrics, track names, tempo points, and the errors for
 * damaged bytes. Read loads and rebuilds, after which the tests compare the one-line text of
 * DescribeNotes or look at single items of the song. The tables of cases use a fresh TSongData for
 * each case, so no case sees the notes of another. The error test calls LoadFromBytes itself,
 * since a load that throws leaves nothing to rebuild.
 */
#include "music/songreadersmf.h"

#include <gtest/gtest.h>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "persistence/textencoding.h"
#include "smfbuilder.h"
#include "songdescribe.h"

namespace {

using namespace smf;

// Reads the bytes into a fresh model and rebuilds it, as a load does.
void Read(const QByteArray& Bytes, TSongData& Song) {
  TSongReaderSMF().LoadFromBytes(Bytes, Song);
  Song.Rebuild();
}

TEST(SongReaderSMF, EventsBecomeNotes) {
  const struct {
    const char* Name;
    QByteArray Track;
    // A note reads as track, key, velocity, start and end in seconds, then the lyric, with " | "
    // between notes. A note without a lyric therefore ends in a blank, and a note never closed has
    // the end -1, which prints as "0--1".
    const char* Notes;
  } cases[] = {
      {"lyric before its note-on", Lyric(0, "a") + On(0, 60, 90) + Off(96, 60), "t0 k60 v90 0-0.5 a"},
      {"lyric after its note-on", On(0, 60, 90) + Lyric(0, "a") + Off(96, 60), "t0 k60 v90 0-0.5 a"},
      {"velocity 0 closes", On(0, 60, 90) + On(48, 60, 0), "t0 k60 v90 0-0.25 "},
      {"running status", On(0, 60, 90) + Bytes({48, 60, 0, 0, 62, 80, 48, 62, 0}),
       "t0 k60 v90 0-0.25  | t0 k62 v80 0.25-0.5 "},
      {"running status through a meta event and a sysex",
       On(0, 60, 90) + Meta(0, 0x01, "x") + Bytes({0, 0xF0, 2, 0x7E, 0xF7}) + Bytes({48, 60, 0}),
       "t0 k60 v90 0-0.25 "},
      {"two channels on one track", On(0, 60, 90, 0) + On(0, 64, 91, 9) + Off(96, 60, 0) + Off(0, 64, 9),
       "t0 k60 v90 0-0.5  | t0 k64 v91 0-0.5 "},
      {"a chord keeps both notes", Lyric(0, "a") + On(0, 60, 90) + On(0, 64, 91) + Off(96, 60) + Off(0, 64),
       "t0 k60 v90 0-0.5 a | t0 k64 v91 0-0.5 "},
      {"other channel messages are skipped",
       Bytes({0, 0xB0, 7, 100, 0, 0xC0, 5, 0, 0xE0, 0, 64, 0, 0xD0, 3, 0, 0xA0, 60, 1}) + On(0, 60, 90) +
           Off(96, 60),
       "t0 k60 v90 0-0.5 "},
      {"stray system messages take their own data bytes",
       On(0, 60, 90) +
           Bytes({0, 0xF2, 0x10, 0x20, 0, 0xF1, 5, 0, 0xF3, 1, 0, 0xF6, 0, 0xF4, 0, 0xF5, 0, 0xF9}) +
           Off(96, 60),
       "t0 k60 v90 0-0.5 "},
      {"running status through real-time bytes", On(0, 60, 90) + Bytes({0, 0xF8, 0, 0xFE, 48, 60, 0}),
       "t0 k60 v90 0-0.25 "},
      {"a note never closed", On(0, 60, 90), "t0 k60 v90 0--1 "},
      {"an empty lyric erases nothing",
       On(0, 60, 90) + Lyric(0, "a") + Lyric(0, "") + Lyric(96, "") + Off(0, 60), "t0 k60 v90 0-0.5 a"},
      {"events after the end of the track are not read", On(0, 60, 90) + EndOfTrack(96) + Off(0, 60),
       "t0 k60 v90 0--1 "},
  };
  for (const auto& c : cases) {
    TSongData song;
    // With 96 ticks to the quarter and no tempo event a quarter lasts half a second, so a note
    // closed after 96 ticks ends at 0.5 and one closed after 48 ticks at 0.25.
    Read(File(96, {c.Track}, 0), song);
    EXPECT_EQ(DescribeNotes(song), QString::fromUtf8(c.Notes)) << c.Name;
    EXPECT_EQ(song.Info().Division(), 96) << c.Name;
  }
}

TEST(SongReaderSMF, TracksAndTheirNames) {
  const QByteArray name = EncodeAnsi("ボーカル");
  TSongData song;
  Read(File(480, {Name(0, "Title") + Tempo(0, 500000),
                  Name(0, name) + Lyric(0, EncodeAnsi("さくら")) + On(0, 60, 100) + Off(480, 60),
                  On(0, 40, 100) + Off(960, 40)}),
       song);
  // Three tracks go in and two come out, because the first holds a title and a tempo but no note.
  // The other two keep their place in the file, 1 and 2, as the number in their captions.
  ASSERT_EQ(song.Tracks().Count(), 2);
  EXPECT_EQ(song.Tracks().GetTracks(0)->Caption(), "Track 1:ボーカル");
  EXPECT_EQ(song.Tracks().GetTracks(1)->Caption(), "Track 2:");
  EXPECT_EQ(song.Notes().GetNotes(0)->Lyric(), "さくら");
  // The last note ends at tick 960, two quarters of 480 ticks at 500000 microseconds each.
  EXPECT_EQ(song.LengthSec(), 1.0);
  // The single lyric event is split into its three syllables, and the vowel of the third, ら, is
  // "a".
  ASSERT_EQ(song.Tracks().GetTracks(0)->Lyrics().Count(), 3);
  EXPECT_EQ(song.Tracks().GetTracks(0)->Lyrics()[2].LyricAIUEO(), "a");
}

TEST(SongReaderSMF, TrackNamesKeepNoTrailingNulBytes) {
  // Some programs pad the name to a fixed size with NUL bytes.
  const struct {
    const char* Name;
    // The literals state their size because the constructor would otherwise stop at the first NUL:
    // "Strings" and three NULs are 10 bytes. In the 4 bytes a, NUL, b, NUL just the last one is
    // dropped.
    QByteArray Bytes;
    QString TrackName;
  } cases[] = {
      {"padded", QByteArray("Strings\0\0\0", 10), "Strings"},
      {"Shift-JIS padded", EncodeAnsi("ボーカル") + QByteArray(35, '\0'), "ボーカル"},
      {"only NUL bytes", QByteArray(4, '\0'), ""},
      {"a NUL inside stays", QByteArray("a\0b\0", 4), QString("a") + QChar(0) + "b"},
  };
  for (const auto& c : cases) {
    TSongData song;
    Read(File(96, {Name(0, c.Bytes) + On(0, 60, 90) + Off(96, 60)}), song);
    ASSERT_EQ(song.Tracks().Count(), 1) << c.Name;
    EXPECT_EQ(song.Tracks().GetTracks(0)->TrackName(), c.TrackName) << c.Name;
    // The padding must be gone from the saved lines too, not just from the name in memory.
    QStringList lines;
    song.SaveToStrings(lines);
    EXPECT_TRUE(lines.contains("TrackName=" + c.TrackName)) << c.Name;
  }
}

TEST(SongReaderSMF, TextsInUtf8AreReadAsUtf8) {
  // Written by a newer program: every text valid UTF-8, so all are read so.
  TSongData song;
  Read(File(96, {Name(0, "Vocal ♪") + Lyric(0, "ど") + On(0, 60, 90) + Off(96, 60) + Lyric(0, "ふぁ") +
                 On(0, 62, 90) + Off(96, 62)}),
       song);
  EXPECT_EQ(song.Tracks().GetTracks(0)->TrackName(), "Vocal ♪");
  EXPECT_EQ(DescribeNotes(song), "t0 k60 v90 0-0.5 ど | t0 k62 v90 0.5-1 ふぁ");

  // Each text is decided on its own: a Shift-JIS name does not garble
  // UTF-8 lyrics, nor a UTF-8 lyric a Shift-JIS one.
  TSongData mixed;
  // The Shift-JIS あ is 82 A0, which cannot be UTF-8 because 82 is a continuation byte. The UTF-8 é
  // is C3 A9, which would also pass as two half-width katakana in Shift-JIS, so UTF-8 has to be
  // tried first.
  Read(File(96, {Name(0, EncodeAnsi("ボーカル")) + Lyric(0, "ど") + On(0, 60, 90) + Off(96, 60) +
                 Lyric(0, EncodeAnsi("あ")) + On(0, 62, 90) + Off(96, 62) + Lyric(0, "é") + On(0, 64, 90) +
                 Off(96, 64)}),
       mixed);
  EXPECT_EQ(mixed.Tracks().GetTracks(0)->TrackName(), "ボーカル");
  EXPECT_EQ(DescribeNotes(mixed), "t0 k60 v90 0-0.5 ど | t0 k62 v90 0.5-1 あ | t0 k64 v90 1-1.5 é");
}

TEST(SongReaderSMF, TempoEventsOfEveryTrackTimeEveryTrack) {
  // The tempo change stands in the last track, after the notes of the first.
  TSongData song;
  // Ticks 0 to 960 are two quarters at 500000 microseconds, one second in all. The second note
  // starts there and lasts one quarter at 250000, so it ends at 1.25.
  Read(File(480, {On(0, 60, 100) + Off(960, 60) + On(0, 62, 100) + Off(480, 62),
                  Tempo(0, 500000) + Tempo(960, 250000)}),
       song);
  EXPECT_EQ(DescribeNotes(song), "t0 k60 v100 0-1  | t0 k62 v100 1-1.25 ");
  ASSERT_EQ(song.Tempos().Count(), 2);
  EXPECT_EQ(song.Tempos().GetTempos(1)->Sec(), 1.0);
}

TEST(SongReaderSMF, TempoEventsTakeTheirStatedLength) {
  const struct {
    const char* Name;
    // 03 D0 90 is 250000, taken from the first three bytes. The fourth byte has to be skipped by
    // the stated length, or 0x55 would be read as the next delta time and shift the note.
    QByteArray Data;
    int Points;
  } cases[] = {{"four bytes", Bytes({0x03, 0xD0, 0x90, 0x55}), 1},
               {"two bytes", Bytes({0x03, 0xD0}), 0},
               {"a tempo of 0", Bytes({0, 0, 0}), 0}};
  for (const auto& c : cases) {
    TSongData song;
    Read(File(96, {Meta(0, 0x51, c.Data) + On(0, 60, 90) + Off(96, 60)}), song);
    ASSERT_EQ(song.Tempos().Count(), c.Points) << c.Name;
    if (c.Points) EXPECT_EQ(song.Tempos().GetTempos(0)->Tempo(), 250000) << c.Name;
    // One quarter lasts 0.25 seconds at the tempo read. Where the event gives no point, the
    // default tempo holds and the same quarter lasts 0.5.
    EXPECT_EQ(DescribeNotes(song), QStringLiteral("t0 k60 v90 0-%1 ").arg(c.Points ? 0.25 : 0.5)) << c.Name;
  }
}

// The delta time 80 80 80 00 is 0 and 80 80 80 60 is 96. The second event has no status byte, so
// it runs on the note-on before it, and its velocity of 0 closes the note after one quarter. One
// track is announced, so the bytes after its chunk are left alone.
TEST(SongReaderSMF, ChunksAndHeaderAsTheirLengthsSay) {
  // A header of 10 bytes, an unknown chunk, a track chunk that states its
  // length and ends before an end-of-track event, and four-byte delta times.
  QByteArray bytes =
      Chunk("MThd", BE16(0) + BE16(1) + BE16(96) + "xxxx") + Chunk("Junk", "ignored") +
      Chunk("MTrk", Bytes({0x80, 0x80, 0x80, 0x00, 0x90, 60, 90}) + Bytes({0x80, 0x80, 0x80, 0x60, 60, 0}));
  TSongData song;
  Read(bytes + "trailing bytes", song);
  EXPECT_EQ(DescribeNotes(song), "t0 k60 v90 0-0.5 ");
}

TEST(SongReaderSMF, ErrorsNameWhatAndWhere) {
  const QByteArray track = On(0, 60, 90) + Off(96, 60);
  const struct {
    const char* Name;
    QByteArray Bytes;
    // The byte positions follow from a 14-byte header and 8 bytes of chunk head, which put the
    // first track byte at 22. The whole track is 8 bytes, so a missing second track is noticed at
    // 30. An event cut after 3 bytes ends at 25 and the 5 bytes of the meta event at 27, while a
    // bad delta time is reported where it starts, at 22.
    const char* Message;
  } cases[] = {
      {"no MThd", "RIFF" + File(96, {track}).mid(4),
       "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"},
      {"header too short", Chunk("MThd", BE16(0) + BE16(1)) + Chunk("MTrk", track),
       "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"},
      {"file too short", "MThd",
       "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"},
      {"division 0", File(0, {track}),
       "読めない MIDI ファイルです：時間の単位が SMPTE 形式です。四分音符単位で保存し直してください"},
      {"time-code division", File(0xE728, {track}),
       "読めない MIDI ファイルです：時間の単位が SMPTE 形式です。四分音符単位で保存し直してください"},
      {"fewer tracks than announced", Header(1, 2, 96) + Chunk("MTrk", track),
       "MIDI ファイルがバイト位置 30 で途中で終わっています。ファイルが壊れています"},
      {"garbage where a chunk should be", Header(0, 1, 96) + Bytes({0, 0xFF, 0x51, 3}) + BE32(0),
       "MIDI ファイルのトラックが正しくありません。ファイルが壊れています"},
      {"event cut by the chunk end", Header(0, 1, 96) + Chunk("MTrk", On(0, 60, 90).left(3)),
       "MIDI ファイルがバイト位置 25 で途中で終わっています。ファイルが壊れています"},
      {"five-byte delta time",
       Header(0, 1, 96) + Chunk("MTrk", Bytes({0x81, 0x80, 0x80, 0x80, 0x00}) + On(0, 60, 1)),
       "MIDI ファイルのバイト位置 22 の数値が正しくありません。ファイルが壊れています"},
      {"meta event longer than its chunk",
       Header(0, 1, 96) + Chunk("MTrk", Bytes({0, 0xFF, 0x05, 0x7F, 'a'})),
       "MIDI ファイルがバイト位置 27 で途中で終わっています。ファイルが壊れています"},
  };
  for (const auto& c : cases) {
    TSongData song;
    try {
      TSongReaderSMF().LoadFromBytes(c.Bytes, song);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Name;
      // The handler catches the base class, so the class name is what shows that the reader threw
      // its own error.
      EXPECT_EQ(e.ClassName(), "ESongReadError") << c.Name;
    }
  }
}

}  // namespace
