// Playing the piano-roll preview of the generated 100,000-note song: the
// preview window on the real clock and event loop (offscreen platform), the
// frames drawn at most 60 a second, the picture fitted into the window.
// What the user's machine spends is the process's CPU time over the wall
// time of playback: at most a quarter of one core. The figures beside it:
// the frames shown per second, and how far the played position strayed
// from the wall clock (the clock carries every tick's remainder: none).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>

#include "benchmain.h"
#include "largesong.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "music/ui/formmusicpreview.h"

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void Play(benchmark::State& State, bool AllMarks) {
  TMusicPianoRoll roll;
  roll.LoadFromSong(bench::LargeSong());
  if (AllMarks) {
    roll.Config().SetNoteMultiColor(true);
    roll.Config().SetColorVariation(TMusicPianoRollConfig::TColorVariation::cvTrackRainbow);
    roll.Config().SetStrikeMarkView(true);
    roll.Config().SetStrikeKeyView(true);
  }
  TMusicPianoRollRender render;
  render.SetPianoRoll(&roll);
  TFormMusicPreview form;
  form.SetRender(&render);
  form.SetMaxSec(roll.MaxSec());
  form.show();
  const int seconds = int(State.range(0));
  double cpuShare = 0, fps = 0, driftMs = 0;
  for (auto _ : State) {
    form.SetPositionSec(600);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const int frames = form.FrameCount();
    const std::uint32_t start = form.PositionMs();
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    form.PanelPlayClick();
    loop.exec();
    form.PanelStopClick();
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    cpuShare = (ProcessCpuSeconds() - cpu) / wallSeconds;
    fps = (form.FrameCount() - frames) / wallSeconds;
    driftMs = double(form.PositionMs() - start) - wallSeconds * 1000;
    State.SetIterationTime(wallSeconds);
  }
  State.counters["core_share"] = cpuShare;
  State.counters["fps"] = fps;
  State.counters["drift_ms"] = driftMs;
  State.counters["notes"] = roll.Notes().Count();
}

void BM_PreviewPlayback(benchmark::State& State) { Play(State, false); }
void BM_PreviewPlaybackAllMarks(benchmark::State& State) { Play(State, true); }

}  // namespace

BENCHMARK(BM_PreviewPlayback)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPlaybackAllMarks)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
