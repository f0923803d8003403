// The song model on a large song: a generated Standard MIDI File of 16
// tracks, 100,000 notes, 1,000 tempo changes and a few thousand Shift-JIS
// lyrics. Parsing with the rebuild should take at most 50 ms on one core in
// a fresh process, where every page the notes take is touched for the first
// time; writing and reading the song text file at most 1 s each. A second
// song sings 600,000 characters, to show what the lyric entries cost.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "largesong.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"

namespace {

using bench::MakeLargeSongMidi;
constexpr int kNotes = bench::kLargeSongNotes;

struct TSongFiles {
  QTemporaryDir Dir;
  QString Music = Dir.filePath("song.mid");
  QString Text = Dir.filePath("song.ini");
  qint64 MusicBytes = 0;
  TSongFiles() {
    QFile file(Music);
    file.open(QIODevice::WriteOnly);
    MusicBytes = file.write(MakeLargeSongMidi());
  }
};
TSongFiles& Files() {
  static TSongFiles files;
  return files;
}

void BM_ParseAndRebuild(benchmark::State& State) {
  for (auto _ : State) {
    TSongData song;
    LoadFromMusicFile(Files().Music, song);
    benchmark::DoNotOptimize(song.Beats().Count());
    if (song.Notes().Count() != kNotes) State.SkipWithError("wrong note count");
  }
  State.SetBytesProcessed(State.iterations() * Files().MusicBytes);
  State.SetItemsProcessed(State.iterations() * kNotes);
}
BENCHMARK(BM_ParseAndRebuild)->Unit(benchmark::kMillisecond);

constexpr char kParseOnce[] = "--parse-once=";
constexpr char kWriteSong[] = "--write-song=";  // for a profiler: the song, written where it is told

// What a user meets: the first song read by a program that has just
// started, with no heap or page left over from an earlier parse. Each
// iteration starts this program anew, which parses the file once and
// prints the milliseconds the parse took.
void BM_ParseInFreshProcess(benchmark::State& State) {
  const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  for (auto _ : State) {
    QProcess child;
    child.start(program, {QString::fromLatin1(kParseOnce) + Files().Music});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
      State.SkipWithError("the parsing process failed");
      break;
    }
    State.SetIterationTime(child.readAllStandardOutput().trimmed().toDouble() / 1000);
  }
  State.SetItemsProcessed(State.iterations() * kNotes);
}
BENCHMARK(BM_ParseInFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SaveSongText(benchmark::State& State) {
  TSongData song;
  LoadFromMusicFile(Files().Music, song);
  for (auto _ : State) song.SaveToFile(Files().Text);
  State.SetBytesProcessed(State.iterations() * QFile(Files().Text).size());
}
BENCHMARK(BM_SaveSongText)->Unit(benchmark::kMillisecond);

void BM_LoadSongText(benchmark::State& State) {
  {
    TSongData song;
    LoadFromMusicFile(Files().Music, song);
    song.SaveToFile(Files().Text);
  }
  for (auto _ : State) {
    TSongData song;
    song.LoadFromFile(Files().Text);
    if (song.Notes().Count() != kNotes) State.SkipWithError("wrong note count");
  }
  State.SetBytesProcessed(State.iterations() * QFile(Files().Text).size());
}
BENCHMARK(BM_LoadSongText)->Unit(benchmark::kMillisecond);

// The same song text in a form only the section reader takes (line feeds
// alone, as an editor may leave it): what every file cost before the bytes
// of the program's own form were read straight.
void BM_LoadSongTextHandEdited(benchmark::State& State) {
  const QString edited = Files().Dir.filePath("edited.ini");
  {
    TSongData song;
    LoadFromMusicFile(Files().Music, song);
    song.SaveToFile(Files().Text);
    QFile in(Files().Text), out(edited);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    out.write(in.readAll().replace("\r\n", "\n"));
  }
  for (auto _ : State) {
    TSongData song;
    song.LoadFromFile(edited);
    if (song.Notes().Count() != kNotes) State.SkipWithError("wrong note count");
  }
  State.SetBytesProcessed(State.iterations() * QFile(edited).size());
}
BENCHMARK(BM_LoadSongTextHandEdited)->Unit(benchmark::kMillisecond);

// A song that sings a great deal: 100,000 notes of six sung characters each
// on one track, 600,000 lyric entries. Reports the rebuild's time and the
// heap the lyric entries hold, per entry.
void BM_RebuildManyLyrics(benchmark::State& State) {
  constexpr int kLyricNotes = 100000;
  const QString lyric = QStringLiteral("さくらさくら");
  TSongData song;
  song.Info().SetDivision(480);
  song.Tempos().AddTempo(0, 500000, 480);
  for (int i = 0; i < kLyricNotes; ++i) {
    song.Notes().AddNoteOn(0, 60, 100, i * 0.5);
    song.Notes().AddLyric(0, i * 0.5, lyric);
    song.Notes().AddNoteOff(0, 60, i * 0.5 + 0.4);
  }
  const auto setLyrics = [&](const QString& Text) {
    for (TSongNoteItem* note : song.Notes()) note->SetLyric(Text);
    song.Rebuild();
  };
  // The heap in use with the entries minus the heap in use without them.
  setLyrics(QString());
  const size_t without = [] {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
  }();
  setLyrics(lyric);
  const size_t with = [] {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
  }();
  const int entries = song.Tracks().GetTracks(0)->Lyrics().Count();
  if (entries != 6 * kLyricNotes) State.SkipWithError("wrong lyric entry count");
  for (auto _ : State) {
    song.Rebuild();
    benchmark::DoNotOptimize(song.Tracks().GetTracks(0)->Lyrics().Count());
  }
  State.SetItemsProcessed(State.iterations() * entries);
  State.counters["heap_bytes_per_entry"] = double(with > without ? with - without : 0) / entries;
}
BENCHMARK(BM_RebuildManyLyrics)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kParseOnce, sizeof kParseOnce - 1) == 0) {
    const QString file = QString::fromLocal8Bit(argv[1] + sizeof kParseOnce - 1);
    QElapsedTimer timer;
    timer.start();
    TSongData song;
    LoadFromMusicFile(file, song);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (song.Notes().Count() != kNotes) return 1;
    std::printf("%.3f\n", ms);
    return 0;
  }
  if (argc == 2 && std::strncmp(argv[1], kWriteSong, sizeof kWriteSong - 1) == 0) {
    QFile file(QString::fromLocal8Bit(argv[1] + sizeof kWriteSong - 1));
    return file.open(QIODevice::WriteOnly) && file.write(MakeLargeSongMidi()) > 0 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
