// The music window around the 100,000-note song (16 tracks, 1,000 tempos,
// 4,000 lyrics), driven the way a user drives it: the project opened as a
// double-click in the project list opens it, the pages switched as their
// tool-bar buttons switch them. Each case reports the wall time until the
// window has done the work (the worker's included) and what the
// user-interface thread did meanwhile (uigap.h): its longest wait between
// two ticks of a 1 ms timer, and its longest stretch of its own work, which
// must stay within a frame (16 ms). The piano-roll page also reports when
// its document was shown ("shown_ms", the worst run), which comes before
// the end when the worker then writes a file made from the song. Targets:
// opening (to a window in use, the song text file written aside timed
// apart) ≤ 500 ms; the first
// piano-roll page ≤ 300 ms; coming back to a page whose data did not change
// ≤ 16 ms.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>

#include "../tests/support/testdatafolder.h"
#include "benchmain.h"
#include "largesong.h"
#include "music/musicpianoroll.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/ui/formmusic.h"
#include "music/ui/framemusicpianoroll.h"
#include "music/ui/framemusicproject.h"
#include "persistence/appfolder.h"
#include "uigap.h"

namespace {

// The data folder and the song file, made once: HOME points into a
// temporary folder so no real user's data folder is touched.
struct TSongFolder {
  TTestDataFolder DataFolder;
  QString Song;
  TSongFolder() {
    Song = QDir(DataFolder.Home()).filePath(QStringLiteral("song.mid"));
    QFile file(Song);
    file.open(QIODevice::WriteOnly);
    file.write(bench::MakeLargeSongMidi());
  }
};
TSongFolder& Folder() {
  static TSongFolder folder;
  return folder;
}

// The window says it is still at work (reading the song or a page's data).
bool Busy(TFormMusic& Window) { return Window.IsBusy(); }

// The window is not yet in use: the song is not there, or a page still
// reads or makes its data. The song text file written aside after the song
// is there does not count; it is timed on its own.
bool Opening(TFormMusic& Window) {
  return !Window.Project() ||
         (Window.IsBusy() && !(Window.IsWritingSongText() && !Window.FramePianoRoll()->IsBusy()));
}

void Settle(TFormMusic& Window) {
  while (Busy(Window)) QApplication::processEvents(QEventLoop::AllEvents, 5);
  QApplication::processEvents();
}

// A music window shown with the song as its only project; its song text
// file and piano-roll file are kept or removed as the case asks.
struct TWindow {
  TFormMusic* Window = new TFormMusic;
  TWindow(bool KeepSongText, bool KeepPianoRoll) {
    Window->OnMessage = [](const QString&) {};
    Window->show();
    QApplication::processEvents();
    if (Window->Projects().Count() == 0) {
      Window->AddProjectFromFile(Folder().Song);
      Window->Projects().SaveToFile();
      Window->FrameProject()->ShowList();
    }
    TMusicProjectItem& project = *Window->Projects().GetProjects(0);
    if (!KeepSongText) QFile::remove(project.GetMusicIniFile());
    const QString folder = Window->Projects().ProjectFolderOf(project);
    if (!KeepPianoRoll && !folder.isEmpty()) QFile::remove(folder + kMusicPianoRollFile);
  }
  ~TWindow() {
    Settle(*Window);
    delete Window;
  }
  // As a double-click on the first project does.
  void Open() const { Window->FrameProject()->OnProjectOpen(Window->FrameProject(), 0); }
};

void Report(benchmark::State& State, const benchui::TUiGap& Gap, double& WorstWork, double& WorstWait) {
  State.SetIterationTime(Gap.TotalMs / 1000);
  WorstWork = std::max(WorstWork, Gap.WorstBusyMs);
  WorstWait = std::max(WorstWait, Gap.WorstGapMs);
}
void Counters(benchmark::State& State, double WorstWork, double WorstWait) {
  State.counters["ui_work_ms"] = WorstWork;
  State.counters["ui_wait_ms"] = WorstWait;
}

// Opening the project until the window is in use: 0 reads the song file
// (its song text file then written aside, its time reported as write_ms,
// the user-interface thread's work meanwhile counted in ui_work_ms), 1
// reads the song text file written before.
void BM_OpenProject(benchmark::State& State) {
  Folder();
  {
    TWindow first(true, true);  // makes the folders and the song text file
    first.Open();
    Settle(*first.Window);
  }
  double work = 0, wait = 0, write = 0;
  for (auto _ : State) {
    TWindow window(State.range(0) != 0, true);
    const benchui::TUiGap gap =
        benchui::MeasureUiGap([&] { window.Open(); }, [&] { return Opening(*window.Window); });
    if (!window.Window->Project() || window.Window->SongData().Notes().Count() != bench::kLargeSongNotes)
      State.SkipWithError("the project did not open with its song");
    Report(State, gap, work, wait);
    const benchui::TUiGap aside =
        benchui::MeasureUiGap([] {}, [&] { return window.Window->IsWritingSongText(); });
    work = std::max(work, aside.WorstBusyMs);
    wait = std::max(wait, aside.WorstGapMs);
    write = std::max(write, aside.TotalMs);
  }
  Counters(State, work, wait);
  State.counters["write_ms"] = write;
}
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

QAction* PageButton(TFormMusic& Window, int Page) {
  QAction* buttons[] = {Window.TbLipSync(), Window.TbAliasSync(), Window.TbLyricTelop(),
                        Window.TbPianoRoll()};
  return buttons[Page];
}
const char* const kPageNames[] = {"lipsync", "sync", "lyric", "piano"};

// A page shown by its button: the first time in a window (the piano-roll
// file made from the song when 0, read when 1), and again after the
// lip-sync page was shown in between, nothing having changed (2).
void BM_Page(benchmark::State& State) {
  Folder();
  const int page = int(State.range(0));
  const int when = int(State.range(1));
  State.SetLabel(std::string(kPageNames[page]) + (when == 2   ? " again"
                                                  : when == 1 ? " first, stored"
                                                              : " first"));
  double work = 0, wait = 0, shown = 0;
  for (auto _ : State) {
    TWindow window(true, when != 0);
    window.Open();
    Settle(*window.Window);
    if (when == 2) {
      PageButton(*window.Window, page)->trigger();
      Settle(*window.Window);
      window.Window->TbLipSync()->trigger();
      Settle(*window.Window);
    } else if (page == 0) {
      window.Window->TbAliasSync()->trigger();  // away from the page the opening showed
      Settle(*window.Window);
    }
    // The piano-roll page shows its document before the worker has written
    // a file made from the song: when the notes are in, polled with Busy.
    QElapsedTimer clock;
    double notesIn = -1;
    const auto busy = [&] {
      const TFrameMusicPianoRoll* frame = window.Window->FramePianoRoll();
      if (page == 3 && notesIn < 0 && frame && frame->PianoRoll().Notes().Count() > 0)
        notesIn = double(clock.nsecsElapsed()) / 1e6;
      return Busy(*window.Window);
    };
    clock.start();
    const benchui::TUiGap gap =
        benchui::MeasureUiGap([&] { PageButton(*window.Window, page)->trigger(); }, busy);
    Report(State, gap, work, wait);
    shown = std::max(shown, notesIn);
  }
  Counters(State, work, wait);
  if (page == 3 && when != 2) State.counters["shown_ms"] = shown;
}
BENCHMARK(BM_Page)
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
