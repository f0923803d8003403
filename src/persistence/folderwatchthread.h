#pragma once

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "persistence/foldersnapshot.h"

class TChangeNotification;

// What a worker reports after each rescan: the three lists of that rescan and
// the serial number of the worker that made them, with what it knows of
// the files still open for writing.
struct TFolderWatchBatch {
  quint64 Serial = 0;
  TFolderChanges Changes;
  // The files a program was still writing when the folder was read: written
  // to and not closed (empty where the platform does not tell).
  QStringList Writing;
};

// The worker of a folder watch: waits for the folder's change notification,
// rescans the folder and hands every batch to Deliver, on its own thread.
// A folder removed while watched is reported emptied, then watched again
// as soon as a folder of that name exists.
// Its settings are copies taken when it is made. The owner stops it with
// Terminate and wait(), then frees it; it is not freed when it ends.
class TFolderWatchThread : public QThread {
 public:
  struct TSettings {
    QString FolderPath;
    bool IncludeSubFolders = false;
    quint32 NotifyFilter = 0;
    bool FirstScanDone = false;
    QStringList ExtFilters;  // lower case
    // With FirstScanDone, the files there when watching was asked for, taken
    // by the owner before the worker starts: whatever appears later is new,
    // however late the worker begins to run.
    TFolderSnapshot Present;
  };
  using TDeliver = std::function<void(TFolderWatchBatch)>;

  TFolderWatchThread(const TSettings& Settings, quint64 Serial, TDeliver Deliver);
  ~TFolderWatchThread() override;

  // Thread-safe: asks the worker to end; it stops waiting and sleeping at once.
  void Terminate();

 protected:
  void run() override;

 private:
  void Rescan();
  // Waits until the watched folder exists again and is watched; false when
  // told to terminate first.
  bool AwaitFolder();
  bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }

  const TSettings FSettings;
  const quint64 FSerial;
  const TDeliver FDeliver;
  std::unique_ptr<TChangeNotification> FNotification;
  std::atomic<bool> FTerminated{false};
  TFolderSnapshot FLastSnapshot;
  int FPending = 0;
};
