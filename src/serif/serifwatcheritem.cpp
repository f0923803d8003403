#include "serif/serifwatcheritem.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/foldersnapshot.h"

namespace {

constexpr int kDefaultWatchDelayMs = 500;

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice watcher: ") + Text); }

// True when Inner is Outer or lies somewhere below it (both canonical).
bool IsSameOrInside(const QString& Inner, const QString& Outer) {
  return Inner == Outer || Inner.startsWith(FolderWithDelimiter(Outer));
}

}  // namespace

int WatchDelayMs(double DelaySec) {
  if (!std::isfinite(DelaySec) || DelaySec <= 0) return kDefaultWatchDelayMs;
  const double ms = std::round(std::min(DelaySec, kMaxWatchDelaySec) * 1000.0);
  return ms < 1 ? kDefaultWatchDelayMs : int(ms);
}

QString WatchFolderProblem(const QString& Folder, const QString& ProjectFolder) {
  if (Folder.trimmed().isEmpty()) return QStringLiteral("監視フォルダが設定されていません");
  const QFileInfo folder(Folder);
  if (!folder.isAbsolute() || !folder.isDir()) return QStringLiteral("監視フォルダが見つかりません");
  if (!ProjectFolder.isEmpty()) {
    const QString project = QFileInfo(ProjectFolder).canonicalFilePath();
    if (!project.isEmpty() && IsSameOrInside(folder.canonicalFilePath(), project))
      return QStringLiteral("監視フォルダが台本のフォルダの中にあります");
  }
  return QString();
}

TSerifWatcherItem::~TSerifWatcherItem() { Stop(); }

bool TSerifWatcherItem::Start(const QString& ProjectFolder, const TSerifWatchFactory* Factory) {
  Stop();
  const QString problem = WatchFolderProblem(Folder(), ProjectFolder);
  if (!problem.isEmpty()) {
    Log(QStringLiteral("\"%1\" (%2) is not watched: %3").arg(Folder(), Name(), problem));
    return false;
  }
  const TSerifWatchFactory system = Factory ? TSerifWatchFactory() : SystemWatchFactory();
  const TSerifWatchFactory& factory = Factory ? *Factory : system;
  FWatch = factory.MakeWatch();
  FTimer = factory.MakeTimer();
  FWatch->OnFileChange = [this](const QStringList& Added, const QStringList&, const QStringList& Modified) {
    FileChange(Added, Modified);
  };
  FTimer->OnTimer = [this] { Pass(); };

  FErrLine = -2;
  FIntervalMs = WatchDelayMs(DelaySec());
  FWatchedFolder = QDir::cleanPath(Folder());
  FFileBefores = ListVoiceFolder(FWatchedFolder);
  FReportListing = FFileBefores;
  FFileAfters.clear();
  FChangeOrder.clear();
  FPending.clear();
  FRunning = true;
  FWatch->Start(FWatchedFolder);
  return true;
}

void TSerifWatcherItem::Stop() {
  if (FWatch) FWatch->Stop();
  if (FTimer) FTimer->Stop();
  FRunning = false;
  FErrLine = -2;
  FChangeOrder.clear();
  FPending.clear();
}

void TSerifWatcherItem::KeepPending(const QStringList& Paths) { FPending += Paths; }

void TSerifWatcherItem::Record(const QString& Path) {
  FChangeOrder.removeAll(Path);
  FChangeOrder.append(Path);
}

void TSerifWatcherItem::FileChange(const QStringList& Added, const QStringList& Modified) {
  if (!FRunning) return;
  // Every report restarts the count, deletions and empty rescans included:
  // the burst has not settled while the folder still moves.
  FTimer->Start(FIntervalMs);
  FReportListing = ListVoiceFolder(FWatchedFolder);
  for (const QString& path : Added) Record(path);
  for (const QString& path : Modified) Record(path);
  if ((Added.isEmpty() && Modified.isEmpty()) || !OnWaitFiles) return;
  // Reached from the watch's event: nothing may leave it.
  try {
    OnWaitFiles(this);
  } catch (const Exception& e) {
    Log(e.Message());
  } catch (const std::exception& e) {
    Log(QString::fromLocal8Bit(e.what()));
  }
}

