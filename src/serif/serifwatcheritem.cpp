#include "serif/serifwatcheritem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <exception>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/folderidentity.h"
#include "persistence/foldersnapshot.h"

namespace {

constexpr int kDefaultWatchDelayMs = 500;

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice watcher: ") + Text); }

// True when Inner is Outer or lies somewhere below it (both canonical).
bool IsSameOrInside(const QString& Inner, const QString& Outer) {
  return Inner == Outer || Inner.startsWith(FolderWithDelimiter(Outer));
}

// The files a voice program writes for a line; everything else in the
// folder is no business of the import.
bool IsVoicePath(QStringView Path) {
  return Path.endsWith(u".txt", Qt::CaseInsensitive) || Path.endsWith(u".wav", Qt::CaseInsensitive);
}

TSerifFileListing VoiceFilesOf(const TSerifFileListing& Listing) {
  TSerifFileListing voice;
  for (auto it = Listing.cbegin(); it != Listing.cend(); ++it)
    if (IsVoicePath(it.key())) voice.insert(it.key(), it.value());
  return voice;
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
  // The import deletes what it takes: through a link it would take the
  // files of whatever folder the link points to, now or later.
  if (!FolderIdentityOf(Folder))
    return QStringLiteral("監視フォルダがリンクです（リンク先のフォルダを指定してください）");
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
  FHalfTimer = factory.MakeTimer();
  FRoomTimer = factory.MakeTimer();
  FNow = factory.Now;
  FHalfTimer->OnTimer = [this] { CheckHalfPairs(); };
  FRoomTimer->OnTimer = [this] {
    if (!FRunning) return;
    Resume(std::exchange(FRoomWait, QStringList()));
  };
  FWatch->OnFileChange = [this](const QStringList& Added, const QStringList&, const QStringList& Modified) {
    FileChange(Added, Modified);
  };
  FWatch->OnRestart = [this] { FolderRestart(); };
  FTimer->OnTimer = [this] { Pass(); };

  FErrLine = -2;
  FIntervalMs = WatchDelayMs(DelaySec());
  FWatchedFolder = QDir::cleanPath(Folder());
  FOverdue.clear();
  TakePresent();
  FRunning = true;
  FWatch->Start(FWatchedFolder);
  return true;
}

void TSerifWatcherItem::TakePresent() {
  FFileBefores = ListVoiceFolder(FWatchedFolder);
  FReportListing = VoiceFilesOf(FFileBefores);
  FFileAfters.clear();
  FChangeOrder.clear();
  FPending.clear();
  FHalf.clear();
  FUnreadable.clear();
  FRoomWait.clear();
  if (FRoomTimer) FRoomTimer->Stop();
  // Files already there are not imported (the folder may hold the output of
  // earlier sessions); the owner tells the user that such pairs wait.
  FPairsAtStart.clear();
  for (auto it = FFileBefores.cbegin(); it != FFileBefores.cend(); ++it) {
    const QString& path = it.key();
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) continue;
    const QString base = path.chopped(4);
    if (FFileBefores.contains(base + QStringLiteral(".wav")) ||
        FFileBefores.contains(base + QStringLiteral(".WAV")))
      FPairsAtStart.append(QFileInfo(base).fileName());
  }
  FPairsAtStart.sort();
}

void TSerifWatcherItem::FolderRestart() {
  if (!FRunning) return;
  // Whatever the burst held belongs to the folder that left the name (it
  // took its files along); the folder there now is taken as at Start.
  FTimer->Stop();
  TakePresent();
  Log(QStringLiteral("\"%1\" holds another folder now (or the folder is back); its %2 pairs count as present")
          .arg(FWatchedFolder)
          .arg(FPairsAtStart.size()));
  CheckHalfPairs();
  if (OnFolderRestart) OnFolderRestart(this);
}

qint64 TSerifWatcherItem::Now() const { return FNow ? FNow() : QDateTime::currentMSecsSinceEpoch(); }

void TSerifWatcherItem::KeepHalfPairs(const QStringList& Paths) {
  FHalfBatch += Paths;
  FHalfReported = true;
}

