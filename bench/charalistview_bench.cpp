// The costume list of a large character: 200 costumes of the large
// generated PSD (each showing another layer of one exclusive group) at
// 100-pixel thumbnails. Measured: the first fill with an empty cache (every
// thumbnail rendered and cached), and a fresh list over the filled cache:
// the time until its first screen of thumbnails is painted, and the whole
// fill. Both report the longest stretch the user-interface thread spent
// away from its event loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "../tests/support/testdatafolder.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charalistview.h"
#include "persistence/bitmapcache.h"
#include "psdbenchfile.h"
#include "uigap.h"

namespace {

constexpr int kCostumes = 200;

QApplication& App() {
  static int argc = 1;
  static char name[] = "charalistview_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: the cache and the picture of the costumes made once
  // per process outlive every benchmark.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The data folder, the PSD and its 200 costumes, made once per process.
struct TCostumeBench {
  TTestDataFolder Folder;
  QString Psd;
  TCharaPSDList Costumes;

  TCostumeBench() : Psd(psdbench::BenchFile().Path) {
    TPSDImageAviUtl2 image;
    image.LoadFromFile(Psd);
    for (int i = 0; i < kCostumes; ++i) {
      image.VisibleInit();
      // Top folder i % 10, its first or second part, one layer of ten.
      TPsdFileTree* group = image.Trees()[0]->Trees()[i % psdbench::kTopFolders];
      TPsdFileTree* part = group->Trees()[i / 100];
      part->Trees()[(i / 10) % psdbench::kLayersPerFolder]->SetVisible(true);
      TCharaPSDItem* costume = Costumes.AddNew();
      costume->SetName(QStringLiteral("costume %1").arg(i));
      costume->Dress().SetLayerStr(image.LayerVisibleString());
    }
  }
};

TCostumeBench& Bench() {
  static TCostumeBench* bench = new TCostumeBench;
  return *bench;
}

struct TFillResult {
  double FirstScreenMs = 0;
  double FillMs = 0;
  double WorstGapMs = 0;
  double WorstGapEndMs = 0;
  double WorstBusyMs = 0;
  int Visible = 0;
};

// Shows the costumes in a new list and runs the event loop until every
// thumbnail is there.
TFillResult Fill() {
  TCharaListView view;
  view.resize(400, 800);
  view.show();
  TFillResult result;
  QElapsedTimer clock;
  const benchui::TUiGap gap = benchui::MeasureUiGap(
      [&] {
        clock.start();
        view.ShowList(Bench().Psd, &Bench().Costumes);
        // The first screen: the rows in view painted, from the cache where
        // it has them.
        view.viewport()->repaint();
        result.FirstScreenMs = double(clock.nsecsElapsed()) / 1e6;
      },
      [&] { return view.IsWorkerRunning(); });
  for (int row = 0; row < view.Items()->Count(); ++row)
    if (view.visualRect(view.Items()->index(row)).intersects(view.viewport()->rect())) ++result.Visible;
  result.FillMs = gap.TotalMs;
  result.WorstGapMs = gap.WorstGapMs;
  result.WorstGapEndMs = gap.WorstGapEndMs;
  result.WorstBusyMs = gap.WorstBusyMs;
  view.Cache().SavePendingIndex();
  return result;
}

void Report(benchmark::State& State, const TFillResult& Result) {
  State.counters["costumes"] = kCostumes;
  State.counters["visible_rows"] = Result.Visible;
  State.counters["first_screen_ms"] = Result.FirstScreenMs;
  State.counters["fill_ms"] = Result.FillMs;
  State.counters["worst_ui_gap_ms"] = Result.WorstGapMs;
  State.counters["worst_gap_end_ms"] = Result.WorstGapEndMs;
  State.counters["worst_ui_busy_ms"] = Result.WorstBusyMs;
}

void BM_CostumeListColdCache(benchmark::State& State) {
  App();
  Bench();
  TFillResult result;
  for (auto _ : State) {
    State.PauseTiming();
    {
      TCharaListView clear;
      clear.Cache().ClearCache();
    }
    State.ResumeTiming();
    result = Fill();
  }
  Report(State, result);
}
BENCHMARK(BM_CostumeListColdCache)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CostumeListFromCache(benchmark::State& State) {
  App();
  Bench();
  Fill();  // the cache filled
  TFillResult result;
  for (auto _ : State) result = Fill();
  Report(State, result);
}
BENCHMARK(BM_CostumeListFromCache)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