void TSerifWatcherItem::Pass() {
  FTimer->Stop();
  if (!FRunning) return;
  FFileAfters = ListVoiceFolder(FWatchedFolder);
  QStringList batch;
  bool settled = true;
  for (const QString& path : std::as_const(FChangeOrder))
    if (FFileAfters.contains(path)) {
      batch.append(path);
      settled = settled && FFileAfters.value(path) == FReportListing.value(path);
    }
  if (!settled) {
    // Still being written: the whole batch waits, so that no pair is torn
    // apart, and is looked at again after the delay.
    FReportListing = FFileAfters;
    FTimer->Start(FIntervalMs);
    return;
  }
  int errLine = int(FChangeOrder.size());
  FPending.clear();
  // A failed import ends the chain: the same failure would repeat.
  if (OnDetectedFiles) {
    try {
      OnDetectedFiles(this, batch, errLine);
    } catch (const Exception& e) {
      Log(QStringLiteral("the import of \"%1\" failed: %2").arg(FWatchedFolder, e.Message()));
      errLine = -1;
    } catch (const std::exception& e) {
      Log(QStringLiteral("the import of \"%1\" failed: %2")
              .arg(FWatchedFolder, QString::fromLocal8Bit(e.what())));
      errLine = -1;
    }
  }
  if (!FRunning) return;  // stopped by the handler
  // An empty batch ends the chain whatever the handler said: otherwise a
  // handler that leaves the count alone would keep the passes going forever.
  if (batch.isEmpty()) errLine = -1;
  if (errLine != -1 && errLine > FErrLine) {
    FErrLine = errLine;
    FTimer->Start(FIntervalMs);
  }
  FErrLine = -2;
  FChangeOrder.clear();
  for (const QString& path : std::as_const(FPending)) Record(path);
  FPending.clear();
  FFileBefores = FFileAfters;
}

TSerifWatcherList::~TSerifWatcherList() { Stop(); }

QString TSerifWatcherList::ProjectFolder() const {
  if (Filename().isEmpty()) return QString();
  return FolderWithDelimiter(QFileInfo(Filename()).absolutePath());
}

void TSerifWatcherList::Start() {
  Stop();
  FIsStartd = true;
  const QString project = ProjectFolder();
  QStringList started;
  for (TSerifWatcherItem* watcher : *this) {
    watcher->OnDetectedFiles = [this](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
      if (OnDetectedFiles) OnDetectedFiles(Sender, Files, ErrLine);
    };
    watcher->OnWaitFiles = [this](TSerifWatcherItem* Sender) {
      if (OnWaitFiles) OnWaitFiles(Sender);
    };
    const QString folder = QFileInfo(watcher->Folder()).canonicalFilePath();
    if (!folder.isEmpty() && started.contains(folder)) {
      Log(QStringLiteral("\"%1\" is watched by an earlier watcher already").arg(watcher->Folder()));
      continue;
    }
    if (watcher->Start(project, &FFactory)) started.append(folder);
  }
}

void TSerifWatcherList::Stop() {
  FIsStartd = false;
  for (TSerifWatcherItem* watcher : *this) watcher->Stop();
}

int TSerifWatcherList::RunningCount() const {
  int running = 0;
  for (const TSerifWatcherItem* watcher : *this) running += watcher->IsRunning() ? 1 : 0;
  return running;
}

bool TSerifWatcherList::LoadFromFile() {
  const bool wasStarted = FIsStartd;
  Stop();
  const bool loaded = TRTTIPersistentIniList<TSerifWatcherItem>::LoadFromFile();
  if (wasStarted) Start();
  return loaded;
}
