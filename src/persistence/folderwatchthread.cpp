#include "persistence/folderwatchthread.h"

#include <QDateTime>

#include "persistence/changenotification.h"

namespace {
// How long one wait for the notification lasts, and how long writers get to
// finish after a change before the folder is read.
constexpr int kWaitSliceMs = 500;
constexpr int kSettleMs = 500;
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

void TFolderWatchThread::run() {
  // A folder that cannot be watched ends the worker quietly: no scan, no report.
  if (!FNotification->Watch(FSettings.FolderPath, FSettings.IncludeSubFolders, FSettings.NotifyFilter))
    return;
  if (FSettings.FirstScanDone) FLastSnapshot = FSettings.Present;
  Rescan();
  while (!Terminated()) {
    switch (FNotification->Wait(kWaitSliceMs)) {
      case TChangeNotification::TWaitResult::Failed:
        return;
      case TChangeNotification::TWaitResult::Interrupted:
        return;
      case TChangeNotification::TWaitResult::TimedOut:
        // A file held back by the one-second rule is reported once its time
        // has come, even when nothing else happens in the folder.
        if (FPending > 0 && !Terminated()) Rescan();
        break;
      case TChangeNotification::TWaitResult::Changed: {
        if (!FNotification->Pause(kSettleMs) || Terminated()) return;
        // Forget the signalled changes before reading the folder, so that a
        // change made during the scan signals again instead of being lost.
        const bool watchable = FNotification->Rearm();
        Rescan();
        // The folder went away (a program clearing its output deletes it
        // and makes it again): watch it again once it is back, and report
        // what it then holds, instead of going quiet for good.
        if (!watchable) {
          if (!AwaitFolder()) return;
          Rescan();
        }
        break;
      }
    }
  }
}

bool TFolderWatchThread::AwaitFolder() {
  while (!Terminated()) {
    if (FNotification->Rewatch()) return true;
    if (!FNotification->Pause(kWaitSliceMs)) return false;
  }
  return false;
}

void TFolderWatchThread::Rescan() {
  const TFolderSnapshot current = TakeFolderSnapshot(FSettings.FolderPath, FSettings.ExtFilters);
  TFolderWatchBatch batch;
  batch.Serial = FSerial;
  batch.Changes =
      CompareFolderSnapshots(FLastSnapshot, current, QDateTime::currentMSecsSinceEpoch(), FPending);
  // Every close of a written file wakes the worker and ends in a rescan, so
  // the owner hears of each close with a batch, even one that lists nothing.
  batch.Writing = FNotification->FilesBeingWritten();
  FDeliver(std::move(batch));
}
