// Compositing the large generated PSD (100 visible layers): the first render,
// which decodes the layers, and a re-render after one visibility change. The
// ratio is to a plain memcpy of the bytes a composite must move: every
// visible layer's samples read once and the canvas written once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "chara/psd/psdimageaviutl2.h"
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

void BM_MemcpyCompositeBytes(benchmark::State& State) {
  for (auto _ : State) State.SetIterationTime(MemcpySeconds());
  State.counters["MB"] = double(CompositeBytes()) / 1e6;
  State.counters["GB_per_s"] = double(CompositeBytes()) / MemcpySeconds() / 1e9;
}
BENCHMARK(BM_MemcpyCompositeBytes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PsdFirstRender(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  MemcpySeconds();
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
BENCHMARK(BM_PsdFirstRender)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PsdRenderAfterVisibilityChange(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  MemcpySeconds();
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
  State.SetBytesProcessed(State.iterations() * CompositeBytes());
}
BENCHMARK(BM_PsdRenderAfterVisibilityChange)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
