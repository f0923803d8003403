// Beat-synced copies: the settings file and the build of one copy per beat.
#include "music/musicaliassync.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "music/songdata.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// Ends each item with CRLF, the last one too, so the result can be compared byte for byte with a
// saved file or written out as an input file.
QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

// Seconds per frame at 30 fps. The 1.0 matters: 1 / 30 in integers would be 0, a frame length that
// BeatFrameRanges refuses.
constexpr double kFrame30 = 1.0 / 30;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// TBeatFrames and not in the unnamed one. With it, a failed comparison shows ranges such as 0-14
// instead of raw bytes.
void PrintTo(const TBeatFrames& Beat, std::ostream* Out) { *Out << Beat.Start << "-" << Beat.End; }

namespace {

// A song with one tempo and the given note starts on track 1.
void MakeSong(TSongData& Song, double Tempo, std::initializer_list<double> Starts) {
  // Clearing first lets the table tests call this again and again on one song without notes or
  // tempos left from the case before.
  Song.Clear();
  Song.Info().SetDivision(480);
  // Tempo is in microseconds per beat: 500000 gives beats of 0.5 s, which is 15 frames at 30 fps.
  Song.Tempos().AddTempo(0, Tempo, 480);
  // Each note takes the next key, so two notes that start together, as in {3.0, 3.0}, remain two
  // different notes.
  int key = 60;
  for (double start : Starts) Song.Notes().AddNoteOn(1, key++, 100, start);
  Song.Rebuild();
}

TEST(MusicAliasSync, TheSettingsFileKeepsItsKeyOrder) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("AliasSync.Ini"));
  TMusicAliasSync sync;
  EXPECT_EQ(sync.TrackIndex(), 0);
  EXPECT_EQ(sync.SyncStyle(), 0);
  sync.SetFilename(file);
  sync.SetTrackIndex(2);
  sync.SetAliasSyncFile(QStringLiteral("/objects/星.object"));
  sync.SetAliasSyncLayer(4);
  sync.SaveToFile();
  // The file opens with the UTF-8 byte order mark. Settings that were not touched are written too:
  // SyncStyle with its 0, Caption and Hint with nothing after the equals sign.
  EXPECT_EQ(FileBytes(file),
            "\xEF\xBB\xBF" + Lines({"TrackIndex=2", "SyncStyle=0", "AliasSyncFile=/objects/星.object",
                                    "AliasSyncLayer=4", "Caption=", "Hint="}));
  // A second object is used so that the values checked below can come from the file alone.
  TMusicAliasSync reread;
  reread.SetFilename(file);
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.TrackIndex(), 2);
  EXPECT_EQ(reread.AliasSyncFile(), QStringLiteral("/objects/星.object"));
  EXPECT_EQ(reread.AliasSyncLayer(), 4);
}

