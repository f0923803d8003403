// Reading a large PSD: the layer structure alone, and decoding every layer
// (argument 0: the painted file; 1: the first, banded one); and filling the layer tree view with a folder of
// 100 layers: the time until every node and its picture is there, and the longest stretch the user-interface
// thread spent away from its event loop.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchmain.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/psdfiletreeview.h"
#include "psdbenchfile.h"
#include "uigap.h"

namespace {

const psdbench::TBenchFile& FileOf(benchmark::State& State) {
  return State.range(0) == 0 ? psdbench::BenchFile() : psdbench::BandedBenchFile();
}

void BM_PsdReadLayerStructure(benchmark::State& State) {
  const psdbench::TBenchFile& file = FileOf(State);
  for (auto _ : State) {
    TPSDImage image;
    image.LoadFromFile(file.Path);
    benchmark::DoNotOptimize(image.Layers().Count());
  }
  State.counters["layers"] = file.LayerCount;
  State.counters["file_MB"] = double(file.Size) / 1e6;
}
BENCHMARK(BM_PsdReadLayerStructure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Decodes all 300 layers; each layer's samples are dropped after it was
// decoded so that the figure is the decoder's, not the allocator's.
void BM_PsdDecodeAllLayers(benchmark::State& State) {
  const psdbench::TBenchFile& file = FileOf(State);
  TPSDImage image;
  image.LoadFromFile(file.Path);
  qint64 decoded = 0;
  for (auto _ : State) {
    decoded = 0;
    for (TPsdFileLayer* layer : image.Layers()) {
      layer->LoadImage();
      for (TPsdFileChannel* channel : layer->Channels()) {
        decoded += qint64(channel->FImage.size());
        TChannelImage().swap(channel->FImage);
      }
      layer->FImageLoaded = false;
    }
  }
  State.SetBytesProcessed(State.iterations() * decoded);
  State.counters["decoded_MB"] = double(decoded) / 1e6;
  State.counters["peak_rss_MB"] = psdbench::PeakRssMegabytes();
}
BENCHMARK(BM_PsdDecodeAllLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PsdTreeFill(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::TreeBenchFile();
  double fillMs = 0, worstGapMs = 0;
  int nodes = 0;
  for (auto _ : State) {
    TPSDImageAviUtl2 image;
    image.LoadFromFile(file.Path);
    TPsdFileTreeView view;
    view.resize(400, 800);
    view.show();
    view.SetPsdImage(&image);
    view.ShowTree();
    view.WaitThread(10000);
    QTreeWidgetItem* many = view.topLevelItem(0)->child(0);

    const benchui::TUiGap gap =
        benchui::MeasureUiGap([&] { view.expandItem(many); }, [&] { return view.IsThread(); });
    fillMs = gap.TotalMs;
    worstGapMs = gap.WorstGapMs;
    nodes = many->childCount();
  }
  State.counters["children"] = nodes;
  State.counters["fill_ms"] = fillMs;
  State.counters["worst_ui_gap_ms"] = worstGapMs;
}
BENCHMARK(BM_PsdTreeFill)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The application object lives on main's stack: a static one would be freed
// after Qt's own statics and fault on exit.
int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
