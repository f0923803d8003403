// The dialogue window with a project of 10,000 lines (one scene of 9,990
// lines, one of 10, three speakers): opening the project as the project page
// opens it, switching away from it to another project, switching from the
// short scene to the long one as a click on its tab does, and painting a
// screen of the line list at its top and its end. The opening and the switch
// away run inside the event loop (its scene file is read on a worker): their
// time is until the project is shown, and the counters give the longest
// stretch the window did not answer and the most work the user-interface
// thread did in one go. The other steps run on the user-interface thread:
// their wall time is the stretch the window does not answer, their thread
// CPU time the work our code did.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <ctime>
#include <memory>

#include "../tests/support/testdatafolder.h"
#include "benchmain.h"
#include "controls/tabcontroledit.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifsceneitem.h"
#include "serif/serifscenemsgitem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifscenetab.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "uigap.h"

namespace {

constexpr int kLongScene = 9990;
constexpr int kShortScene = 10;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A data folder of its own with two projects: the large one first, then an
// empty one to switch away to.
struct TSerifBench {
  TTestDataFolder DataFolder;
  QPointer<TFormSerif> Form;
  int Large = 0, Empty = 1;

  TSerifBench() {
    Form = new TFormSerif;
    Form->OnError = [](const QString& Message) { qWarning("%s", qPrintable(Message)); };
    Form->resize(900, 700);
    Form->show();
    QCoreApplication::processEvents();
    TSerifProjectItem* second = Form->Projects().ProjectAdd();
    second->SetProjectName(QStringLiteral("空"));
    Form->Projects().SaveToFile();
    Form->ProjectPage()->ShowList();
    std::unique_ptr<TSerifProject> project =
        TSerifProject::Open(Form->Projects().GetAbsoluteFolderByIndex(Large) + QStringLiteral("/"));
    const QString speakers[3] = {QStringLiteral("ずんだもん"), QStringLiteral("四国めたん"),
                                 QStringLiteral("春日部つむぎ")};
    for (const QString& name : speakers) project->Charas().AddNew()->SetName(name);
    project->Charas().SaveToFile();
    TSerifSceneList& scenes = project->Scenes();
    while (scenes.Count() < 2) scenes.AddNew();
    scenes.GetScenes(0)->SetName(QStringLiteral("短い場面"));
    scenes.GetScenes(1)->SetName(QStringLiteral("長い場面"));
    auto fill = [&](TSerifSceneItem* Scene, int Count) {
      for (int i = 0; i < Count; ++i) {
        TSerifSceneMsgItem* line = Scene->Msgs().AddNew();
        line->SetChara(speakers[i % 3]);
        line->SetVoice(QStringLiteral("これは%1番目のセリフです。今日はいい天気ですね。").arg(i + 1));
      }
    };
    fill(scenes.GetScenes(0), kShortScene);
    fill(scenes.GetScenes(1), kLongScene);
    scenes.SaveToFile();
  }
  ~TSerifBench() { delete Form.data(); }