// Copy n starts on the frame that holds T0 + n × Beat and ends one frame before the next copy.
// Beats are placed up to and including TEnd. From 1.0 s to 1.6 s with 0.5 s beats, those are 1.0 s
// and 1.5 s, frames 30 and 45; the beat at 2.0 s is past the last note. Where a beat is not a
// whole number of frames, the lengths vary: 12.86 frames a beat gives starts 0, 12, 25, 38.
TEST(MusicAliasSync, BeatFramesTable) {
  const struct {
    const char* Name;
    // In seconds: the first and last note starts, the length of a beat and the length of a frame.
    double T0, TEnd, Beat, Tick;
    int Max;
    QList<TBeatFrames> Frames;
  } cases[] = {
      {"120 BPM at 30 fps from 0", 0, 1.5, 0.5, kFrame30, 9999, {{0, 14}, {15, 29}, {30, 44}, {45, 59}}},
      {"the first note later", 1.0, 1.6, 0.5, kFrame30, 9999, {{30, 44}, {45, 59}}},
      {"equal first and last note: one copy", 2.0, 2.0, 0.5, kFrame30, 9999, {{60, 74}}},
      // 60/140 s per beat: beat 7 starts at exactly 3 s = frame 90; adding
      // up the beat length instead gives 2.9999999999999996 s, frame 89.
      {"140 BPM: no error accumulates",
       0,
       3.0,
       60.0 / 140,
       kFrame30,
       9999,
       {{0, 11}, {12, 24}, {25, 37}, {38, 50}, {51, 63}, {64, 76}, {77, 89}, {90, 101}}},
      // From 1.1 s beat 7 is 4.1 s = frame 123, which (1.1 + 7 × 60/140) × 30
      // gives as 122.99999999999999: floored plainly, frame 122. The last
      // note sits on that beat and still gets its copy.
      {"140 BPM: a beat on a frame boundary is not put a frame early",
       1.1,
       4.1,
       60.0 / 140,
       kFrame30,
       9999,
       {{33, 44}, {45, 57}, {58, 70}, {71, 83}, {84, 96}, {97, 109}, {110, 122}, {123, 134}}},
      {"the cap", 0, 100, 0.5, kFrame30, 3, {{0, 14}, {15, 29}, {30, 44}}},
      {"last note before the first", 2, 1, 0.5, kFrame30, 9999, {}},
      {"a beat of exactly one frame", 0, 0.1, kFrame30, kFrame30, 9999, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BeatFrameRanges(c.T0, c.TEnd, c.Beat, c.Tick, c.Max), c.Frames) << c.Name;

  // Many beats: no drift, and every copy ends one frame before the next.
  const QList<TBeatFrames> long140 = BeatFrameRanges(0, 3600, 60.0 / 140, kFrame30, 9999);
  // 3600 s at 140 BPM is 8400 beats, and the one at 0 s makes 8401, still below the cap of 9999.
  ASSERT_EQ(long140.size(), 8401);
  // Seven beats take exactly 3 s, or 90 frames, so 1200 times seven beats must land on 1200 × 90 =
  // 108000.
  EXPECT_EQ(long140[7 * 1200].Start, 108000);  // beat 8400 = 3600 s
  for (qsizetype i = 1; i < long140.size(); ++i) ASSERT_EQ(long140[i].Start, long140[i - 1].End + 1) << i;
}

// Beats exactly one frame long are accepted in the table above; shorter ones are refused here
// because two copies would share a frame. The start at 1e8 s would be frame 3,000,000,000, more
// than a 32-bit int holds. The NaN row matters because ordered comparisons with NaN are false, so
// a plain range check can let it through.
TEST(MusicAliasSync, BeatFramesRefuseWhatCannotBePlaced) {
  const struct {
    const char* Name;
    double T0, TEnd, Beat, Tick;
    QString Message;
  } cases[] = {
      {"no beat", 0, 1, 0, kFrame30, QStringLiteral("曲のテンポから拍の長さが求められません（0 秒）。")},
      {"negative beat", 0, 1, -0.5, kFrame30,
       QStringLiteral("曲のテンポから拍の長さが求められません（-0.5 秒）。")},
      {"no frame length", 0, 1, 0.5, 0, QStringLiteral("AviUtl2 からフレームの長さが得られません（0 秒）。")},
      {"beat shorter than a frame", 0, 1, 0.01, 0.02,
       QStringLiteral("1 拍（0.01 秒）が 1 フレーム（0.02 秒）より短いため、コピーが重なってしまいます。")},
      {"past the editor's frames", 1e8, 1e8, 0.5, kFrame30,
       QStringLiteral("トラックが AviUtl2 で扱える最後のフレームを越えています。")},
      {"no start time", std::nan(""), 1, 0.5, kFrame30,
       QStringLiteral("トラックのノートに使える開始時刻がありません。")},
  };
  for (const auto& c : cases) {
    // Written as try and catch instead of EXPECT_THROW so that the text shown to the user can be
    // compared as well. Reaching ADD_FAILURE means nothing was thrown.
    try {
      BeatFrameRanges(c.T0, c.TEnd, c.Beat, c.Tick, 9999);
      ADD_FAILURE() << c.Name;
    } catch (const EAliasSyncError& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Name;
    }
  }
}

// The first and last positions go to Start and End. One in between keeps its share of the way,
// rounded to the nearest frame: 25 of 0 to 100 in a copy from 200 to 219 is 4.75 frames in, so
// 205. For a source of no length that share would be 0 / 0, and the middle position is expected on
// the copy's start.
TEST(MusicAliasSync, MidPositionsKeepTheirShareOfTheCopy) {
  const struct {
    QList<int> From;
    int Start, End;
    QList<int> To;
  } cases[] = {
      {{10, 70}, 0, 14, {0, 14}},
      {{10, 40, 70}, 0, 14, {0, 7, 14}},                   // half way stays half way
      {{0, 25, 75, 100}, 200, 219, {200, 205, 214, 219}},  // 4.75 → 5, 14.25 → 14
      {{10, 5, 90, 70}, 0, 14, {0, 0, 14, 14}},            // mids outside the object are held inside the copy
      {{30, 30, 30}, 15, 29, {15, 15, 29}},                // a source of no length
  };
  for (const auto& c : cases) {
    TAliasFrameList frames;
    frames.SetFrames(c.From);
    PlaceFrames(frames, c.Start, c.End);
    EXPECT_EQ(frames.Frames(), c.To) << frames.SaveToValue().toStdString();
  }
}

class AliasSyncBuild : public ::testing::Test {
 protected:
  TTestDataFolder Data;
  QTemporaryDir Dir;
  TSongData Song;
  TMusicAliasSync Config;
  TMusicAliasSyncBuilder Builder;
  TALiasList Copies;

  // The source holds a second object on layer 9, which must not turn up in the copies. Its first
  // object has a middle position exactly half way, so the expected middle frames are easy to work
  // out. The note at 0.75 s lies between two beats and must add no copy.
  void SetUp() override {
    const QString source = Dir.filePath(QStringLiteral("source.object"));
    WriteFileBytes(source, Lines({"[Object]", "layer=4", "frame=100,130,160", "group=3", "focus=1",
                                  "[Object.0]", "effect.name=図形", "サイズ=100", "[Object.1]",
                                  "effect.name=標準描画", "[Object]", "layer=9", "frame=0,1"}));
    Config.SetAliasSyncFile(source);
    // MakeSong puts its notes on track 1, while a new configuration points at track 0.
    Config.SetTrackIndex(1);
    MakeSong(Song, 500000, {0.0, 0.75, 1.5});
    // An earlier run's copy, which a refused build must leave alone.
    Copies.AddNew()->Frames().SetFrames({1, 2});
  }
  // Returned by value, so a case table can keep the good path while the loop below it sets other
  // files in Config.
  QString Source() const { return Config.AliasSyncFile(); }
  // The build is refused with Message, and the earlier run's copy stays.
  void ExpectRefused(const char* Name, const QString& Message) {
    try {
      Builder.Build(Copies, Song, Config, kFrame30);
      ADD_FAILURE() << Name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Message) << Name;
    }
    // An ASSERT leaves this helper only, not the calling test, so later cases still run. It also
    // keeps First() from being called on an empty list.
    ASSERT_EQ(Copies.Count(), 1) << Name;
    EXPECT_EQ(Copies.First()->Frames().SaveToValue(), QStringLiteral("1,2")) << Name;
  }
};