void TSerifWatcherItem::CheckHalfPairs() {
  if (!FRunning) return;
  const qint64 now = Now();
  QStringList overdue;
  qint64 next = -1;
  for (auto it = FHalf.cbegin(); it != FHalf.cend(); ++it) {
    const qint64 due = it.value() + kHalfPairReportMs;
    if (due <= now)
      overdue.append(QFileInfo(it.key()).fileName());
    else if (next < 0 || due < next)
      next = due;
  }
  overdue.sort();
  if (next >= 0)
    FHalfTimer->Start(int(next - now));
  else
    FHalfTimer->Stop();
  if (overdue == FOverdue) return;
  FOverdue = overdue;
  if (!overdue.isEmpty())
    Log(QStringLiteral("still without their partner in \"%1\": %2").arg(FWatchedFolder, overdue.join(u' ')));
  if (OnHalfPairs) OnHalfPairs(this, overdue);
}

void TSerifWatcherItem::Stop() {
  if (FWatch) FWatch->Stop();
  if (FTimer) FTimer->Stop();
  if (FHalfTimer) FHalfTimer->Stop();
  if (FRoomTimer) FRoomTimer->Stop();
  FRoomWait.clear();
  FRunning = false;
  FErrLine = -2;
  FChangeOrder.clear();
  FPending.clear();
  FHalf.clear();
}

void TSerifWatcherItem::KeepPending(const QStringList& Paths) { FPending += Paths; }

void TSerifWatcherItem::RetryLater(const QStringList& Paths) {
  for (const QString& path : Paths)
    if (!FRoomWait.contains(path)) FRoomWait.append(path);
  if (!FRoomWait.isEmpty() && !FRoomTimer->IsActive()) FRoomTimer->Start(kRoomRetryMs);
}

void TSerifWatcherItem::Resume(const QStringList& Paths) {
  if (!FRunning) return;
  const QString folder = FolderWithDelimiter(FWatchedFolder);
  bool any = false;
  for (const QString& path : Paths) {
    if (!path.startsWith(folder) || path.indexOf(u'/', folder.size()) >= 0 || !FFileBefores.contains(path))
      continue;
    Record(path);
    FPairsAtStart.removeAll(QFileInfo(path.chopped(4)).fileName());
    any = true;
  }
  // The watch's first report brings the pass; this one does not wait for it.
  if (any) FTimer->Start(FIntervalMs);
}

void TSerifWatcherItem::Record(const QString& Path) {
  FChangeOrder.removeAll(Path);
  FChangeOrder.append(Path);
}

void TSerifWatcherItem::FileChange(const QStringList& Added, const QStringList& Modified) {
  if (!FRunning) return;
  // Only voice files move the burst on: a log that another program appends
  // to beside them would otherwise push the import back for as long as it
  // is written. Any report still starts an idle count, so that the first
  // (empty) report of the watch brings its one pass.
  bool voiceArrived = false;
  for (const QStringList* paths : {&Added, &Modified})
    for (const QString& path : *paths)
      if (IsVoicePath(path)) {
        Record(path);
        voiceArrived = true;
      }
  TSerifFileListing listing = VoiceFilesOf(ListVoiceFolder(FWatchedFolder));
  // A voice file written again within a second comes without a path in the
  // report: its listing tells that it still moves.
  const bool voiceMoved = voiceArrived || listing != FReportListing;
  FReportListing = std::move(listing);
  if (voiceMoved || !FTimer->IsActive()) FTimer->Start(FIntervalMs);
  if (voiceArrived) RaiseWaitFiles();
}

