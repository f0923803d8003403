#include "persistence/folderwatchthread.h"

#include <QDateTime>

#include "persistence/changenotification.h"

namespace {
// How long one wait for the notification lasts, and how long writers get to
// finish after a change before the folder is read.
constexpr int kWaitSliceMs = 500;
constexpr int kSettleMs = 500;
// How often a lost folder is looked for: files that arrive in the folder
// that takes the name count as present from the moment it is seen.
constexpr int kAwaitMs = 100;
}  // namespace

TFolderWatchThread::TFolderWatchThread(const TSettings& Settings, quint64 Serial, TDeliver Deliver)
    : FSettings(Settings),
      FSerial(Serial),
      FDeliver(std::move(Deliver)),
      FNotification(CreateChangeNotification()) {}

TFolderWatchThread::~TFolderWatchThread() {
  Terminate();
  wait();
}

void TFolderWatchThread::Terminate() {
  FTerminated.store(true, std::memory_order_release);
  FNotification->Interrupt();
}

std::optional<TFolderIdentity> TFolderWatchThread::CurrentFolder() const {
  return FolderIdentityOf(FSettings.FolderPath, FSettings.FollowLinks);
}

void TFolderWatchThread::run() {
  const std::optional<TFolderIdentity> before = CurrentFolder();
  // A folder that cannot be watched ends the worker quietly: no scan, no report.
  if (!FNotification->Watch(FSettings.FolderPath, FSettings.IncludeSubFolders, FSettings.NotifyFilter))
    return;
  FFolder = CurrentFolder();
  if (FSettings.FirstScanDone) FLastSnapshot = FSettings.Present;
  // The name may have changed hands since the owner read what was present
  // (or just now, between the two readings): what holds it now starts afresh.
  const bool same =
      FFolder && FFolder == before && (!FSettings.FirstScanDone || FFolder == FSettings.PresentFolder);
  if ((!same || !Rescan()) && !Restart()) return;
  while (!Terminated()) {
    switch (FNotification->Wait(kWaitSliceMs)) {
      case TChangeNotification::TWaitResult::Failed:
        return;
      case TChangeNotification::TWaitResult::Interrupted:
        return;
      case TChangeNotification::TWaitResult::TimedOut:
        // A file held back by the one-second rule is reported once its time
        // has come, even when nothing else happens in the folder.
        if (FPending > 0 && !Terminated() && !Rescan() && !Restart()) return;
        break;
      case TChangeNotification::TWaitResult::Changed: {
        // Forget the signalled changes before reading the folder, so that a
        // change made during the scan signals again instead of being lost.
        // Done before the pause, so that a folder moved away is let go at
        // once: whatever takes its name meanwhile must not be read as its.
        if (!FNotification->Rearm()) {
          if (!Restart()) return;
          break;
        }
        if (!FNotification->Pause(kSettleMs) || Terminated()) return;
        if (!Rescan() && !Restart()) return;
        break;
      }
    }
  }
}

bool TFolderWatchThread::Restart() {
  if (!FLastSnapshot.isEmpty()) {
    TFolderWatchBatch gone;
    gone.Serial = FSerial;
    gone.Folder = FFolder;
    gone.Changes.Deleted = FLastSnapshot.keys();
    FLastSnapshot.clear();
    FPending = 0;
    FDeliver(std::move(gone));
  }
  FFolder.reset();
  // A program clearing its output deletes the folder and makes it again; a
  // user may rename it away and back, or put another folder in its place.
  // The watch goes on with whatever folder holds the name next.
  while (!Terminated()) {
    const std::optional<TFolderIdentity> before = CurrentFolder();
    if (before && FNotification->Rewatch() && CurrentFolder() == before) {
      FFolder = before;
      // Only a folder that held the name while it was read is taken.
      if (FSettings.FirstScanDone)
        FLastSnapshot = TakeFolderSnapshot(FSettings.FolderPath, FSettings.ExtFilters);
      if (Rescan(true)) return true;
      FFolder.reset();
      FLastSnapshot.clear();
    }
    if (!FNotification->Pause(kAwaitMs)) return false;
  }
  return false;
}

bool TFolderWatchThread::Rescan(bool Restarted) {
  const TFolderSnapshot current = TakeFolderSnapshot(FSettings.FolderPath, FSettings.ExtFilters);
  // Moved away and back (or replaced) while it was read, the listing may
  // hold what arrived in the meantime: that counts as present, not new.
  if (!FFolder || FNotification->FolderLost() || CurrentFolder() != FFolder) return false;
  TFolderWatchBatch batch;
  batch.Serial = FSerial;
  batch.Folder = FFolder;
  batch.Restarted = Restarted;
  batch.Changes =
      CompareFolderSnapshots(FLastSnapshot, current, QDateTime::currentMSecsSinceEpoch(), FPending);
  // Every close of a written file wakes the worker and ends in a rescan, so
  // the owner hears of each close with a batch, even one that lists nothing.
  batch.Writing = FNotification->FilesBeingWritten();
  FDeliver(std::move(batch));
  return true;
}
