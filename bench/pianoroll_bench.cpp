// One frame of the piano roll on a large song: 16 tracks, 100,000 notes of
// a quarter or an eighth at 120 beats a minute (about 35 minutes, some 200
// notes on screen). A 1920 x 1080 frame should take at most 4 ms on one
// core: a 60 fps preview has 16 ms per frame. Clearing the frame alone is
// the floor the frame is measured against. The same song's piano-roll file
// is also written and read, straight and through its lines.
#include <benchmark/benchmark.h>

#include "largesong.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "persistence/textfile.h"

namespace {

using bench::LargeSong;
constexpr int kNotes = bench::kLargeSongNotes;

// Frames at times spread over the song, so that no frame repeats the last.
void RenderFrames(benchmark::State& State, TMusicPianoRoll& Roll) {
  TMusicPianoRollRender render;
  render.SetPianoRoll(&Roll);
  double sec = 0;
  for (auto _ : State) {
    render.Render(sec);
    benchmark::DoNotOptimize(render.Bitmap().constBits());
    sec += 7.31;
    if (sec > Roll.MaxSec()) sec -= Roll.MaxSec();
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["notes"] = Roll.Notes().Count();
}

void BM_FrameVertical(benchmark::State& State) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(LargeSong());
  RenderFrames(State, roll);
}

// Every element on: multi-coloured notes, marks and sounding keys.
void BM_FrameVerticalAllMarks(benchmark::State& State) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(LargeSong());
  TMusicPianoRollConfig& config = roll.Config();
  config.SetNoteMultiColor(true);
  config.SetColorVariation(TColorVariation::cvTrackRainbow);
  config.SetStrikeMarkView(true);
  config.SetStrikeMarkMultiColor(true);
  config.SetStrikeMarkPenWidth(2);
  config.SetStrikeKeyView(true);
  RenderFrames(State, roll);
}

void BM_FrameHorizontal(benchmark::State& State) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(LargeSong());
  roll.Config().SetStyle(TMusicPianoRollStyle::prsHorizontal);
  RenderFrames(State, roll);
}

// At half the scale the picture shows more of the song above the base
// area: some 340 notes on screen.
void BM_FrameVerticalHalfScale(benchmark::State& State) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(LargeSong());
  roll.Config().SetScale(0.5);
  RenderFrames(State, roll);
}

// The floor: the black frame every render starts with.
void BM_ClearOnly(benchmark::State& State) {
  TMusicPianoRollRender render;
  for (auto _ : State) {
    render.Clear();
    benchmark::DoNotOptimize(render.Bitmap().constBits());
  }
  State.SetBytesProcessed(State.iterations() * render.Bitmap().sizeInBytes());
}

// Copying the song and indexing its notes by time, once per song.
void BM_LoadFromSong(benchmark::State& State) {
  for (auto _ : State) {
    TMusicPianoRoll roll;
    roll.LoadFromSong(LargeSong());
    benchmark::DoNotOptimize(roll.MaxSec());
  }
  State.SetItemsProcessed(State.iterations() * kNotes);
}

// The document's file as bytes: written straight (0) or through its lines,
// as the general writer makes it (1); read straight from the bytes (2) or
// through their lines (3), as a hand-edited file is read.
void BM_FileBytes(benchmark::State& State) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(LargeSong());
  const QByteArray bytes = roll.SaveToBytes();
  const int mode = int(State.range(0));
  for (auto _ : State) {
    if (mode == 0) {
      benchmark::DoNotOptimize(roll.SaveToBytes().size());
    } else if (mode == 1) {
      QStringList lines;
      roll.SaveToStrings(lines);
      benchmark::DoNotOptimize(("\xEF\xBB\xBF" + JoinTextLines(lines).toUtf8()).size());
    } else if (mode == 2) {
      TMusicPianoRoll read;
      if (!read.LoadFromPlainBytes(bytes)) State.SkipWithError("the file as written was not read straight");
      benchmark::DoNotOptimize(read.Notes().Count());
    } else {
      TMusicPianoRoll read;
      read.LoadFromStrings(SplitTextLines(DecodeStoredText(bytes, QStringLiteral("PianoRoll.Ini"))));
      benchmark::DoNotOptimize(read.Notes().Count());
    }
  }
  State.SetBytesProcessed(State.iterations() * bytes.size());
  State.SetLabel(mode == 0   ? "write straight"
                 : mode == 1 ? "write lines"
                 : mode == 2 ? "read straight"
                             : "read lines");
}

}  // namespace

BENCHMARK(BM_FrameVertical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameVerticalAllMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameVerticalHalfScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBytes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
