// Filling a thumbnail list of 1,000 items through its paced worker, with a
// fake owner that paints each thumbnail: the time until every thumbnail is
// drawn, and the longest stretch the user-interface thread spent away from
// its event loop (what the user feels as a stall).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "benchmain.h"
#include "controls/listviewthumbnail.h"
#include "uigap.h"

namespace {

// The owner's painting: a gradient and the item's number, about what a
// cached picture costs to put into the bitmap.
void PaintThumbnail(QObject*, int Index, QImage& Bitmap) {
  QPainter painter(&Bitmap);
  QLinearGradient gradient(0, 0, Bitmap.width(), Bitmap.height());
  gradient.setColorAt(0, QColor::fromHsv((Index * 7) % 360, 160, 230));
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(Bitmap.rect(), gradient);
  painter.drawText(Bitmap.rect(), Qt::AlignCenter, QString::number(Index));
}

void BM_ThumbnailFill(benchmark::State& State) {
  const int count = int(State.range(0));
  const TViewStyle style = State.range(1) == 0 ? TViewStyle::vsReport : TViewStyle::vsIcon;
  double fillMs = 0;
  double worstGapMs = 0;
  double worstBusyMs = 0;
  for (auto _ : State) {
    TListViewThumbnail list;
    list.OnGetDisplayBitmap = &PaintThumbnail;
    list.resize(480, 640);
    list.show();
    list.BeginThumbnailUpdate(-1);
    for (int i = 0; i < count; ++i) list.AddThumbnailItem(QStringLiteral("/pictures/picture%1.png").arg(i));
    list.EndThumbnailUpdate();

    const benchui::TUiGap gap = benchui::MeasureUiGap([&] { list.SetThumbnailSize(style, 96, 96, true); },
                                                      [&] { return list.IsWorkerRunning(); });
    fillMs = gap.TotalMs;
    worstGapMs = gap.WorstGapMs;
    worstBusyMs = gap.WorstBusyMs;
  }
  State.counters["fill_ms"] = fillMs;
  State.counters["worst_ui_gap_ms"] = worstGapMs;
  State.counters["worst_ui_busy_ms"] = worstBusyMs;
  State.counters["ms_per_item"] = fillMs / count;
  State.SetItemsProcessed(int64_t(State.iterations()) * count);
}

}  // namespace

BENCHMARK(BM_ThumbnailFill)
    ->ArgNames({"items", "icons"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
