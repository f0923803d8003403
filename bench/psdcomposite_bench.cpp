// Compositing the large PSDs: the first render of the painted, the banded and
// the opaque file right after another process touched and freed 4 GB (on all
// cores and on one: the first argument is the thread count), with the peak
// resident memory of opening the file, that render and one re-render; a re-render after one
// visibility change; and a 100 x 100 thumbnail of another visibility state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdparallel.h"
#include "psdbenchfile.h"

namespace {

constexpr qint64 kTouchedByAnother = qint64(4) << 30;

// Sets the thread count for one benchmark and restores the machine's.
class TThreads {
 public:
  explicit TThreads(benchmark::State& State) {
    SetPsdThreadCount(int(State.range(0)));
    State.counters["threads"] = PsdThreadCount();
  }
  ~TThreads() { SetPsdThreadCount(0); }
};

double SecondsOf(const std::function<void()>& Step) {
  const auto start = std::chrono::steady_clock::now();
  Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (every thread), in seconds: on a machine
// others load, the wall time of a step can be many times its own work.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One visible layer of the first visible part folder, the one toggled.
TPsdFileTree* ToggledNode(TPSDImageAviUtl2& Image) {
  for (int i = 0; i < Image.TreeLists().Count(); ++i) {
    TPsdFileTree* node = Image.TreeLists().GetTrees(i);
    if (node->Layer()->LayerType() == 0 && node->Visible() && node->Owners().size() == 2 &&
        node->Owners()[1]->Visible())
      return node;
  }
  return nullptr;
}

// The large files the first render is measured on, by the second argument.
const psdbench::TBenchFile& FileOf(benchmark::State& State) {
  switch (State.range(1)) {
    case 1:
      State.SetLabel("banded");
      return psdbench::BandedBenchFile();
    case 2:
      State.SetLabel("opaque");
      return psdbench::OpaqueBenchFile();
    default:
      State.SetLabel("painted");
      return psdbench::BenchFile();
  }
}

void BM_PsdFirstRender(benchmark::State& State) {
  const psdbench::TBenchFile& file = FileOf(State);
  const TThreads threads(State);
  double seconds = 0, peak = 0, cpu = 0;
  for (auto _ : State) {
    psdbench::TouchMemoryInAnotherProcess(kTouchedByAnother);
    psdbench::ResetPeakRss();
    auto image = std::make_unique<TPSDImageAviUtl2>();
    image->LoadFromFile(file.Path);
    const double cpuStart = ProcessCpuSeconds();
    seconds = SecondsOf([&] { benchmark::DoNotOptimize(image->Bitmap().constBits()); });
    cpu = ProcessCpuSeconds() - cpuStart;
    State.SetIterationTime(seconds);
    TPsdFileTree* toggled = ToggledNode(*image);
    toggled->FVisible = !toggled->FVisible;
    image->Invalidate();
    benchmark::DoNotOptimize(image->Bitmap().constBits());
    peak = psdbench::PeakRssSinceResetMegabytes();
  }
  State.counters["file_MB"] = double(file.Size) / 1e6;
  State.counters["drawn_samples_MB"] = double(file.VisiblePixelBytes) / 1e6;
  State.counters["transparent_share"] = double(file.VisibleTransparentBytes) / double(file.VisiblePixelBytes);
  State.counters["peak_rss_MB"] = peak;
  State.counters["cpu_ms"] = cpu * 1e3;
}
// Threads, then the file: the painted one, the banded one, the opaque one.
BENCHMARK(BM_PsdFirstRender)
    ->ArgsProduct({{8, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_PsdRenderAfterVisibilityChange(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  const TThreads threads(State);
  TPSDImageAviUtl2 image;
  image.LoadFromFile(file.Path);
  image.Bitmap();
  TPsdFileTree* toggled = ToggledNode(image);
  double cpu = 0;
  for (auto _ : State) {
    toggled->FVisible = !toggled->FVisible;
    image.Invalidate();
    const double cpuStart = ProcessCpuSeconds();
    State.SetIterationTime(SecondsOf([&] { benchmark::DoNotOptimize(image.Bitmap().constBits()); }));
    cpu += ProcessCpuSeconds() - cpuStart;
  }
  State.counters["cpu_ms"] = cpu / double(State.iterations()) * 1e3;
  const QRect box(toggled->Layer()->Channels()[0]->FLeft, toggled->Layer()->Channels()[0]->FTop,
                  toggled->Layer()->Channels().Width(), toggled->Layer()->Channels().Height());
  State.counters["toggled_Mpx"] = double(box.width()) * box.height() / 1e6;
}
BENCHMARK(BM_PsdRenderAfterVisibilityChange)
    ->Arg(8)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// A thumbnail of 100 x 100 pixels for a visibility state the image has not
// drawn: each top folder shows its second part folder instead of its first.
// Argument 0: a freshly loaded image (no layer read yet); 1: the state was
// rendered before (its layers are at hand).
void BM_PsdThumbnail100(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  const bool drawn = State.range(0) != 0;
  double total = 0, cpu = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto image = std::make_unique<TPSDImageAviUtl2>();
    image->LoadFromFile(file.Path);
    for (int i = 0; i < image->TreeLists().Count(); ++i) {
      TPsdFileTree* node = image->TreeLists().GetTrees(i);
      if (node->Owners().size() == 1 && node->Layer()->LayerType() != 0) {
        const int index = node->Owners()[0]->Trees().IndexOfLayer(node->Layer());
        node->FVisible = index == 1;
      }
    }
    if (drawn) image->Render();
    State.ResumeTiming();
    QImage thumbnail;
    const double cpuStart = ProcessCpuSeconds();
    const double seconds = SecondsOf([&] { thumbnail = image->RenderThumbnail(100, 100); });
    cpu += ProcessCpuSeconds() - cpuStart;
    benchmark::DoNotOptimize(thumbnail.constBits());
    total += seconds;
    State.SetIterationTime(seconds);
    State.PauseTiming();
    image.reset();
    State.ResumeTiming();
  }
  State.counters["ms"] = total / double(State.iterations()) * 1e3;
  State.counters["cpu_ms"] = cpu / double(State.iterations()) * 1e3;
}
BENCHMARK(BM_PsdThumbnail100)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
