#include "music/songdata.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "music/songmusicfile.h"
#include "persistence/exception.h"
#include "persistence/propertytext.h"
#include "smfbuilder.h"

namespace {

TEST(SongTempoList, TicksToSeconds) {
  TSongTempoList empty;
  EXPECT_DOUBLE_EQ(empty.DeltaToSec(480, 480), 0.5);
  EXPECT_DOUBLE_EQ(empty.DeltaToSec(480, 0), 0.0);

  TSongTempoList map;
  map.AddTempo(0, 500000, 480);
  map.AddTempo(960, 250000, 480);
  EXPECT_DOUBLE_EQ(map.GetTempos(1)->Sec(), 1.0);
  const struct {
    qint64 Tick;
    double Sec;
  } cases[] = {{0, 0}, {480, 0.5}, {960, 1.0}, {1440, 1.25}, {4800, 3.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(map.DeltaToSec(c.Tick, 480), c.Sec) << c.Tick;

  // A later point at the same tick governs from there on.
  map.AddTempo(960, 1000000, 480);
  EXPECT_DOUBLE_EQ(map.DeltaToSec(1440, 480), 2.0);
}

TEST(SongTempoList, FirstPointLaterThanTickZeroKeepsTimeRunningForward) {
  TSongTempoList map;
  map.AddTempo(480, 1000000, 480);
  EXPECT_DOUBLE_EQ(map.GetTempos(0)->Sec(), 0.5);
  EXPECT_DOUBLE_EQ(map.DeltaToSec(240, 480), 0.25);
  EXPECT_DOUBLE_EQ(map.DeltaToSec(480, 480), 0.5);
  EXPECT_DOUBLE_EQ(map.DeltaToSec(720, 480), 1.0);
}

TEST(SongNoteList, NotesLyricsAndChords) {
  TSongNoteList notes;
  // A lyric first, then its note-on: one note.
  notes.AddLyric(1, 0.0, "あ");
  notes.AddNoteOn(1, 60, 90, 0.0);
  // A note-on first, then its lyric: one note.
  notes.AddNoteOn(1, 62, 80, 1.0);
  notes.AddLyric(1, 1.0, "い");
  // A chord: both notes stay, the lyric goes to the later one.
  notes.AddNoteOn(1, 64, 70, 2.0);
  notes.AddNoteOn(1, 67, 71, 2.0);
  notes.AddLyric(1, 2.0, "う");
  // The same time on another track is another note.
  notes.AddNoteOn(2, 60, 50, 0.0);
  // A lyric with no note at its time.
  notes.AddLyric(1, 3.0, "え");
  ASSERT_EQ(notes.Count(), 6);

  const struct {
    int Track, Key, Velocity;
    double Start, End;
    const char* Lyric;
  } expected[] = {{1, 60, 90, 0.0, -1, "あ"}, {1, 62, 80, 1.0, -1, "い"}, {1, 64, 70, 2.0, -1, ""},
                  {1, 67, 71, 2.0, -1, "う"}, {2, 60, 50, 0.0, -1, ""},   {1, 0, 0, 3.0, -1, "え"}};
  for (int i = 0; i < 6; ++i) {
    const TSongNoteItem* note = notes.GetNotes(i);
    EXPECT_EQ(note->TrackIndex(), expected[i].Track) << i;
    EXPECT_EQ(note->Key(), expected[i].Key) << i;
    EXPECT_EQ(note->Velocity(), expected[i].Velocity) << i;
    EXPECT_EQ(note->StartSec(), expected[i].Start) << i;
    EXPECT_EQ(note->EndSec(), expected[i].End) << i;
    EXPECT_EQ(note->Lyric(), QString::fromUtf8(expected[i].Lyric)) << i;
  }
  EXPECT_EQ(notes.IndexOfStartSec(1, 2.0), 3);
  EXPECT_EQ(notes.IndexOfStartSec(1, 2.5), -1);
}

TEST(SongNoteList, NoteOffClosesTheLatestOpenNoteOfItsKey) {
  TSongNoteList notes;
  notes.AddNoteOn(0, 60, 100, 0.0);
  notes.AddNoteOn(0, 60, 100, 0.5);
  notes.AddNoteOn(1, 60, 100, 0.5);
  notes.AddNoteOff(0, 61, 0.7);  // no open note of that key: nothing
  notes.AddNoteOff(0, 60, 1.0);
  EXPECT_EQ(notes.GetNotes(0)->EndSec(), -1);
  EXPECT_EQ(notes.GetNotes(1)->EndSec(), 1.0);
  EXPECT_EQ(notes.GetNotes(2)->EndSec(), -1);
  notes.AddNoteOff(0, 60, 2.0);
  notes.AddNoteOff(0, 60, 3.0);  // none open any more
  EXPECT_EQ(notes.GetNotes(0)->EndSec(), 2.0);
  EXPECT_EQ(notes.IndexOfTrackKey(0, 60), -1);
  EXPECT_EQ(notes.IndexOfTrackKey(1, 60), 2);
  EXPECT_EQ(notes.IndexOfSec(0.6), 0);
  EXPECT_EQ(notes.IndexOfSec(1.5), 0);
  EXPECT_EQ(notes.IndexOfSec(2.0), -1);
}

TEST(SongNoteList, ATrackWhoseTimesRunBackwardsStillFindsItsNotes) {
  // Readers add a track's events in rising time; a hand-edited file may not.
  TSongNoteList notes;
  notes.AddNoteOn(0, 60, 100, 2.0);
  notes.AddNoteOn(0, 62, 100, 1.0);  // earlier than the note before it
  notes.AddLyric(0, 2.0, "あ");
  notes.AddLyric(0, 1.0, "い");
  notes.AddNoteOn(0, 64, 100, 1.0);  // a chord at 1.0: a note of its own
  notes.AddLyric(0, 0.5, "う");      // no note at 0.5: one is made
  notes.AddNoteOff(0, 62, 1.5);
  ASSERT_EQ(notes.Count(), 4);
  EXPECT_EQ(notes.GetNotes(0)->Lyric(), "あ");
  EXPECT_EQ(notes.GetNotes(1)->Lyric(), "い");
  EXPECT_EQ(notes.GetNotes(1)->EndSec(), 1.5);
  EXPECT_EQ(notes.GetNotes(2)->Key(), 64);
  EXPECT_EQ(notes.GetNotes(3)->StartSec(), 0.5);
  EXPECT_EQ(notes.IndexOfStartSec(0, 1.0), 2);
  EXPECT_EQ(notes.IndexOfStartSec(0, 2.0), 0);
  EXPECT_EQ(notes.IndexOfStartSec(0, 0.75), -1);

  // Notes made another way are found as well, and keep their addresses
  // while more notes come.
  TSongNoteList copy;
  copy.Assign(notes);
  const TSongNoteItem* first = copy.GetNotes(0);
  for (int i = 0; i < 5000; ++i) copy.AddNoteOn(1, 60, 100, i * 0.1);
  EXPECT_EQ(copy.GetNotes(0), first);
  EXPECT_EQ(copy.IndexOfStartSec(0, 1.0), 2);
  EXPECT_EQ(copy.IndexOfTrackKey(0, 60), 0);
  EXPECT_EQ(copy.IndexOfStartSec(1, 4999 * 0.1), 5003);
}

TEST(SongTempoList, AWalkingSearchGivesTheTimesOfTheBisection) {
  TSongTempoList map;
  for (int i = 0; i < 50; ++i) map.AddTempo(100 + i * 480, 400000 + (i % 7) * 30000, 480);
  // Rising ticks, as in a track, then a jump back, as at the next track.
  const qint64 ticks[] = {0, 99, 100, 101, 700, 700, 5000, 30000, 10, 580, 24100, 24099, -5};
  int point = -1;
  for (const qint64 tick : ticks)
    EXPECT_EQ(map.DeltaToSec(tick, 480, point), map.DeltaToSec(tick, 480)) << tick;
}

// A model with the given notes on track 0 and one tempo point at 0.
struct TNote {
  double Start, End;
  const char* Lyric;
  int Track = 0;
};
void Fill(TSongData& Song, std::initializer_list<TNote> Notes, double Tempo = 500000) {
  Song.Info().SetDivision(480);
  Song.Tempos().AddTempo(0, Tempo, 480);
  int key = 60;
  for (const TNote& n : Notes) {
    Song.Notes().AddNoteOn(n.Track, key, 100, n.Start);
    Song.Notes().AddLyric(n.Track, n.Start, QString::fromUtf8(n.Lyric));
    Song.Notes().AddNoteOff(n.Track, key++, n.End);
  }
  Song.Rebuild();
}

QString Entries(const TSongTrackItem& Track) {
  QStringList out;
  for (const TSongLyricEntry& entry : Track.Lyrics())
    out.append(QStringLiteral("%1 %2-%3 %4")
                   .arg(entry.Lyric())
                   .arg(entry.StartSec)
                   .arg(entry.EndSec)
                   .arg(entry.LyricAIUEO()));
  return out.join(" | ");
}

TEST(SongRebuild, LyricsAreFoldedSplitAndGivenVowels) {
  const struct {
    const char* Lyric;
    double Start, End;
    const char* Entries;
  } cases[] = {
      {"きゃ", 0, 1, "ゃ 0-1 a"},
      {"ふぁ", 0, 1, "ぁ 0-1 a"},
      {"さくら", 0, 0.9, "さ 0-0.3 a | く 0.3-0.6 u | ら 0.6-0.9 a"},
      {"ティ", 0, 1, "テ 0-0.5 e | ィ 0.5-1 i"},
      {"la", 0, 1, "a 0-1 a"},
      {"いーー", 0, 0.3, "い 0-0.1 i | ー 0.1-0.2 i | ー 0.2-0.3 i"},
      {"ーか", 0, 1, "ー 0-0.5 a | か 0.5-1 a"},
      {"息", 0, 1, ""},
      {"ん!", 0, 1, "ん 0-1 n"},
  };
  for (const auto& c : cases) {
    TSongData song;
    Fill(song, {{c.Start, c.End, c.Lyric}});
    ASSERT_EQ(song.Tracks().Count(), 1) << c.Lyric;
    EXPECT_EQ(Entries(*song.Tracks().GetTracks(0)), QString::fromUtf8(c.Entries)) << c.Lyric;
    EXPECT_EQ(song.Notes().GetNotes(0)->LyricAIUEO(), "") << "notes themselves carry no vowel";
  }
}

TEST(SongRebuild, LongVowelMarkTakesTheVowelOfTheLastSungCharacterOfItsTrack) {
  TSongData song;
  Fill(song, {{0, 1, "か"}, {1, 2, "ー"}, {0, 1, "ー", 1}, {2, 3, " "}, {3, 4, "い"}, {4, 5, "-"}});
  EXPECT_EQ(Entries(*song.Tracks().GetTracks(0)), "か 0-1 a | ー 1-2 a |   2-3 a | い 3-4 i | - 4-5 i");
  EXPECT_EQ(Entries(*song.Tracks().GetTracks(1)), "ー 0-1 a");

  // Each entry keeps the key, velocity and track of its note.
  const TSongLyricList& lyrics = song.Tracks().GetTracks(0)->Lyrics();
  EXPECT_EQ(lyrics.IndexOfSec(3.5), 3);
  EXPECT_EQ(lyrics.IndexOfSec(5), -1);
  EXPECT_EQ(lyrics[3].Key, 64);
  EXPECT_EQ(lyrics[3].Velocity, 100);
  EXPECT_EQ(song.Tracks().GetTracks(1)->Lyrics()[0].TrackIndex, 1);
  EXPECT_THROW(lyrics[5], EListError);
}

TEST(SongRebuild, LengthTracksAndNames) {
  TSongData song;
  song.Tracks().AddTrackName(0, "Conductor");  // a track without notes has no entry
  song.Tracks().AddTrackName(2, "Vocal");
  song.Tracks().AddTrackName(2, "Second name");
  Fill(song, {{0, 1, "", 2}, {0.5, 3.5, "", 1}, {1, 2, "", 2}});
  EXPECT_DOUBLE_EQ(song.LengthSec(), 3.5);
  ASSERT_EQ(song.Tracks().Count(), 2);
  EXPECT_EQ(song.Tracks().GetTracks(0)->Caption(), "Track 2:Vocal");
  EXPECT_EQ(song.Tracks().GetTracks(1)->Caption(), "Track 1:");
  EXPECT_EQ(song.Tracks().GetTracks(0)->Notes().Count(), 2);
  EXPECT_EQ(song.Tracks().IndexOfTrack(1), 1);
  EXPECT_EQ(song.Tracks().IndexOfTrack(0), -1);
}

TEST(SongRebuild, BeatsFollowTheTempoMapUpToTheSongLength) {
  TSongData song;
  song.Info().SetDivision(480);
  song.Tempos().AddTempo(0, 500000, 480);
  song.Tempos().AddTempo(960, 250000, 480);
  song.Notes().AddNoteOn(0, 60, 100, 0);
  song.Notes().AddNoteOff(0, 60, 2.0);
  song.Rebuild();
  QList<double> times;
  for (const TSongTempoItem* beat : song.Beats()) {
    times.append(beat->Sec());
    EXPECT_EQ(beat->Delta(), -1);
    EXPECT_EQ(beat->Index(), times.size() - 1);
    EXPECT_EQ(beat->Tempo(), beat->Sec() < 1.0 ? 500000 : 250000);
  }
  EXPECT_EQ(times, (QList<double>{0, 0.5, 1.0, 1.25, 1.5, 1.75}));
}

TEST(SongRebuild, BeatsAreComputedFromTheirTempoPointNotAccumulated) {
  TSongData song;
  Fill(song, {{0, 1000, ""}}, 1000000.0 / 3);
  ASSERT_GE(song.Beats().Count(), 3000);
  const double step = song.Beats().GetTempos(0)->Tempo() / 1000000;
  for (int k : {1, 7, 999, 2999})
    EXPECT_EQ(FormatStoredReal(song.Beats().GetTempos(k)->Sec()), FormatStoredReal(0 + k * step)) << k;
}

TEST(SongRebuild, BeatsBeforeTheFirstTempoPointFollowTheDefaultTempo) {
  TSongData none;  // no tempo point: notes are timed at 120 beats per minute, and so are the beats
  none.Notes().AddNoteOn(0, 60, 100, 0);
  none.Notes().AddNoteOff(0, 60, 1.6);
  none.Rebuild();
  QList<double> times;
  for (const TSongTempoItem* beat : none.Beats()) {
    times.append(beat->Sec());
    EXPECT_EQ(beat->Tempo(), 500000);
  }
  EXPECT_EQ(times, (QList<double>{0, 0.5, 1.0, 1.5}));

  TSongData late;  // the first point at tick 960 (1 s)
  late.Tempos().AddTempo(960, 250000, 480);
  late.Notes().AddNoteOn(0, 60, 100, 0);
  late.Notes().AddNoteOff(0, 60, 1.6);
  late.Rebuild();
  times.clear();
  for (const TSongTempoItem* beat : late.Beats()) times.append(beat->Sec());
  EXPECT_EQ(times, (QList<double>{0, 0.5, 1.0, 1.25, 1.5}));
}

TEST(SongRebuild, DegenerateTempoMapsEndQuickly) {
  TSongData zero;  // a tempo of 0 has no beats, and the next point still has
  Fill(zero, {{0, 3, ""}}, 0);
  zero.Tempos().AddTempo(480, 500000, 480);
  zero.Rebuild();
  ASSERT_GT(zero.Beats().Count(), 0);
  EXPECT_EQ(zero.Beats().GetTempos(0)->Tempo(), 500000);
  EXPECT_EQ(zero.Beats().GetTempos(0)->Sec(), zero.Tempos().GetTempos(1)->Sec());

  TSongData dense;  // a millisecond per beat over a long song stays bounded
  Fill(dense, {{0, 1e7, ""}}, 1000);
  EXPECT_EQ(dense.Beats().Count(), 30000);

  TSongData faster;  // beats closer than a millisecond are no beats
  Fill(faster, {{0, 10, ""}}, 999);
  EXPECT_EQ(faster.Beats().Count(), 0);
}

// The beats as the song text file gives them: no two closer than a
// millisecond, none at or after the end of the song.
TEST(SongRebuild, BeatsStayAMillisecondApartAndBeforeTheEnd) {
  // At 333,341 microseconds per quarter five quarters take 1.6667049999999999 s,
  // which is stored as 1.666705: a tempo point or the song's end there must
  // not give a second beat a hair before the first of the next stretch.
  const struct {
    const char* Name;
    std::vector<std::pair<qint64, double>> Tempos;  // tick, microseconds per quarter
    qint64 EndTick;
    QList<double> Beats;  // empty: only the spacing is checked
  } cases[] = {
      {"a tempo change on a beat whose stored time rounds up",
       {{0, 333341}, {2400, 500000}},
       3360,
       {0, 0.333341, 0.666682, 1.000023, 1.333364, 1.666705, 2.166705}},
      {"a song ending on a beat whose stored time rounds up",
       {{0, 333341}},
       2400,
       {0, 0.333341, 0.666682, 1.000023, 1.333364}},
      {"tempo points 0.4 ms apart", {{0, 500000}, {960, 100000}, {962, 250000}}, 1920, {}},
  };
  for (const auto& c : cases) {
    TSongData song;
    song.Info().SetDivision(480);
    for (const auto& [tick, tempo] : c.Tempos) song.Tempos().AddTempo(tick, tempo, 480);
    song.Notes().AddNoteOn(0, 60, 100, 0);
    song.Notes().AddNoteOff(0, 60, song.Tempos().DeltaToSec(c.EndTick, 480));
    song.Rebuild();
    QStringList lines;
    song.SaveToStrings(lines);
    QList<double> beats;
    for (qsizetype i = lines.indexOf("[Beat]"); i >= 0 && i < lines.size(); ++i)
      if (lines[i].startsWith("Sec=")) beats.append(*ParseStoredReal(lines[i].mid(4)));
    if (!c.Beats.isEmpty()) EXPECT_EQ(beats, c.Beats) << c.Name;
    ASSERT_FALSE(beats.isEmpty()) << c.Name;
    for (qsizetype i = 1; i < beats.size(); ++i)
      EXPECT_GE(beats[i] - beats[i - 1], 0.001) << c.Name << " " << i;
    EXPECT_LT(beats.last(), *ParseStoredReal(FormatStoredReal(song.LengthSec()))) << c.Name;
  }
}

TEST(SongRebuild, LyricEntriesStayBoundedWhateverTheSongTextFileHolds) {
  // A song file with this much lyric text is refused; an edited song text
  // file gets the first million sung characters.
  const QStringList lines = {
      "[Note]", "{0}",        "StartSec=0", "EndSec=1", "Key=60",   "Lyric=" + QString(1000005, u'a'),
      "{1}",    "StartSec=1", "EndSec=2",   "Key=62",   "Lyric=い", "TrackIndex=1"};
  TSongData song;
  song.LoadFromStrings(lines);
  ASSERT_EQ(song.Tracks().Count(), 2);
  const TSongLyricList& lyrics = song.Tracks().GetTracks(0)->Lyrics();
  EXPECT_EQ(lyrics.Count(), 1000000);
  EXPECT_EQ(lyrics[999999].Lyric(), "a");
  EXPECT_EQ(lyrics[999999].LyricAIUEO(), "a");
  EXPECT_EQ(song.Tracks().GetTracks(1)->Lyrics().Count(), 0);
}

TEST(SongTextFile, LayoutOfTheSections) {
  TSongData song;
  song.Tracks().AddTrackName(0, "Vo=cal");
  Fill(song, {{0, 0.5, "あ"}});
  QStringList lines;
  lines.append("left over");
  song.SaveToStrings(lines);
  const QStringList expected = {
      "[Info]",
      "{Root}",
      "Division=480",
      "TimeSigNumerator=0",
      "TimeSigDenominator=0",
      "[Note]",
      "{0}",
      "StartSec=0",
      "EndSec=0.5",
      "Key=60",
      "Lyric=あ",
      "Velocity=100",
      "TrackIndex=0",
      "LyricAIUEO=",
      "[Track]",
      "{0}",
      "TrackName=Vo&ecal",
      "TrackIndex=0",
      "[Tempo]",
      "{0}",
      "Delta=0",
      "Tempo=500000",
      "Sec=0",
      "Index=0",
      "[Beat]",
      "{0}",
      "Delta=-1",
      "Tempo=500000",
      "Sec=0",
      "Index=0",
  };
  EXPECT_EQ(lines, expected);
}

TEST(SongTextFile, ParseSaveLoadSaveGivesTheSameBytesWithoutALimit) {
  // Tempos that are no round numbers of seconds, and more notes than the
  // generic section lists read back.
  QByteArray conductor = smf::Tempo(0, 476191) + smf::Tempo(1007, 250001), vocal;
  for (int j = 1; j <= 11; ++j) conductor += smf::Tempo(77011, quint32(333333 + 7 * j));
  for (int i = 0; i < 12000; ++i)
    vocal += smf::On(i ? 31 : 0, 60 + i % 12, 100) + smf::Lyric(0, "か") + smf::Off(46, 60 + i % 12);
  QTemporaryDir dir;
  const QString music = dir.filePath("song.mid");
  QFile file(music);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(smf::File(480, {conductor, vocal}));
  file.close();

  TSongData parsed;
  ASSERT_TRUE(LoadFromMusicFile(music, parsed));
  ASSERT_EQ(parsed.Notes().Count(), 12000);
  parsed.SaveToFile(SongTextFileName(music));
  TSongData loaded;
  loaded.LoadFromFile(SongTextFileName(music));
  EXPECT_EQ(loaded.Notes().Count(), 12000);
  EXPECT_EQ(loaded.Tempos().Count(), parsed.Tempos().Count());
  EXPECT_EQ(loaded.Beats().Count(), parsed.Beats().Count());
  EXPECT_EQ(loaded.Tracks().GetTracks(0)->Lyrics().Count(), 12000);
  QStringList first, second;
  parsed.SaveToStrings(first);
  loaded.SaveToStrings(second);
  EXPECT_TRUE(first == second);
  const QString again = dir.filePath("again.ini");
  loaded.SaveToFile(again);
  QFile a(SongTextFileName(music)), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  EXPECT_TRUE(bytes == b.readAll());
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Info]\r\n{Root}\r\n"));
}

// The song text file is written into the user's own song folder: a link
// standing at its name is replaced, and what it points at stays as it was.
TEST(SongTextFile, ALinkAtItsNameIsReplacedNotWrittenThrough) {
  QTemporaryDir songs, outside;
  const QString target = outside.filePath("target.ini");
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("theirs");
  }
  const QString text = SongTextFileName(songs.filePath("song.mid"));
  ASSERT_TRUE(QFile::link(target, text));
  TSongData song;
  Fill(song, {{0, 1, "あ"}});
  song.SaveToFile(text);
  EXPECT_FALSE(QFileInfo(text).isSymLink());
  QFile written(text), kept(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("\xEF\xBB\xBF[Info]"));
  EXPECT_EQ(kept.readAll(), "theirs");
}

TEST(SongTextFile, MissingFileEmpties) {
  TSongData song;
  Fill(song, {{0, 1, "あ"}});
  song.LoadFromFile("/nonexistent/song.ini");
  EXPECT_EQ(song.Notes().Count(), 0);
  EXPECT_EQ(song.Tracks().Count(), 0);
  EXPECT_EQ(song.Tempos().Count(), 0);
  EXPECT_EQ(song.Beats().Count(), 0);
  EXPECT_EQ(song.LengthSec(), 0);
  EXPECT_EQ(song.Info().Division(), 480) << "Info keeps its values until something sets them";
}

TEST(SongData, AssignCopiesAndRebuilds) {
  TSongData source;
  source.Tracks().AddTrackName(3, "Lead");
  Fill(source, {{0, 1, "あい", 3}});
  TSongData copy;
  copy.Assign(source);
  QStringList a, b;
  source.SaveToStrings(a);
  copy.SaveToStrings(b);
  EXPECT_EQ(a, b);
  ASSERT_EQ(copy.Tracks().Count(), 1);
  EXPECT_EQ(copy.Tracks().GetTracks(0)->Lyrics().Count(), 2);
  EXPECT_NE(copy.Notes().GetNotes(0), source.Notes().GetNotes(0));
}

}  // namespace
