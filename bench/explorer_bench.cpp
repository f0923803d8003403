// The Explorer's picture view over a folder of 5,000 pictures: the time to
// list it (the first time, when its list file is made, and again), the same
// folder opened from the history with the user-interface thread's longest
// stretch of work while it is listed, scrolled and drawn, the time
// until the visible thumbnails are drawn from the cache, and the memory held
// while the view is scrolled through the folder at the largest zoom; and the
// drag of a sound entry of a 100 MB file, the first time and again; and the
// painting of plain rows with their file kinds' icons.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

#include "benchmain.h"
#include "explorer/explorerfolderlist.h"
#include "explorer/explorerhandover.h"
#include "explorer/explorerhistlist.h"
#include "explorer/explorerthumbnail.h"
#include "explorer/soundlengthcache.h"
#include "explorer/ui/explorerlistviewpicture.h"
#include "explorer/ui/explorerlistviews.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "host/alias/aliasmanager.h"
#include "persistence/appfolder.h"
#include "uigap.h"

namespace {

constexpr int kPictures = 5000;
// About the folder page of a maximised Explorer window.
const QSize kViewSize(800, 600);

// A data folder and a picture folder of their own for the whole program.
struct TBenchFolders {
  QTemporaryDir Home;
  QString Pictures;
  TExplorerFolderList Folders;

  TBenchFolders() {
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    SetAppFolderRoot(QStringLiteral("Plenvik"));
    Pictures = Home.filePath(QStringLiteral("Pictures")) + u'/';
    QDir().mkpath(Pictures);
    // Photos of an everyday size: decoding them is what a cache miss costs.
    for (int i = 0; i < kPictures; ++i) {
      QImage image(640, 480, QImage::Format_RGB32);
      image.fill(QColor::fromHsv((i * 7) % 360, 200, 220));
      image.save(Pictures + QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "jpg", 85);
    }
    Folders.SetFilename(GetAppSubFolder(QStringLiteral("Explorer")) + QStringLiteral("Folders.ini"));
  }
  const TExplorerFolderItem& Item() {
    return *Folders.FindOrAddFolder(Pictures, QDateTime::currentDateTime());
  }
};

TBenchFolders& Folders() {
  static TBenchFolders folders;
  return folders;
}

bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!Done() && clock.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return Done();
}

bool VisibleReady(TExplorerListViewPicture& View) {
  const auto [first, last] = View.VisibleRows();
  if (first < 0 || View.DecodingThumbnails()) return false;
  for (int row = first; row <= last; ++row)
    if (!View.ThumbReady(row) || View.Items()->ImageIndex(row) < 0) return false;
  return true;
}

// CPU time of the calling thread: what the work costs however busy the
// machine is.
double ThreadCpuMs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double ProcStatusMb(const char* Key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(Key)) return line.mid(qstrlen(Key)).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

std::unique_ptr<TExplorerListViewPicture> ShownView(int ZoomIndex) {
  auto view = std::make_unique<TExplorerListViewPicture>();
  view->resize(kViewSize);
  view->show();
  view->ShowList(Folders().Item());
  view->SetZoomIndex(ZoomIndex);
  return view;
}

