// Song files written by other programs. The expected counts, lyrics and
// lengths were worked out from the files with a separate script and by
// hand from their bytes (note-ons of velocity above 0, lyric events, the
// latest note-off through the tempo map), not by running this reader.
#include <gtest/gtest.h>

#include <QDir>

#include "music/songdata.h"
#include "music/songmusicfile.h"
#include "persistence/exception.h"

namespace {

struct TSongFixture {
  const char* File;
  const char* Error;  // the error the file must give, or nullptr
  int Notes;          // notes made by a note-on
  int Tempos;         // tempo points
  double LengthSec;
  const char* Lyrics;   // the non-empty lyrics in note order, joined by "|"
  int LyricCount = -1;  // when only the start of the lyrics is listed
};

const TSongFixture kFixtures[] = {
    {"midi/dmidiplayer-Schubert_Standchen.mid", nullptr, 1525, 72, 214.57377591666662,
     "Le|i|se |fle|hen |me|i|ne ", 161},
    {"midi/jazz-test-2-tracks-type-0.mid", nullptr, 16, 0, 4.5, ""},
    {"midi/jazz-test-empty.mid", nullptr, 0, 0, 0, ""},
    {"midi/jazz-test-non-midi-track.mid", nullptr, 8, 0, 4.0, ""},
    {"midi/jazz-test-not-a-midi-file.mid",
     "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています", 0, 0, 0,
     ""},
    {"midi/jazz-test-running-status-metaevent.mid", nullptr, 8, 0, 4.0, ""},
    {"midi/jazz-test-running-status-sysex.mid", nullptr, 8, 0, 4.0, ""},
    {"midi/jazz-test-vlq-4-byte.mid", nullptr, 8, 0, 4.0, ""},
    // Its header claims 22 bytes, so the track chunk would start inside the real one.
    {"midi/nfroidure-MIDIBadHeaderLength.mid",
     "MIDI ファイルのトラックが正しくありません。ファイルが壊れています", 0, 0, 0, ""},
    {"midi/nfroidure-MIDIBadHeaderSMTPE.mid",
     "読めない MIDI ファイルです：時間の単位が SMPTE 形式です。四分音符単位で保存し直してください", 0, 0, 0,
     ""},
    {"midi/nfroidure-MIDIOkFormat1-lyrics.mid", nullptr, 6, 0, 2.4947916666666665, "He|llo|\\Ka|ra|o|ke"},
    {"midi/pianomidide-bach_846.mid", nullptr, 1284, 358, 225.55842370833338, ""},
    {"midi/utaformatix-standard.mid", nullptr, 8, 1, 4.0, "ど|れ|み|ふぁ|そ|ら|し|ど"},
    {"ust/gotau-Full.ust", nullptr, 1, 1, 0.75, "a"},
    {"ust/gotau-OpenUtau_ShiftJIS.ust", nullptr, 1, 1, 0.75, "a"},
    {"ust/gotau-OpenUtau_UTF-8.ust", nullptr, 1, 1, 0.75, "a"},
    {"ust/kuresampler-test.ust", nullptr, 14, 1, 9.140625,
     "- か|a え|e る|u の|o う|u た|a が|- き|i こ|o え|e て|e く|u る|u よ"},
    {"ust/oto2lab-sample.ust", nullptr, 15, 1, 8.5, "あ|い|う|え|お|か|き|く|こ|け|た|っ|た|あ|息"},
    {"ust/utaformatix-utau.ust", nullptr, 8, 1, 4.0, "ど|れ|み|ふぁ|そ|ら|し|ど"},
    // Its only part starts after four measures of 4/4.
    {"vsqx/3c1u-v3.vsqx", nullptr, 34, 2, 26.0,
     "み|や|こ|の|せ|い|ほ|ー|く|わ|せ|だ|の|も|り|に|そ|び|ゆ|る|い|ら|か|ー|わ|わ|れ|ら|が|ぼ|こ|ー|ら|ら"},
    // Notes count from their part, which starts after four measures of 3/4.
    {"vsqx/3c1u-v4.vsqx", nullptr, 43, 1, 40.5,
     "god|save|o-|ur|gra-|cious|queen|long|live|o-|ur|no-|ble|queen|god|save|the|queen|send|her|vic-|to-|ri-|"
     "ous|"
     "hap-|py|and|glo-|ri-|ous|long|to|Ooh|rei-|gn|o-|ver|us|Go-|d|save|the|queen"},
    {"vsqx/utaformatix-template.vsqx", nullptr, 1, 1, 8.75, ""},
};

TEST(SongFixtures, RealSongFilesLoadAsTheyAreWritten) {
  const QString folder = QStringLiteral(PLENVIK_FIXTURES_DIR "/songs/");
  if (!QDir(folder).exists()) GTEST_SKIP() << "no fixtures at " << folder.toStdString();
  for (const TSongFixture& f : kFixtures) {
    SCOPED_TRACE(f.File);
    TSongData song;
    if (f.Error) {
      try {
        LoadFromMusicFile(folder + f.File, song);
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), f.Error);
      }
      continue;
    }
    ASSERT_TRUE(LoadFromMusicFile(folder + f.File, song));
    int played = 0;
    QStringList lyrics;
    for (const TSongNoteItem* note : song.Notes()) {
      played += note->Velocity() > 0 ? 1 : 0;
      if (!note->Lyric().isEmpty()) lyrics.append(note->Lyric());
    }
    EXPECT_EQ(played, f.Notes);
    EXPECT_EQ(song.Tempos().Count(), f.Tempos);
    EXPECT_NEAR(song.LengthSec(), f.LengthSec, 1e-9);
    const QString expected = QString::fromUtf8(f.Lyrics);
    if (f.LyricCount >= 0) {
      EXPECT_EQ(lyrics.size(), f.LyricCount);
      EXPECT_EQ(lyrics.mid(0, expected.count(u'|') + 1).join(u'|'), expected);
    } else {
      EXPECT_EQ(lyrics.join(u'|'), expected);
    }
    // No doubled beats, none at the end.
    for (int i = 1; i < song.Beats().Count(); ++i)
      EXPECT_GE(song.Beats().GetTempos(i)->Sec() - song.Beats().GetTempos(i - 1)->Sec(), 0.001) << i;
    if (song.Beats().Count() > 0) EXPECT_LT(song.Beats().Last()->Sec(), song.LengthSec());
    // What was read survives the song text file.
    QStringList text, again;
    song.SaveToStrings(text);
    TSongData loaded;
    loaded.LoadFromStrings(text);
    loaded.SaveToStrings(again);
    EXPECT_TRUE(text == again);
  }
}

