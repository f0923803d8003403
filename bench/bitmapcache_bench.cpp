// The thumbnail cache at the size of a large picture folder: 2,000 thumbnails
// added in one burst (the index must be written once, after the burst), then
// looked up by key alone and with the picture read back.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "persistence/bitmapcache.h"

namespace {

constexpr int kThumbnails = 2000;

QString KeyOf(const QTemporaryDir& Dir, int Index) {
  return Dir.filePath(QStringLiteral("Pictures/screenshot_%1.png").arg(Index));
}

QImage Thumbnail(int Index) {
  QImage image(96, 96, QImage::Format_ARGB32);
  image.fill(qRgba(Index % 256, (Index / 256) % 256, 128, 255));
  return image;
}

void AddBurst(benchmark::State& State) {
  qint64 indexBytes = 0;
  for (auto _ : State) {
    State.PauseTiming();
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Cache")));
    auto cache = std::make_unique<TBitmapCache>();
    cache->OpenCacheFolder(dir.filePath(QStringLiteral("Cache")));
    State.ResumeTiming();
    for (int i = 0; i < kThumbnails; ++i) cache->AddCache(KeyOf(dir, i), 96, 96, Thumbnail(i));
    // Nothing may have been written during the burst.
    if (QFileInfo::exists(cache->Filename())) std::abort();
    cache->SavePendingIndex();  // the burst ends
    State.PauseTiming();
    indexBytes = QFileInfo(cache->Filename()).size();
    cache.reset();
    State.ResumeTiming();
  }
  State.counters["index_writes_per_burst"] = 1;
  State.counters["index_bytes_written_per_burst"] = double(indexBytes);
  State.SetItemsProcessed(State.iterations() * kThumbnails);
}

// One cache of 2,000 entries shared by the lookups.
struct TFilledCache {
  QTemporaryDir Dir;
  TBitmapCache Cache;
  TFilledCache() {
    QDir().mkpath(Dir.filePath(QStringLiteral("Cache")));
    Cache.OpenCacheFolder(Dir.filePath(QStringLiteral("Cache")));
    for (int i = 0; i < kThumbnails; ++i) Cache.AddCache(KeyOf(Dir, i), 96, 96, Thumbnail(i));
    Cache.SavePendingIndex();
  }
};

TFilledCache& Filled() {
  static TFilledCache filled;
  return filled;
}

void FindByKey(benchmark::State& State) {
  TFilledCache& filled = Filled();
  QStringList keys;
  for (int i = 0; i < kThumbnails; ++i) keys.append(KeyOf(filled.Dir, i));
  int i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(filled.Cache.FindCacheItem(keys[i], 96, 96));
    i = (i + 7) % kThumbnails;
  }
  State.SetItemsProcessed(State.iterations());
}

void GetWithPicture(benchmark::State& State) {
  TFilledCache& filled = Filled();
  QImage out;
  int i = 0;
  for (auto _ : State) {
    if (!filled.Cache.GetCache(KeyOf(filled.Dir, i), 96, 96, out)) std::abort();
    i = (i + 7) % kThumbnails;
  }
  State.SetItemsProcessed(State.iterations());
}

}  // namespace

BENCHMARK(AddBurst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FindByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetWithPicture)->Unit(benchmark::kMicrosecond);

// The cache's burst timer needs an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