// From a new view to the folder listed: the first time the list file is
// made, later it is read and, unchanged, not written. The user-interface
// thread's processor time is what it spent of that, the worker's not.
void BM_ListFolder(benchmark::State& State) {
  const bool first = State.range(0) == 1;
  Folders();
  double cpuMs = 0;
  for (auto _ : State) {
    if (first) QFile::remove(GetAppSubFolder(QStringLiteral("Explorer")) + Folders().Item().FileName());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    {
      TExplorerListViewPicture view;
      view.resize(kViewSize);
      view.ShowList(Folders().Item());
      // The list is read on a worker; the rows come through the event loop.
      PumpUntil([&] { return !view.Listing(); }, 60000);
      State.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
      cpuMs = ThreadCpuMs() - cpu;
      if (view.Items()->Count() != kPictures) State.SkipWithError("not every picture listed");
    }
  }
  State.counters["ui_thread_cpu_ms"] = cpuMs;
  State.SetItemsProcessed(State.iterations() * kPictures);
}
BENCHMARK(BM_ListFolder)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The thumbnail of one picture missing from the cache, as the picture
// view's worker draws it: a phone photo (4000 x 3000 JPEG,
// decoded at an eighth of its size) and a screenshot (1920 x 1080 PNG,
// decoded whole), into a 100-pixel thumbnail.
void BM_ThumbnailOfLargePicture(benchmark::State& State) {
  static QTemporaryDir dir;
  const bool photo = State.range(0) == 0;
  const QString path = dir.filePath(photo ? QStringLiteral("photo.jpg") : QStringLiteral("shot.png"));
  if (!QFile::exists(path)) {
    QImage image(photo ? QSize(4000, 3000) : QSize(1920, 1080), QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += 40)
      for (int x = 0; x < image.width(); x += 40)
        painter.fillRect(x, y, 40, 40, QColor::fromHsv((x / 40 * 13 + y / 40 * 7) % 360, 180, 200));
    painter.end();
    image.save(path, photo ? "jpg" : "png", photo ? 90 : -1);
  }
  QImage thumbnail(100, 100, QImage::Format_ARGB32);
  for (auto _ : State) {
    thumbnail.fill(Qt::white);
    benchmark::DoNotOptimize(DrawPictureFitted(path, thumbnail));
  }
}
BENCHMARK(BM_ThumbnailOfLargePicture)
    ->ArgName("screenshot")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// One setting of one picture of the 5,000 changed and saved, as the