TEST_F(AliasSyncBuild, OneCopyOfTheFirstObjectPerBeat) {
  Builder.Build(Copies, Song, Config, kFrame30);
  ASSERT_EQ(Copies.Count(), 4);
  QStringList lines;
  Copies.SaveToStrings(lines);
  // Each copy keeps the layer and effects of the source but gets its own section number, and group
  // 3 becomes group 1. The middle frame is set per copy: half of 14 frames is 7, giving 7, 22, 37
  // and 52.
  EXPECT_EQ(JoinTextLines(lines).toUtf8(),
            Lines({"[0]",   "layer=4",          "frame=0,7,14",   "group=1", "focus=1",
                   "[0.0]", "effect.name=図形", "サイズ=100",     "[0.1]",   "effect.name=標準描画",  //
                   "[1]",   "layer=4",          "frame=15,22,29", "group=1", "focus=1",
                   "[1.0]", "effect.name=図形", "サイズ=100",     "[1.1]",   "effect.name=標準描画",  //
                   "[2]",   "layer=4",          "frame=30,37,44", "group=1", "focus=1",
                   "[2.0]", "effect.name=図形", "サイズ=100",     "[2.1]",   "effect.name=標準描画",  //
                   "[3]",   "layer=4",          "frame=45,52,59", "group=1", "focus=1",
                   "[3.0]", "effect.name=図形", "サイズ=100",     "[3.1]",   "effect.name=標準描画"}));
}

TEST_F(AliasSyncBuild, TracksNotesStylesAndTheCap) {
  // Builds into the same list each time, so the counts also show that a successful build replaces
  // the earlier copies instead of adding to them.
  const auto count = [&] {
    Builder.Build(Copies, Song, Config, kFrame30);
    return Copies.Count();
  };
  Config.SetSyncStyle(1);  // a style that builds nothing
  EXPECT_EQ(count(), 0);
  Config.SetSyncStyle(0);
  // Two notes at the same moment span no time, yet the beat they sit on still gets its copy.
  MakeSong(Song, 500000, {3.0, 3.0});
  EXPECT_EQ(count(), 1);
  MakeSong(Song, 500000, {0.0, 6000.0});  // 12001 beats
  EXPECT_EQ(count(), TMusicAliasSyncBuilder::kMaxCopies);
  // With 9999 copies the last has index 9998, and each beat is 15 frames long.
  EXPECT_EQ(Copies.Last()->Frames().GetStartFrame(), 9998 * 15);
}

