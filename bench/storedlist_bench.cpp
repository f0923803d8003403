// Loading and saving the stored list and section file forms at 10,000 and
// 20,000 entries: both should stay linear (twice the entries, at most twice
// the time).
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "persistence/rttipersistent.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/sectionfilemanager.h"

namespace {

// Twelve keys of the kinds the tools store most.
class TBenchItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(double Start READ Start WRITE SetStart)
  Q_PROPERTY(double Length READ Length WRITE SetLength)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
  RTTI_FIELD(QString, Caption, QString())
  RTTI_FIELD(QString, Hint, QString())
  RTTI_FIELD(QString, FileName, QString())
  RTTI_FIELD(int, Layer, 0)
  RTTI_FIELD(int, Left, 0)
  RTTI_FIELD(int, Top, 0)
  RTTI_FIELD(int, Color, 0)
  RTTI_FIELD(double, Scale, 0)
  RTTI_FIELD(double, Start, 0)
  RTTI_FIELD(double, Length, 0)
  RTTI_FIELD(bool, Visible, false)
  RTTI_FIELD(bool, Locked, false)
};

// Appends Count items to whatever List already holds. The numbers follow from the index, so two
// runs write the same values: item 250 gets Layer 50, Left 250, Top -250 and Start 25. Locked is
// not set and keeps its default, false.
void FillList(TRTTIPersistentIniList<TBenchItem>& List, int Count) {
  for (int i = 0; i < Count; ++i) {
    TBenchItem* item = List.AddNew();
    item->SetCaption(QStringLiteral("セリフ %1").arg(i));
    // An equals sign also parts key from value in an ini line, so this text puts one inside a
    // value.
    item->SetHint(QStringLiteral("hint, with = escapes"));
    item->SetFileName(QStringLiteral("/home/user/Documents/Plenvik/Serif/%1.wav").arg(i));
    item->SetLayer(i % 100);
    item->SetLeft(i);
    item->SetTop(-i);
    item->SetColor(0x00FFC0C0);
    item->SetScale(1.25);
    item->SetStart(i * 0.1);
    item->SetLength(2.5);
    item->SetVisible(true);
  }
}

// Filling happens once, before the timed loop, and each iteration writes the same entries to the
// same path. The folder is declared before the list, so it is removed only after the list is
// destroyed.
void ListSave(benchmark::State& State) {
  QTemporaryDir dir;
  TRTTIPersistentIniList<TBenchItem> list;
  FillList(list, int(State.range(0)));
  list.SetFilename(dir.filePath(QStringLiteral("List.ini")));
  for (auto _ : State) list.SaveToFile();
  State.SetItemsProcessed(State.iterations() * State.range(0));
  // Gives the fit requested by Complexity its N; the fit needs this size from each run.
  State.SetComplexityN(State.range(0));
  // The size is read after the loop, when the file has been written, and multiplied by the
  // iterations because each one writes it whole.
  State.SetBytesProcessed(State.iterations() * QFileInfo(list.Filename()).size());
}

// The list that wrote the file also reads it back, so each load starts with entries already in the
// list and its time includes dealing with them.
void ListLoad(benchmark::State& State) {
  QTemporaryDir dir;
  TRTTIPersistentIniList<TBenchItem> list;
  FillList(list, int(State.range(0)));
  list.SetFilename(dir.filePath(QStringLiteral("List.ini")));
  list.SaveToFile();
  for (auto _ : State) {
    list.LoadFromFile();
    benchmark::DoNotOptimize(list.Count());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
  State.SetBytesProcessed(State.iterations() * QFileInfo(list.Filename()).size());
}

// Section names are distinct, Scene0 upwards, so a lookup by number has one target; section 250
// carries Layer=50.
void FillSections(TSectionFileManager& Sections, int Count) {
  for (int i = 0; i < Count; ++i)
    Sections.AddSection(QStringLiteral("Scene%1").arg(i),
                        {QStringLiteral("Caption=場面 %1").arg(i), QStringLiteral("Layer=%1").arg(i % 100),
                         QStringLiteral("Visible=True")});
}

void SectionSave(benchmark::State& State) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Sections.ini"));
  TSectionFileManager sections;
  FillSections(sections, int(State.range(0)));
  for (auto _ : State) sections.SaveToFile(file);
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
  State.SetBytesProcessed(State.iterations() * QFileInfo(file).size());
}

// The lookups are timed together with the load. If each one scanned all the sections, doubling the
// count from 10,000 to 20,000 would make that part four times as long, and the linear fit would
// show it. They ask in lower case for names stored with a capital, scene7 for Scene7.
void SectionLoad(benchmark::State& State) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Sections.ini"));
  TSectionFileManager sections;
  FillSections(sections, int(State.range(0)));
  sections.SaveToFile(file);
  for (auto _ : State) {
    sections.LoadFromFile(file);
    // Every section looked up once, as a reader of numbered sections does.
    for (int i = 0; i < sections.Count(); ++i)
      benchmark::DoNotOptimize(sections.GetSection(QStringLiteral("scene%1").arg(i)));
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
  State.SetBytesProcessed(State.iterations() * QFileInfo(file).size());
}

}  // namespace

// Each size repeats for at least one second. The fit over both sizes is only reported: growth that
// is not linear shows as a larger RMS and does not fail the run.
BENCHMARK(ListSave)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(ListLoad)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(SectionSave)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(SectionLoad)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Complexity(benchmark::oN);

#include "storedlist_bench.moc"