// settings grid saves it: the list's values are taken on the
// user-interface thread and its file made and written on a worker. The
// time is until the file is written; the counter the user-interface
// thread's longest stretch of its own work.
void BM_SettingSaved(benchmark::State& State) {
  Folders();
  std::unique_ptr<TExplorerListViewPicture> view = ShownView(0);
  // Only the save is measured: the listing and the first screen's
  // thumbnails are done before.
  PumpUntil([&] { return !view->Listing() && VisibleReady(*view); }, 60000);
  auto* entry = qobject_cast<TExplorerFilePicturelItem*>(view->FileList().FileAt(kPictures / 2));
  double worst = 0;
  int round = 0;
  for (auto _ : State) {
    entry->SetScale(100 + ++round);
    const benchui::TUiGap gap =
        benchui::MeasureUiGap([&] { view->SaveToFile(); }, [&] { return view->Saving(); });
    worst = std::max(worst, gap.WorstBusyMs);
    State.SetIterationTime(gap.TotalMs / 1e3);
  }
  State.counters["ui_busy_ms_worst"] = worst;
  // The part of it that is the values taken.
  const double cpu = ThreadCpuMs();
  benchmark::DoNotOptimize(view->FileList().Snapshot());
  State.counters["snapshot_cpu_ms"] = ThreadCpuMs() - cpu;
}
BENCHMARK(BM_SettingSaved)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The folder opened from the history into the folder page, as a click
// there does, then scrolled to its middle and its end: the time until the
// first screen shows every row, and the user-interface thread's longest
// stretch of its own work (and its longest absence from the event loop)
// while the folder is listed, scrolled and its visible thumbnails come.
// The first time the list file is made; again it is read.
void BM_OpenFolderFromHistory(benchmark::State& State) {
  const bool first = State.range(0) == 1;
  Folders();
  TExplorerHistItem hist;
  hist.SetFolderName(Folders().Pictures);
  hist.SetStyle(int(TExplorerStyle::esPicture));
  double firstScreenMs = 0, worstBusyMs = 0, worstGapMs = 0;
  for (auto _ : State) {
    if (first) QFile::remove(GetAppSubFolder(QStringLiteral("Explorer")) + Folders().Item().FileName());
    TFrameExplorerListView page;
    page.resize(kViewSize);
    page.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    double shownMs = -1;
    const auto listed = [&] {
      auto* view = qobject_cast<TExplorerListViewPicture*>(page.Explorer());
      return view && view->Items()->Count() == kPictures && VisibleReady(*view);
    };
    const benchui::TUiGap open = benchui::MeasureUiGap(
        [&] {
          clock.start();
          page.ShowList(hist);
        },
        [&] {
          if (shownMs < 0 && listed()) shownMs = double(clock.nsecsElapsed()) / 1e6;
          return shownMs < 0 && clock.elapsed() < 60000;
        });
    if (shownMs < 0) {
      State.SkipWithError("the folder was not listed");
      break;
    }
    auto* view = qobject_cast<TExplorerListViewPicture*>(page.Explorer());
    QScrollBar* bar = view->verticalScrollBar();
    double scrollBusyMs = 0, scrollGapMs = 0;
    for (const int stop : {2, 1}) {
      const benchui::TUiGap scroll = benchui::MeasureUiGap([&] { bar->setValue(bar->maximum() / stop); },
                                                           [&] { return !VisibleReady(*view); });
      scrollBusyMs = std::max(scrollBusyMs, scroll.WorstBusyMs);
      scrollGapMs = std::max(scrollGapMs, scroll.WorstGapMs);
    }
    State.SetIterationTime(shownMs / 1e3);
    firstScreenMs = shownMs;
    worstBusyMs = std::max({worstBusyMs, open.WorstBusyMs, scrollBusyMs});
    worstGapMs = std::max({worstGapMs, open.WorstGapMs, scrollGapMs});
  }
  State.counters["first_screen_ms"] = firstScreenMs;
  State.counters["ui_worst_busy_ms"] = worstBusyMs;
  State.counters["ui_worst_gap_ms"] = worstGapMs;
}
BENCHMARK(BM_OpenFolderFromHistory)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The visible thumbnails once the cache holds them: from the folder shown to
// the last visible picture drawn.
void BM_VisibleFromCache(benchmark::State& State) {
  const int zoom = int(State.range(0));
  {
    auto warm = ShownView(zoom);
    PumpUntil([&] { return VisibleReady(*warm); }, 60000);
  }
  int visible = 0;
  for (auto _ : State) {
    QElapsedTimer clock;
    clock.start();
    auto view = ShownView(zoom);
    if (!PumpUntil([&] { return VisibleReady(*view); }, 10000)) State.SkipWithError("thumbnails missing");
    State.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    visible = view->VisibleRows().second - view->VisibleRows().first + 1;
  }
  State.counters["visible"] = visible;
}
BENCHMARK(BM_VisibleFromCache)
    ->ArgName("zoom")
    ->Arg(2)
    ->Arg(5)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Memory at the largest zoom after the view was moved through the whole