// A format-1 song keeps its tempo on a track of its own, without notes: the
// default track 0 gives no beat, and the user learns which tracks do.
TEST_F(AliasSyncBuild, ATrackWithoutBeatsIsRefusedNamingTheTracksWithNotes) {
  // Track 0 has a name but no notes, so the message must leave it out. Track 3 has a note but no
  // name, so it is listed by number alone.
  const auto format1 = [](TSongData& Song) {
    Song.Clear();
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    Song.Tracks().AddTrackName(0, QStringLiteral("Conductor"));
    Song.Tracks().AddTrackName(2, QStringLiteral("Vocal"));
    Song.Notes().AddNoteOn(2, 60, 100, 0.0);
    Song.Notes().AddNoteOn(3, 62, 100, 0.5);
    Song.Rebuild();
  };
  const struct {
    const char* Name;
    std::function<void(TSongData&)> Make;
    int Track;
    QString Message;
  } cases[] = {
      {"format 1, track 0", format1, 0,
       QStringLiteral("トラック 0 には音符がないため、拍を決められません。"
                      "音符のあるトラック：トラック 2（Vocal）、トラック 3")},
      {"a track the song lacks", format1, 7,
       QStringLiteral("トラック 7 には音符がないため、拍を決められません。"
                      "音符のあるトラック：トラック 2（Vocal）、トラック 3")},
      {"no note at all", [](TSongData& Song) { MakeSong(Song, 500000, {}); }, 1,
       QStringLiteral("曲に音符がないため、拍を決められません。")},
      {"no tempo",
       [](TSongData& Song) {
         // The note is there but no tempo is added, which sets this case apart from the song
         // without notes.
         Song.Clear();
         Song.Notes().AddNoteOn(1, 60, 100, 0.0);
         Song.Rebuild();
       },
       1, QStringLiteral("曲にテンポがないため、拍を決められません。")},
  };
  for (const auto& c : cases) {
    c.Make(Song);
    Config.SetTrackIndex(c.Track);
    ExpectRefused(c.Name, c.Message);
  }
}

// Each case spoils one thing, either the file or the tempo, and leaves the other usable, so the
// message can be traced to that fault. The file with "frame=5" has a start but no end, and the one
// without a section header holds no object. The missing file is just a path that is never written.
TEST_F(AliasSyncBuild, RefusedBuildsChangeNothing) {
  const QString noFrames = Dir.filePath(QStringLiteral("noframes.object"));
  WriteFileBytes(noFrames, Lines({"[0]", "layer=1", "[0.0]", "effect.name=図形"}));
  const QString oneFrame = Dir.filePath(QStringLiteral("oneframe.object"));
  WriteFileBytes(oneFrame, Lines({"[0]", "layer=1", "frame=5"}));
  const QString empty = Dir.filePath(QStringLiteral("empty.object"));
  WriteFileBytes(empty, "layer=1\r\n");
  const QString missing = Dir.filePath(QStringLiteral("missing.object"));
  const struct {
    const char* Name;
    QString File;
    double Tempo;
    QString Message;
  } cases[] = {
      {"tempo 0", Source(), 0, QStringLiteral("曲のテンポが 0 です。0 より大きくなければなりません。")},
      {"negative tempo", Source(), -500000,
       QStringLiteral("曲のテンポが -500000 です。0 より大きくなければなりません。")},
      {"no frame line", noFrames, 500000,
       QStringLiteral(
           "「noframes.object」のオブジェクトには開始と終了のフレームがないため、配置できません。")},
      {"one frame", oneFrame, 500000,
       QStringLiteral(
           "「oneframe.object」のオブジェクトには開始と終了のフレームがないため、配置できません。")},
      {"no object", empty, 500000, QStringLiteral("「empty.object」にはオブジェクトがありません。")},
      {"missing file", missing, 500000,
       QStringLiteral("エイリアスファイル「%1」がありません。移されたか消されていないか確かめてください")
           .arg(missing)},
      {"no file chosen", QString(), 500000,
       QStringLiteral(
           "拍に並べるオブジェクトが選ばれていません。「オブジェクト」でファイルを選んでください。")},
  };
  for (const auto& c : cases) {
    Config.SetAliasSyncFile(c.File);
    // The notes are valid in each case, so a build cannot be refused for lack of them before the
    // fault under test is met.
    MakeSong(Song, c.Tempo, {0.0, 1.0});
    ExpectRefused(c.Name, c.Message);
  }
}

}  // namespace
