// A folder of 100 character PSDs (3000 x 4500, 300 layers each; five of
// them not PSDs at all) dropped on the character list: the drop as the
// window makes it, its headers read on a worker, against the same files read
// on the user-interface thread in one go. Measured: the time until the list
// holds them, the user-interface thread's longest gap between two ticks of a
// 1 ms timer and its longest stretch of work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../tests/chara/psd/psdtestwriter.h"
#include "benchmain.h"
#include "chara/charaitem.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/framelistviewchara.h"
#include "persistence/appfolder.h"
#include "uigap.h"

namespace {

constexpr int kFiles = 100;
constexpr int kLayers = 300;

// The data folder and the dropped folder, written once.
struct TDropFolder {
  QTemporaryDir Home;
  QString Folder;
  int Readable = 0;

  TDropFolder() {
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    SetAppFolderRoot(QStringLiteral("Plenvik"));
    Folder = Home.filePath(QStringLiteral("characters"));
    QDir().mkpath(Folder);
    psdtest::Document d;
    d.Width = 3000;
    d.Height = 4500;
    for (int k = 0; k < kLayers; ++k) {
      psdtest::Layer l;
      l.Left = (k * 37) % 2000;
      l.Top = (k * 53) % 3000;
      l.Right = l.Left + 8;
      l.Bottom = l.Top + 8;
      l.Name = "layer " + QByteArray::number(k);
      l.UnicodeName = QStringLiteral("レイヤー %1").arg(k);
      for (int c = -1; c < 3; ++c) l.Channels.push_back({c, QByteArray(64, char(k)), psdtest::kPackBits, {}});
      d.Layers.push_back(l);
    }
    const QByteArray psd = psdtest::Write(d);
    for (int i = 0; i < kFiles; ++i) {
      QFile out(Folder + QStringLiteral("/chara%1.psd").arg(i, 3, 10, QLatin1Char('0')));
      out.open(QIODevice::WriteOnly);
      if (i % 20 == 7) {
        out.write("not a picture");
        continue;
      }
      out.write(psd);
      ++Readable;
    }
  }
};

TDropFolder& Dropped() {
  static TDropFolder folder;
  return folder;
}

// Argument 1: the drop as the window makes it; 0: every header read on the
// user-interface thread, as a drop did before.
void BM_DropFolderOfPsds(benchmark::State& State) {
  TDropFolder& dropped = Dropped();
  const bool worker = State.range(0) == 1;
  benchui::TUiGap gap;
  for (auto _ : State) {
    TCharaList charas;
    charas.SetFilename(GetAppSubFolder(QStringLiteral("PSD")) + QStringLiteral("PSDList.Ini"));
    TFrameListViewChara frame;
    frame.OnError = [](const QString&) {};
    frame.ShowList(&charas);
    frame.resize(129, 600);
    frame.show();
    QCoreApplication::processEvents();
    bool done = false;
    gap = benchui::MeasureUiGap(
        [&] {
          if (worker) {
            frame.DropANMFiles({dropped.Folder}, [&done](bool) { done = true; });
          } else {
            QStringList refused;
            frame.ListView()->DropANMFiles({dropped.Folder}, &refused);
            done = true;
          }
        },
        [&] { return !done; });
    State.SetIterationTime(gap.TotalMs / 1e3);
    if (charas.Count() != dropped.Readable) State.SkipWithError("not every readable file was added");
  }
  State.counters["ui_gap_ms"] = gap.WorstGapMs;
  State.counters["ui_busy_ms"] = gap.WorstBusyMs;
}
BENCHMARK(BM_DropFolderOfPsds)
    ->ArgName("worker")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
