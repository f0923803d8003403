// Reading large stored files: the Explorer history of 10,000 and 100,000
// entries (linear: ten times the entries, at most ten times the time), and
// costume, lyric caption and piano-roll files near and past the limit of
// stored items, each read once per iteration. Run one case alone under
// /usr/bin/time -v for the memory it takes; a file past the limit must be
// refused at once, in a few megabytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "chara/charapsditem.h"
#include "explorer/explorerhistlist.h"
#include "music/musiclyrictelop.h"
#include "music/musicpianoroll.h"
#include "persistence/exception.h"

namespace {

// Writes Count records made by Record after Head, once per name and count.
QString MakeFile(const QString& Name, qint64 Count, const QByteArray& Head,
                 const std::function<QByteArray(qint64)>& Record) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("%1-%2.Ini").arg(Name).arg(Count));
  if (QFileInfo::exists(path)) return path;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return path;
  QByteArray bytes = "\xEF\xBB\xBF" + Head;
  for (qint64 i = 0; i < Count; ++i) {
    bytes += Record(i);
    if (bytes.size() > (1 << 20)) {
      file.write(bytes);
      bytes.clear();
    }
  }
  file.write(bytes);
  return path;
}

void Report(benchmark::State& State, const QString& Path, bool Refused) {
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * QFileInfo(Path).size());
  State.counters["refused"] = Refused;
}

void ExplorerHistLoad(benchmark::State& State) {
  // Eight folders named again and again, as a file grown by an old version
  // or by hand may hold: all but the first of each are dropped.
  const QString path = MakeFile(QStringLiteral("ExplorerHist"), State.range(0), {}, [](qint64 I) {
    return QStringLiteral("[%1]\r\nFolderName=/media/folder%2\r\nName=folder%2\r\nStyle=1\r\n")
        .arg(I)
        .arg(I % 8)
        .toUtf8();
  });
  TExplorerHistList hist;
  hist.SetFilename(path);
  for (auto _ : State) {
    hist.LoadFromFile();
    benchmark::DoNotOptimize(hist.Count());
  }
  Report(State, path, false);
}

void CostumeFileLoad(benchmark::State& State) {
  const QString path = MakeFile(QStringLiteral("Costume"), State.range(0), {}, [](qint64 I) {
    return "[" + QByteArray::number(I) + "]\r\n{Root}\r\nName=c\r\n";
  });
  bool refused = false;
  for (auto _ : State) {
    TCharaPSDList costumes;
    costumes.SetFileName(path);
    try {
      costumes.LoadFromFile();
    } catch (const EFileError&) {
      refused = true;
    }
    benchmark::DoNotOptimize(costumes.Count());
  }
  Report(State, path, refused);
}

void LyricTelopFileLoad(benchmark::State& State) {
  const QString path = MakeFile(QStringLiteral("LyricTelopData"), State.range(0), "[Base]\r\n", [](qint64 I) {
    return "[" + QByteArray::number(I) + "]\r\n{Base}\r\nLyric=" + QStringLiteral("歌").toUtf8() + "\r\n";
  });
  TMusicLyricTelop doc;
  doc.SetFilename(path);
  for (auto _ : State) {
    doc.LoadFromFile();
    benchmark::DoNotOptimize(doc.Lines().Count());
  }
  Report(State, path, doc.Lines().Count() == 0);
}

void PianoRollFileLoad(benchmark::State& State) {
  const QString path = MakeFile(QStringLiteral("PianoRoll"), State.range(0), "[Note]\r\n", [](qint64 I) {
    return "{" + QByteArray::number(I) + "}\r\nStartSec=" + QByteArray::number(I * 0.25) +
           "\r\nEndSec=" + QByteArray::number(I * 0.25 + 0.2) + "\r\nKey=" + QByteArray::number(40 + I % 40) +
           "\r\n";
  });
  TMusicPianoRoll roll;
  roll.SetFilename(path);
  for (auto _ : State) {
    roll.LoadFromFile();
    benchmark::DoNotOptimize(roll.Notes().Count());
  }
  Report(State, path, roll.Notes().Count() == 0);
}

}  // namespace

BENCHMARK(ExplorerHistLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CostumeFileLoad)->Arg(5000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LyricTelopFileLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PianoRollFileLoad)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
