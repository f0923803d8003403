/*
 * Reads VOCALOID project XML with TSongReaderVSQX and checks the song it gives, the defaults for
 * what a document leaves out, and the messages for documents it refuses. Read loads, rebuilds and
 * returns the line of DescribeNotes. The same project in both file versions must give the same
 * song, so one set of expectations serves the two constants. Nesting depth has a test of its own,
 * because there the time taken matters as well as the error.
 */
#include "music/songreadervsqx.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "persistence/exception.h"
#include "smfbuilder.h"
#include "songdescribe.h"

namespace {

QString Read(const QByteArray& Xml, TSongData& Song) {
  TSongReaderVSQX().LoadFromBytes(Xml, Song);
  Song.Rebuild();
  return DescribeNotes(Song);
}

// The same project as VOCALOID4 and as VOCALOID3 wrote it: the two
// versions name the same elements differently.
const QByteArray kVsq4 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<vsq4 xmlns=\"http://www.yamaha.co.jp/vocaloid/schema/vsq4/\">"
    "<masterTrack><resolution>960</resolution><timeSig><m>0</m><nu>3</nu><de>8</de></timeSig>"
    "<tempo><t>0</t><v>6000</v></tempo><tempo><t>1920</t><v>12000</v></tempo></masterTrack>"
    "<vsTrack><tNo>2</tNo><name><![CDATA[Track]]></name>"
    "<vsPart><t>1920</t>"
    "<note><t>0</t><dur>960</dur><n>60</n><v>64</v><y><![CDATA[あ]]></y></note>"
    "<NOTE><t>1920</t><dur>480</dur><n>62</n><y></y></NOTE>"
    "<note><t>x</t><dur>480</dur><n>62</n></note>"
    "<note><t>2880</t><n>62</n></note>"
    "</vsPart></vsTrack>"
    "<VsTrack><vsPart><note><t>0</t><dur>960</dur><n>48</n><y>la</y></note></vsPart></VsTrack>"
    "</vsq4>";
// Both constants carry the same traps: NOTE and VsTrack in other letters, which must still be
// read, a note whose position is "x", and a note without a duration, which must both be dropped.
// This one also has elements that leave no trace in the expected song, such as preMeasure,
// playTime and phnms.
const QByteArray kVsq3 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<vsq3 xmlns=\"http://www.yamaha.co.jp/vocaloid/schema/vsq3/\">"
    "<masterTrack><resolution>960</resolution><preMeasure>4</preMeasure>"
    "<timeSig><posMes>0</posMes><nume>3</nume><denomi>8</denomi></timeSig>"
    "<tempo><posTick>0</posTick><bpm>6000</bpm></tempo><tempo><posTick>1920</posTick><bpm>12000</bpm></tempo>"
    "</masterTrack>"
    "<vsTrack><vsTrackNo>2</vsTrackNo><trackName><![CDATA[Track]]></trackName>"
    "<musicalPart><posTick>1920</posTick><playTime>3840</playTime>"
    "<note><posTick>0</posTick><durTick>960</durTick><noteNum>60</noteNum><velocity>64</velocity>"
    "<lyric><![CDATA[あ]]></lyric><phnms><![CDATA[a]]></phnms></note>"
    "<NOTE><posTick>1920</posTick><durTick>480</durTick><noteNum>62</noteNum><lyric></lyric></NOTE>"
    "<note><posTick>x</posTick><durTick>480</durTick><noteNum>62</noteNum></note>"
    "<note><posTick>2880</posTick><noteNum>62</noteNum></note>"
    "</musicalPart></vsTrack>"
    "<VsTrack><musicalPart><note><posTick>0</posTick><durTick>960</durTick><noteNum>48</noteNum>"
    "<lyric>la</lyric></note></musicalPart></VsTrack>"
    "</vsq3>";

TEST(SongReaderVSQX, MasterTrackTracksAndParts) {
  for (const QByteArray& xml : {kVsq4, kVsq3}) {
    // The first 80 bytes reach past the XML declaration to the root element, so a failure shows
    // which version it belongs to.
    SCOPED_TRACE(xml.left(80).toStdString());
    TSongData song;
    // 960 ticks per quarter: a second per quarter up to tick 1920, then half a second.
    EXPECT_EQ(Read(xml, song), "t2 k60 v100 2-2.5 あ | t2 k62 v100 3-3.25  | t0 k48 v100 0-1 la");
    // Note positions count from the start of their part. The part begins at tick 1920, which is
    // second 2; its second note is 1920 ticks further on, two quarters at the faster tempo, and so
    // starts at 3.
    EXPECT_EQ(song.Info().Division(), 960);
    EXPECT_EQ(song.Info().TimeSigNumerator(), 3);
    EXPECT_EQ(song.Info().TimeSigDenominator(), 8);
    ASSERT_EQ(song.Tempos().Count(), 2);
    // The file states tempos in hundredths of a beat per minute: 12000 is 120 beats, or 500000
    // microseconds to the quarter.
    EXPECT_EQ(song.Tempos().GetTempos(1)->Tempo(), 500000);
    EXPECT_EQ(song.Tempos().GetTempos(1)->Sec(), 2.0);
    ASSERT_EQ(song.Tracks().Count(), 2);
    // The track's name as the singer's editor shows it; none, none shown.
    EXPECT_EQ(song.Tracks().GetTracks(0)->Caption(), "Track 2:Track");
    // A track without a number gets 0, and its part without a position starts at tick 0.
    EXPECT_EQ(song.Tracks().GetTracks(1)->Caption(), "Track 0:");
    // The velocity of 64 in the file is not taken over; the note gets 100.
    EXPECT_EQ(song.Notes().GetNotes(0)->Velocity(), 100);
  }
}

TEST(SongReaderVSQX, Defaults) {
  TSongData bare;
  EXPECT_EQ(Read("<VSQ4><masterTrack><resolution>-1</resolution><tempo><t>0</t><v>0</v></tempo></"
                 "masterTrack></VSQ4>",
                 bare),
            "");
  // A resolution of -1 is replaced by 480, a missing time signature by 4/4, and a tempo of 0 adds
  // no point. The root element is in capitals here and is accepted all the same.
  EXPECT_EQ(bare.Info().Division(), 480);
  EXPECT_EQ(bare.Info().TimeSigNumerator(), 4);
  EXPECT_EQ(bare.Info().TimeSigDenominator(), 4);
  EXPECT_EQ(bare.Tempos().Count(), 0);
}

// A document whose root holds Depth - 1 elements, each inside the one before.
QByteArray Nested(int Depth) {
  // The root counts as the first level, so Nested(3) is vsq4 with two a elements, one inside the
  // other.
  return "<vsq4>" + QByteArray("<a>").repeated(Depth - 1) + QByteArray("</a>").repeated(Depth - 1) +
         "</vsq4>";
}

TEST(SongReaderVSQX, DeepNestingIsRefusedBeforeTheDocumentIsBuilt) {
  TSongData song;
  EXPECT_EQ(Read(Nested(100), song), "") << "100 levels are read";
  // 1.4 MB nested 200,000 deep kept the document parser busy for minutes.
  QElapsedTimer timer;
  timer.start();
  EXPECT_THROW(TSongReaderVSQX().LoadFromBytes(Nested(200000), song), ESongReadError);
  // The bound is wide, so that a slow machine passes, yet far below the minutes that building the
  // document took.
  EXPECT_LT(timer.elapsed(), 10000);
}

TEST(SongReaderVSQX, Errors) {
  const struct {
    const char* Name;
    QByteArray Xml;
    // The columns can be counted from the text. In Nested(101) the root tag takes 6 characters and
    // the 100 inner tags 3 each, so the tag that goes too deep ends at column 306. The mismatched
    // closing tag likewise ends at 6 + 9 + 7 = 22. The English words in brackets are the XML
    // parser's own, so a change of parser can change them.
    const char* Message;
  } cases[] = {
      {"another root", "<vsq5><masterTrack><resolution>960</resolution></masterTrack></vsq5>",
       "読めない VSQX ファイルです：vsq3 と vsq4 のほかの版は読めません"},
      {"a VOCALOID2 sequence", smf::File(480, {smf::Meta(0, 0x01, "DM:0000:[Common]")}),
       "読めない VSQ ファイルです：VOCALOID2 のシーケンス（スタンダード MIDI ファイル）で、VSQX "
       "のプロジェクトではありません"},
      {"not XML", "<vsq4><vsTrack></vsq4>",
       "VSQX ファイルの 1 行 22 列目が正しくありません。ファイルが壊れています（Opening and ending tag "
       "mismatch.）"},
      {"empty", "",
       "VSQX ファイルの 1 行 0 列目が正しくありません。ファイルが壊れています（Premature end of document.）"},
      {"nested deeper than 100 levels", Nested(101),
       "VSQX ファイルの 1 行 306 列目が正しくありません。ファイルが壊れています（要素の入れ子が 100 "
       "段より深くなっています）"},
  };
  for (const auto& c : cases) {
    TSongData song;
    try {
      TSongReaderVSQX().LoadFromBytes(c.Xml, song);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << c.Name;
      EXPECT_EQ(e.ClassName(), "ESongReadError") << c.Name;
    }
  }
}

}  // namespace