void TSerifWatcherItem::RaiseWaitFiles() {
  if (!OnWaitFiles) return;
  // Reached from the watch's event or the timer's: nothing may leave it.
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
  if (!FWatch->StillWatched()) {
    // The folder was moved away or replaced since the last report: the
    // paths of the burst now name the files of another folder, or none.
    // The watch reports the folder that takes the name as it finds it.
    Log(QStringLiteral("\"%1\" is not the folder that was watched; the burst is dropped")
            .arg(FWatchedFolder));
    FChangeOrder.clear();
    FPending.clear();
    return;
  }
  FFileAfters = ListVoiceFolder(FWatchedFolder);
  QStringList batch;
  for (const QString& path : std::as_const(FChangeOrder))
    if (FFileAfters.contains(path)) batch.append(path);
  // Halves that wait for their partner come along, ahead of the new files,
  // whenever anything new arrived: the partner may be among it.
  for (auto it = FHalf.begin(); it != FHalf.end();)
    if (FFileAfters.contains(it.key()))
      ++it;
    else
      it = FHalf.erase(it);
  if (!batch.isEmpty()) {
    QStringList halves;
    for (auto it = FHalf.cbegin(); it != FHalf.cend(); ++it)
      if (!batch.contains(it.key())) halves.append(it.key());
    halves.sort();
    batch = halves + batch;
  }
  // A file its writer still holds open is still being written, however
  // whole it looks and however long it has not changed (a voice program may
  // append a second at a time, its sizes true after each): its pair, both
  // halves, waits for the close, and the other pairs go on.
  QStringList held;
  QSet<QString> open;
  for (const QString& path : std::as_const(batch))
    if (FWatch->IsBeingWritten(path)) open.insert(VoicePairPath(path));
  if (!open.isEmpty())
    batch.removeIf([&](const QString& Path) {
      if (!open.contains(VoicePairPath(Path))) return false;
      held.append(Path);
      return true;
    });
  // A half whose partner is being written is not alone: the minute after
  // which a lone half is named starts again.
  for (const QString& path : std::as_const(held))
    if (FHalf.contains(path)) FHalf[path] = Now();
  // Where the watch cannot tell (a folder whose system reports no writes
  // and closes), a changed size or time since the last report is what
  // tells that a file is still being written.
  bool settled = true;
  for (const QString& path : std::as_const(batch))
    if (FChangeOrder.contains(path))
      settled = settled && FFileAfters.value(path) == FReportListing.value(path);
  if (!settled || (batch.isEmpty() && !held.isEmpty())) {
    // The whole batch waits, so that no pair is torn apart, and is looked
    // at again after the delay.
    FReportListing = VoiceFilesOf(FFileAfters);
    FTimer->Start(FIntervalMs);
    return;
  }
  // Files whose names cannot be read as text are never listed nor reported
  // by the watch: they come along whenever anything else does, and when
  // they change, for the handler to name them.
  const QStringList unreadable = UnreadableVoiceFiles(FWatchedFolder);
  if (!unreadable.isEmpty() && (!batch.isEmpty() || unreadable != FUnreadable))
    for (const QString& path : unreadable)
      if (!batch.contains(path)) batch.append(path);
  FUnreadable = unreadable;
  int errLine = int(FChangeOrder.size());
  FPending.clear();
  FHalfBatch.clear();
  FHalfReported = false;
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
  if (FHalfReported) {
    // The batch's halves are now exactly the ones the handler named; each
    // keeps the time it was first left alone.
    const qint64 now = Now();
    for (const QString& path : std::as_const(batch))
      if (!FHalfBatch.contains(path)) FHalf.remove(path);
    for (const QString& path : std::as_const(FHalfBatch))
      if (!FHalf.contains(path)) FHalf.insert(path, now);
  }
  CheckHalfPairs();
  // An empty batch ends the chain whatever the handler said: otherwise a
  // handler that leaves the count alone would keep the passes going forever.
  if (batch.isEmpty()) errLine = -1;
  if (errLine != -1 && errLine > FErrLine) {
    FErrLine = errLine;
    FTimer->Start(FIntervalMs);
  }
  FErrLine = -2;
  FChangeOrder.clear();
  for (const QString& path : std::as_const(held)) Record(path);
  for (const QString& path : std::as_const(FPending)) Record(path);
  FPending.clear();
  FFileBefores = FFileAfters;
  if (!held.isEmpty()) {
    // The pass said nothing of them: the import is still on its way.
    if (!FTimer->IsActive()) FTimer->Start(FIntervalMs);
    RaiseWaitFiles();
  }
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
    watcher->OnHalfPairs = [this](TSerifWatcherItem* Sender, const QStringList& Names) {
      if (OnHalfPairs) OnHalfPairs(Sender, Names);
    };
    watcher->OnFolderRestart = [this](TSerifWatcherItem* Sender) {
      if (OnFolderRestart) OnFolderRestart(Sender);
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
