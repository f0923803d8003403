/*
 * Feeds UST project text to TSongReaderUST and checks the notes, rests and tempo points that come
 * out. Read loads the text, rebuilds the song and returns the line of DescribeNotes, so most
 * expectations are a single string; the song stays with the caller for a look at its tempos and
 * tracks.
 */
#include "music/songreaderust.h"

#include <gtest/gtest.h>

#include "music/songdata.h"
#include "songdescribe.h"

namespace {

QString Read(const QString& Text, TSongData& Song) {
  TSongReaderUST().LoadFromText(Text, Song);
  Song.Rebuild();
  return DescribeNotes(Song);
}

TEST(SongReaderUST, NotesRestsAndTempo) {
  const struct {
    const char* Name;
    const char* Text;
    // Each note starts where the one before it ended, and rests move that point without making a
    // note. Two rests of 480 ticks at 120 per minute put い at 1 second; its 240 ticks and the next
    // rest put う at 1.75. A NoteNum that is no number, such as 6x, falls back to 60.
    const char* Notes;
  } cases[] = {
      {"tempo with a decimal comma", "[#SETTING]\nTempo=150,00\n[#0000]\nLength=480\nLyric=あ\nNoteNum=62\n",
       "t0 k62 v100 0-0.4 あ"},
      {"no settings: 120 per minute", "[#0000]\nLength=480\nLyric=あ\nNoteNum=62\n", "t0 k62 v100 0-0.5 あ"},
      {"rests take their time",
       "[#0000]\nLength=480\nLyric=R\n[#0001]\nLength=480\nLyric=  \n[#0002]\nLength=240\nLyric=い\n"
       "[#0003]\nLength=480\nLyric=r\n[#0004]\nLength=480\nLyric=う\n",
       "t0 k60 v100 1-1.25 い | t0 k60 v100 1.75-2.25 う"},
      {"a note without NoteNum sounds on 60", "[#0000]\nLength=480\nLyric=あ\n", "t0 k60 v100 0-0.5 あ"},
      {"a note of no length is skipped and takes no time",
       "[#0000]\nLength=0\nLyric=あ\n[#0001]\nLyric=い\n[#0002]\nLength=-5\nLyric=う\n[#0003]\nLength="
       "480\nLyric=え\n",
       "t0 k60 v100 0-0.5 え"},
      {"keys in any case, comments and stray lines",
       "; a comment\n[#VERSION]\nUST Version1.2\n[#0000]\nLENGTH=480\nlyric=か\n  NoteNum = 64 \n=5\n",
       "t0 k64 v100 0-0.5 か"},
      {"other sections open no note", "[#PREV]\nLength=480\nLyric=あ\n[#0000]\nLength=480\nLyric=い\n",
       "t0 k60 v100 0-0.5 い"},
      {"reading ends at #TRACKEND",
       "[#0000]\nLength=480\nLyric=あ\n[#TrackEnd]\n[#0001]\nLength=480\nLyric=い\n", "t0 k60 v100 0-0.5 あ"},
      {"a real length is rounded", "[#0000]\nLength=479.6\nLyric=あ\nNoteNum=6x\n", "t0 k60 v100 0-0.5 あ"},
  };
  for (const auto& c : cases) {
    TSongData song;
    EXPECT_EQ(Read(QString::fromUtf8(c.Text), song), QString::fromUtf8(c.Notes)) << c.Name;
    EXPECT_EQ(song.Info().Division(), 480) << c.Name;
  }
}

TEST(SongReaderUST, TempoOfTheProjectAndOfNotes) {
  TSongData song;
  // The project's tempo replaces the default; a note's tempo changes it from
  // that note on; a note repeating the tempo in force adds no point.
  const QString text =
      "[#SETTING]\r\nTempo=60\r\n[#0000]\r\nLength=480\r\nLyric=あ\r\n[#0001]\r\nLength=480\r\nLyric=い\r\n"
      "Tempo=120\r\n[#0002]\r\nLength=480\r\nLyric=う\r\nTempo=120.00\r\n[#0003]\r\nLength=480\r\nLyric=R\r\n"
      "Tempo=240\r\n[#0004]\r\nLength=480\r\nLyric=え\r\n";
  EXPECT_EQ(Read(text, song),
            "t0 k60 v100 0-1 あ | t0 k60 v100 1-1.5 い | t0 k60 v100 1.5-2 う | t0 k60 v100 2.25-2.5 え");
  // The points stand at ticks 0, 480 and 1440. The last comes from the rest, whose tempo counts
  // although it makes no note: it lasts 0.25 seconds from second 2, so え starts at 2.25.
  ASSERT_EQ(song.Tempos().Count(), 3);
  EXPECT_EQ(song.Tempos().GetTempos(0)->Tempo(), 1000000);
  EXPECT_EQ(song.Tempos().GetTempos(1)->Delta(), 480);
  EXPECT_EQ(song.Tempos().GetTempos(2)->Delta(), 1440);
  EXPECT_EQ(song.Tempos().GetTempos(2)->Sec(), 2.0);
  ASSERT_EQ(song.Tracks().Count(), 1);
  EXPECT_EQ(song.Tracks().GetTracks(0)->Caption(), "Track 0:");
  EXPECT_EQ(song.Notes().GetNotes(0)->Velocity(), 100);

  TSongData bad;  // a tempo that is no positive number adds nothing
  Read(
      "[#SETTING]\nTempo=fast\n[#0000]\nLength=480\nLyric=あ\nTempo=0\n[#0001]\nLength=480\nLyric=い\nTempo=-"
      "3\n",
      bad);
  // The one point left is the default of 120 per minute, 500000 microseconds to the quarter.
  ASSERT_EQ(bad.Tempos().Count(), 1);
  EXPECT_EQ(bad.Tempos().GetTempos(0)->Tempo(), 500000);
}

}  // namespace