// folder, stopping at ten places long enough for the worker to draw ahead.
void BM_ScrollMemory(benchmark::State& State) {
  double peakMb = 0, residentMb = 0;
  int held = 0;
  for (auto _ : State) {
    const double before = ProcStatusMb("VmRSS:");
    auto view = ShownView(5);
    QScrollBar* bar = view->verticalScrollBar();
    for (int stop = 0; stop <= 10; ++stop) {
      bar->setValue(bar->maximum() * stop / 10);
      PumpUntil([&] { return VisibleReady(*view); }, 20000);
      PumpUntil([] { return false; }, 1500);
      held = std::max(held, view->HeldPictureCount());
    }
    residentMb = ProcStatusMb("VmRSS:");
    peakMb = ProcStatusMb("VmHWM:");
    State.counters["rss_growth_mb"] = residentMb - before;
  }
  State.counters["rss_mb"] = residentMb;
  State.counters["peak_rss_mb"] = peakMb;
  State.counters["held_pictures_max"] = held;
}
BENCHMARK(BM_ScrollMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The work of a drag start from a sound entry: the sound's length and the
// alias file. The length is read once per file state.
void BM_SoundDragStart(benchmark::State& State) {
  const bool first = State.range(0) == 1;
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("long.wav"));
  if (!QFile::exists(file)) {
    // 100 MB of 16-bit stereo at 44.1 kHz: about ten minutes.
    const quint32 data = 100u << 20;
    QByteArray header("RIFF");
    auto le = [&](quint32 Value, int Bytes) {
      for (int i = 0; i < Bytes; ++i) header += char((Value >> (8 * i)) & 0xFF);
    };
    le(36 + data, 4);
    header += "WAVEfmt ";
    le(16, 4), le(1, 2), le(2, 2), le(44100, 4), le(44100 * 4, 4), le(4, 2), le(16, 2);
    header += "data";
    le(data, 4);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(header);
    out.write(QByteArray(int(data), '\0'));
  }
  TAliasManager manager;
  TExplorerFileSoundItem sound;
  sound.SetFileName(file);
  sound.SetFadeMode(3);
  for (auto _ : State) {
    if (first) {
      State.PauseTiming();
      SoundLengthCache().Clear();
      State.ResumeTiming();
    }
    benchmark::DoNotOptimize(MakeSoundAlias(manager, sound, 1.0 / 30));
  }
}
BENCHMARK(BM_SoundDragStart)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A plain folder of sub-folders and files of many kinds, each row with the
// desktop theme's icon of its kind: the time to paint one screen of rows
// while the view is scrolled through the folder, the first pass making the
// icons of every kind.
void BM_PaintIconRows(benchmark::State& State) {
  Folders();  // the data folder the list file goes to
  static QTemporaryDir dir;
  static const QString folder = dir.path() + u'/';
  constexpr int kKinds = 40, kPerKind = 50, kFolders = 50;
  static const char* const kExtensions[kKinds] = {
      "txt", "html", "pdf", "zip",  "wav", "mp3", "ogg",  "flac", "png",    "jpg",
      "gif", "svg",  "mp4", "mkv",  "avi", "doc", "docx", "xls",  "xlsx",   "odt",
      "ods", "odp",  "csv", "json", "xml", "ini", "sh",   "py",   "cpp",    "h",
      "psd", "ttf",  "otf", "iso",  "deb", "tar", "gz",   "7z",   "object", "mid"};
  if (QDir(folder).isEmpty()) {
    for (int i = 0; i < kFolders; ++i) QDir().mkpath(folder + QStringLiteral("Folder%1").arg(i));
    for (int k = 0; k < kKinds; ++k)
      for (int i = 0; i < kPerKind; ++i) {
        QFile file(folder + QStringLiteral("file%1.%2").arg(i).arg(QLatin1String(kExtensions[k])));
        file.open(QIODevice::WriteOnly);
      }
  }
  TExplorerFolderItem item;
  item.SetFolderName(folder);
  item.SetFileName(QStringLiteral("20260101000000000.Ini"));
  TExplorerListViewNormal view;
  view.resize(kViewSize);
  view.show();
  view.ShowList(item);
  // The folder is read on a worker; its rows come through the event loop.
  PumpUntil([&] { return !view.Listing(); }, 60000);
  QScrollBar* bar = view.verticalScrollBar();
  const int screens = std::max(1, bar->maximum() / std::max(1, bar->pageStep()) + 1);
  double slowestMs = 0, firstMs = 0;
  int painted = 0;
  for (auto _ : State) {
    bar->setValue(bar->pageStep() * (painted % screens));
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    benchmark::DoNotOptimize(view.viewport()->grab());
    // Thread CPU time: a screen's cost, whatever else runs on the machine.
    const double ms = ThreadCpuMs() - cpu;
    State.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    slowestMs = std::max(slowestMs, ms);
    if (painted == 0) firstMs = ms;
    ++painted;
  }
  if (view.Items()->Count() != kKinds * kPerKind + kFolders) State.SkipWithError("not every entry listed");
  State.counters["first_screen_cpu_ms"] = firstMs;
  State.counters["slowest_screen_cpu_ms"] = slowestMs;
}
BENCHMARK(BM_PaintIconRows)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QApplication>(argc, argv); }