  TFrameSerifScene& Page() const { return *Form->ScenePage(); }
  TTabControlEdit& Tabs() const { return *Page().SceneTab()->Tab(); }
  TSerifSceneMsgListBoxEditor& Lines() const { return *Page().SceneMsg()->Lbox(); }
};

// Made on first use, freed before the application object goes (main).
std::unique_ptr<TSerifBench>& BenchHolder() {
  static std::unique_ptr<TSerifBench> bench;
  return bench;
}

TSerifBench& Bench() {
  std::unique_ptr<TSerifBench>& bench = BenchHolder();
  if (!bench) bench = std::make_unique<TSerifBench>();
  return *bench;
}

// Runs Step and records its wall and thread CPU time.
template <typename TStep>
void Measure(benchmark::State& State, TStep Step, double& WorstCpuMs) {
  QElapsedTimer clock;
  clock.start();
  const double cpu = ThreadCpuMs();
  Step();
  WorstCpuMs = std::max(WorstCpuMs, ThreadCpuMs() - cpu);
  State.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
}

// Opens project Index inside the event loop and returns when it is shown,
// with the user-interface thread's longest stretches meanwhile.
benchui::TUiGap OpenInLoop(TSerifBench& Bench, int Index) {
  return benchui::MeasureUiGap([&] { Bench.Form->OpenProject(Index); },
                               [&] { return Bench.Form->IsReading(); });
}

// Lets the scenes of the project left last be written (or found unchanged),
// so that the next step starts from a quiet window.
void SettleSave(const TSerifBench& Bench) {
  while (Bench.Form->IsSaving()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The timed opening: its time until shown, its stretches kept in Worst.
void MeasureOpening(benchmark::State& State, TSerifBench& Bench, int Index, benchui::TUiGap& Worst) {
  const benchui::TUiGap gap = OpenInLoop(Bench, Index);
  Worst.WorstGapMs = std::max(Worst.WorstGapMs, gap.WorstGapMs);
  Worst.WorstBusyMs = std::max(Worst.WorstBusyMs, gap.WorstBusyMs);
  State.SetIterationTime(gap.TotalMs / 1e3);
}

bool Shows(const TSerifBench& Bench, int Index) {
  return Bench.Form->SelectFolder() == Bench.Form->Projects().GetAbsoluteFolderByIndex(Index) + "/";
}

void SetGapCounters(benchmark::State& State, const benchui::TUiGap& Worst) {
  State.counters["ui_gap_ms_worst"] = Worst.WorstGapMs;
  State.counters["ui_busy_ms_worst"] = Worst.WorstBusyMs;
}

// From the empty project to the large one, the long scene shown last time.
void BM_SerifOpenProject(benchmark::State& State) {
  TSerifBench& bench = Bench();
  benchui::TUiGap worst;
  for (auto _ : State) {
    State.PauseTiming();
    OpenInLoop(bench, bench.Empty);
    SettleSave(bench);
    State.ResumeTiming();
    MeasureOpening(State, bench, bench.Large, worst);
    State.PauseTiming();
    if (!Shows(bench, bench.Large) || bench.Lines().count() == 0)
      State.SkipWithError("the large project is not shown");
    State.ResumeTiming();
  }
  SetGapCounters(State, worst);
}
BENCHMARK(BM_SerifOpenProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the large project, nothing in it changed, to the empty one.
void BM_SerifSwitchAway(benchmark::State& State) {
  TSerifBench& bench = Bench();
  benchui::TUiGap worst;
  for (auto _ : State) {
    State.PauseTiming();
    OpenInLoop(bench, bench.Large);
    State.ResumeTiming();
    MeasureOpening(State, bench, bench.Empty, worst);
    State.PauseTiming();
    if (!Shows(bench, bench.Empty)) State.SkipWithError("the empty project is not shown");
    SettleSave(bench);
    State.ResumeTiming();
  }
  SetGapCounters(State, worst);
}
BENCHMARK(BM_SerifSwitchAway)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on the long scene's tab, from the short one.
void BM_SerifSceneSwitch(benchmark::State& State) {
  TSerifBench& bench = Bench();
  OpenInLoop(bench, bench.Large);
  double worst = 0;
  for (auto _ : State) {
    State.PauseTiming();
    bench.Tabs().setCurrentIndex(0);
    QCoreApplication::processEvents();
    State.ResumeTiming();
    Measure(
        State, [&] { bench.Tabs().setCurrentIndex(1); }, worst);
    State.PauseTiming();
    QCoreApplication::processEvents();
    if (bench.Lines().count() != kLongScene) State.SkipWithError("the long scene is not shown");
    State.ResumeTiming();
  }
  State.counters["ui_thread_cpu_ms_worst"] = worst;
}
BENCHMARK(BM_SerifSceneSwitch)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One line of the long scene retyped and saved as the page saves an edit:
// the whole scene file goes to disk, its bytes made on the user-interface
// thread.
void BM_SerifLineEditSaved(benchmark::State& State) {
  TSerifBench& bench = Bench();
  OpenInLoop(bench, bench.Large);
  SettleSave(bench);
  TSerifSceneItem* scene = bench.Form->Project()->Scenes().GetScenes(1);
  double worst = 0;
  int round = 0;
  for (auto _ : State) {
    scene->Msgs().Items(kLongScene / 2)->SetVoice(QStringLiteral("言い直し%1").arg(++round));
    benchui::TUiGap gap = benchui::MeasureUiGap([&] { bench.Page().OnChange(nullptr); },
                                                [&] { return bench.Form->IsSaving(); });
    worst = std::max(worst, gap.WorstBusyMs);
    State.SetIterationTime(gap.TotalMs / 1e3);
  }
  State.counters["ui_busy_ms_worst"] = worst;
}
BENCHMARK(BM_SerifLineEditSaved)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// One screen of the long scene's lines painted, at the top (0) or the end (1).
void BM_SerifLinesPaint(benchmark::State& State) {
  TSerifBench& bench = Bench();
  OpenInLoop(bench, bench.Large);
  bench.Tabs().setCurrentIndex(1);
  QCoreApplication::processEvents();
  QScrollBar* bar = bench.Lines().verticalScrollBar();
  bar->setValue(State.range(0) == 1 ? bar->maximum() : 0);
  QCoreApplication::processEvents();
  double worst = 0;
  for (auto _ : State)
    Measure(
        State, [&] { benchmark::DoNotOptimize(bench.Lines().viewport()->grab()); }, worst);
  State.counters["ui_thread_cpu_ms_worst"] = worst;
}
BENCHMARK(BM_SerifLinesPaint)
    ->ArgName("end")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The window is a widget: it goes while the application object is there.
  return benchui::RunBenchmarksWith<QApplication>(argc, argv, [] { BenchHolder().reset(); });
}
