// Reading a large PSD: the layer structure alone, and decoding every layer.
#include <benchmark/benchmark.h>

#include "chara/psd/psdimage.h"
#include "psdbenchfile.h"

namespace {

void BM_PsdReadLayerStructure(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
  for (auto _ : State) {
    TPSDImage image;
    image.LoadFromFile(file.Path);
    benchmark::DoNotOptimize(image.Layers().Count());
  }
  State.counters["layers"] = file.LayerCount;
  State.counters["file_MB"] = double(file.Size) / 1e6;
}
BENCHMARK(BM_PsdReadLayerStructure)->Unit(benchmark::kMillisecond);

// Decodes all 300 layers; each layer's samples are dropped after it was
// decoded so that the figure is the decoder's, not the allocator's.
void BM_PsdDecodeAllLayers(benchmark::State& State) {
  const psdbench::TBenchFile& file = psdbench::BenchFile();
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
BENCHMARK(BM_PsdDecodeAllLayers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
