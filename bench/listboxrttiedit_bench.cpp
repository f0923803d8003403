// The stored item list editor over lists of 100 and 1,000 entries: showing
// the list (rows built per second) and copying an entry, which writes the
// whole list file (entries written per second); the first is what opening a
// page costs, the second what the user waits for after Ctrl+C.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "benchmain.h"
#include "controls/listboxrttiedit.h"

namespace {

void FillList(TListBoxRTTIList<TListBoxRTTIItem>& List, int Count) {
  for (int i = 0; i < Count; ++i) {
    TListBoxRTTIItem* item = List.AddNew();
    item->SetCaption(QStringLiteral("表情 %1").arg(i));
    item->SetHint(QStringLiteral("目パチ, 口パク & 眉"));
  }
}

void BM_ShowList(benchmark::State& State) {
  TListBoxRTTIList<TListBoxRTTIItem> list;
  FillList(list, int(State.range(0)));
  TListBoxRTTIEdit<TListBoxRTTIItem> edit;
  for (auto _ : State) {
    edit.ShowList(&list);
    benchmark::DoNotOptimize(edit.count());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ShowList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CopyAndSave(benchmark::State& State) {
  QTemporaryDir dir;
  TListBoxRTTIList<TListBoxRTTIItem> list;
  list.SetFilename(dir.filePath(QStringLiteral("List.ini")));
  FillList(list, int(State.range(0)));
  TListBoxRTTIEdit<TListBoxRTTIItem> edit;
  edit.ShowList(&list);
  for (auto _ : State) {
    edit.setCurrentRow(0);
    edit.ItemCopy();
    State.PauseTiming();
    edit.setCurrentRow(1);
    list.Delete(1);
    delete edit.takeItem(1);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_CopyAndSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
