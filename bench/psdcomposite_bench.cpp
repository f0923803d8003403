// Compositing the large generated PSD (100 visible layers): the first render,
// which decodes the layers, a re-render after one visibility change (on all
// cores and on one: the argument is the thread count), and a 100 x 100
// thumbnail of another visibility state. The ratios are to a plain memcpy of
// the bytes a full composite must move (every visible layer's samples read
// once and the canvas written once) and to a plain one-thread read of the
// same bytes, which is what a full recomposite cannot beat on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdparallel.h"
#include "psdbenchfile.h"

namespace {

qint64 CompositeBytes() {
  return psdbench::BenchFile().VisiblePixelBytes +
         qint64(psdbench::kCanvasWidth) * psdbench::kCanvasHeight * 4;
}

// Seconds for one memcpy of CompositeBytes(), best of three.
double MemcpySeconds() {
  static const double seconds = [] {
    const size_t size = size_t(CompositeBytes());
    std::unique_ptr<char[]> from(new char[size]), to(new char[size]);
    std::memset(from.get(), 1, size);
    std::memset(to.get(), 2, size);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      std::memcpy(to.get(), from.get(), size);
      benchmark::DoNotOptimize(to.get());
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

// Seconds for one sequential read of CompositeBytes() on one thread, best of
// three: every 64-bit word summed, so no byte can be skipped.
double ReadSeconds() {
  static const double seconds = [] {
    const size_t words = size_t(CompositeBytes()) / sizeof(quint64);
    std::unique_ptr<quint64[]> from(new quint64[words]);
    for (size_t i = 0; i < words; ++i) from[i] = i;
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      quint64 sum = 0;
      for (size_t i = 0; i < words; ++i) sum += from[i];
      benchmark::DoNotOptimize(sum);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

void BM_ReadCompositeBytes(benchmark::State& State) {
  for (auto _ : State) State.SetIterationTime(ReadSeconds());
  State.counters["MB"] = double(CompositeBytes()) / 1e6;
  State.counters["GB_per_s"] = double(CompositeBytes()) / ReadSeconds() / 1e9;
}
BENCHMARK(BM_ReadCompositeBytes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemcpyCompositeBytes(benchmark::State& State) {
  for (auto _ : State) State.SetIterationTime(MemcpySeconds());
  State.counters["MB"] = double(CompositeBytes()) / 1e6;
  State.counters["GB_per_s"] = double(CompositeBytes()) / MemcpySeconds() / 1e9;
}
BENCHMARK(BM_MemcpyCompositeBytes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Sets the thread count for one benchmark and restores the machine's.
class TThreads {
 public:
  explicit TThreads(benchmark::State& State) {
    SetPsdThreadCount(int(State.range(0)));
    State.counters["threads"] = PsdThreadCount();
  }
  ~TThreads() { SetPsdThreadCount(0); }
};

void BM_PsdFirstRender(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  MemcpySeconds();
  const TThreads threads(State);
  double seconds = 0;
  for (auto _ : State) {
    TPSDImageAviUtl2 image;
    image.LoadFromFile(file.Path);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(image.Bitmap().constBits());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    State.SetIterationTime(seconds);
  }
  State.counters["visible_MB"] = double(file.VisiblePixelBytes) / 1e6;
  State.counters["ratio_to_memcpy"] = seconds / MemcpySeconds();
  State.counters["peak_rss_MB"] = psdbench::PeakRssMegabytes();
}
BENCHMARK(BM_PsdFirstRender)->Arg(8)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PsdRenderAfterVisibilityChange(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  MemcpySeconds();
  ReadSeconds();
  const TThreads threads(State);
  TPSDImageAviUtl2 image;
  image.LoadFromFile(file.Path);
  image.Bitmap();
  // One visible layer of the first visible part folder goes off and on.
  TPsdFileTree* toggled = nullptr;
  for (int i = 0; i < image.TreeLists().Count() && !toggled; ++i) {
    TPsdFileTree* node = image.TreeLists().GetTrees(i);
    if (node->Layer()->LayerType() == 0 && node->Visible() && node->Owners().size() == 2 &&
        node->Owners()[1]->Visible())
      toggled = node;
  }
  double total = 0;
  for (auto _ : State) {
    toggled->FVisible = !toggled->FVisible;
    image.Invalidate();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(image.Bitmap().constBits());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += seconds;
    State.SetIterationTime(seconds);
  }
  State.counters["ratio_to_memcpy"] = total / double(State.iterations()) / MemcpySeconds();
  State.counters["ratio_to_read"] = total / double(State.iterations()) / ReadSeconds();
  State.SetBytesProcessed(State.iterations() * CompositeBytes());
}
BENCHMARK(BM_PsdRenderAfterVisibilityChange)
    ->Arg(8)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// A thumbnail of 100 x 100 pixels for a visibility state the image has not
// drawn: each top folder shows its second part folder instead of its first.
// Argument 0: a freshly loaded image (no layer read yet); 1: the state's
// layers already decoded (it was rendered before).
void BM_PsdThumbnail100(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  const bool decoded = State.range(0) != 0;
  double total = 0;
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
    if (decoded) image->Render();
    State.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const QImage thumbnail = image->RenderThumbnail(100, 100);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(thumbnail.constBits());
    total += seconds;
    State.SetIterationTime(seconds);
    State.PauseTiming();
    image.reset();
    State.ResumeTiming();
  }
  State.counters["ms"] = total / double(State.iterations()) * 1e3;
}
BENCHMARK(BM_PsdThumbnail100)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