// The track list shows a track by the name its song gives it; a song that
// names none shows the number alone.
TEST(SongFixtures, TracksReadWithTheNamesTheirSongsGive) {
  const QString folder = QStringLiteral(PLENVIK_FIXTURES_DIR "/songs/");
  if (!QDir(folder).exists()) GTEST_SKIP() << "no fixtures at " << folder.toStdString();
  const std::pair<const char*, const char*> kCaptions[] = {
      {"vsqx/3c1u-v4.vsqx", "Track 0:Track"},
      {"vsqx/3c1u-v3.vsqx", "Track 0:KAITO_V3_Straight"},
      {"midi/dmidiplayer-Schubert_Standchen.mid", "Track 1:Melody|Track 2:Piano1|Track 3:Piano2"},
      {"ust/utaformatix-utau.ust", "Track 0:"},
      {"midi/utaformatix-standard.mid", "Track 1:"},
  };
  for (const auto& [file, captions] : kCaptions) {
    TSongData song;
    ASSERT_TRUE(LoadFromMusicFile(folder + file, song)) << file;
    QStringList shown;
    for (const TSongTrackItem* track : song.Tracks())
      if (track->Notes().Count() > 0) shown.append(track->Caption());
    EXPECT_EQ(shown.join(u'|'), QString::fromUtf8(captions)) << file;
  }
}

}  // namespace
