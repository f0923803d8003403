#include "music/songreadervsqx.h"

#include <gtest/gtest.h>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "songdescribe.h"

namespace {

QString Read(const QByteArray& Xml, TSongData& Song) {
  TSongReaderVSQX().LoadFromBytes(Xml, Song);
  Song.Rebuild();
  return DescribeNotes(Song);
}

const QByteArray kMaster =
    "<masterTrack><resolution>960</resolution><timeSig><m>0</m><nu>3</nu><de>8</de></timeSig>"
    "<tempo><t>0</t><v>6000</v></tempo><tempo><t>1920</t><v>12000</v></tempo></masterTrack>";

TEST(SongReaderVSQX, MasterTrackTracksAndParts) {
  const QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<vsq4 xmlns=\"http://www.yamaha.co.jp/vocaloid/schema/vsq4/\">" +
      kMaster +
      "<vsTrack><tNo>2</tNo>"
      "<vsPart><t>1920</t>"
      "<note><t>0</t><dur>960</dur><n>60</n><v>64</v><y><![CDATA[あ]]></y></note>"
      "<NOTE><t>1920</t><dur>480</dur><n>62</n><y></y></NOTE>"
      "<note><t>x</t><dur>480</dur><n>62</n></note>"
      "<note><t>2880</t><n>62</n></note>"
      "</vsPart></vsTrack>"
      "<VsTrack><vsPart><note><t>0</t><dur>960</dur><n>48</n><y>la</y></note></vsPart></VsTrack>"
      "</vsq4>";
  TSongData song;
  // 960 ticks per quarter: a second per quarter up to tick 1920, then half a second.
  EXPECT_EQ(Read(xml, song), "t2 k60 v100 2-2.5 あ | t2 k62 v100 3-3.25  | t0 k48 v100 0-1 la");
  EXPECT_EQ(song.Info().Division(), 960);
  EXPECT_EQ(song.Info().TimeSigNumerator(), 3);
  EXPECT_EQ(song.Info().TimeSigDenominator(), 8);
  ASSERT_EQ(song.Tempos().Count(), 2);
  EXPECT_EQ(song.Tempos().GetTempos(1)->Tempo(), 500000);
  EXPECT_EQ(song.Tempos().GetTempos(1)->Sec(), 2.0);
  ASSERT_EQ(song.Tracks().Count(), 2);
  EXPECT_EQ(song.Tracks().GetTracks(0)->Caption(), "Track 2:");
  EXPECT_EQ(song.Notes().GetNotes(0)->Velocity(), 100);
}

TEST(SongReaderVSQX, VersionsAndDefaults) {
  TSongData three;
  EXPECT_EQ(Read("<vsq3>" + kMaster +
                     "<vsTrack><vsPart><note><t>0</t><dur>1</dur><n>60</n></note></vsPart></vsTrack></vsq3>",
                 three),
            "");
  EXPECT_EQ(three.Info().Division(), 960);
  EXPECT_EQ(three.Tempos().Count(), 2);

  TSongData bare;
  EXPECT_EQ(Read("<VSQ4><masterTrack><resolution>-1</resolution><tempo><t>0</t><v>0</v></tempo></"
                 "masterTrack></VSQ4>",
                 bare),
            "");
  EXPECT_EQ(bare.Info().Division(), 480);
  EXPECT_EQ(bare.Info().TimeSigNumerator(), 4);
  EXPECT_EQ(bare.Info().TimeSigDenominator(), 4);
  EXPECT_EQ(bare.Tempos().Count(), 0);
}

TEST(SongReaderVSQX, Errors) {
  const struct {
    const char* Name;
    QByteArray Xml;
    const char* Message;
  } cases[] = {
      {"another root", "<vsq5>" + kMaster + "</vsq5>", "Unsupported VSQX version"},
      {"not XML", "<vsq4><vsTrack></vsq4>",
       "Invalid VSQX file at line 1, column 22: Opening and ending tag mismatch."},
      {"empty", "", "Invalid VSQX file at line 1, column 0: Premature end of document."},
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
