#pragma once

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "persistence/folderidentity.h"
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
  // The folder the lists were read from.
  std::optional<TFolderIdentity> Folder;
  // Another folder holds the watched name now (or the watched one came back):
  // the lists start afresh from it, as they did when watching began.
  bool Restarted = false;
};

// The worker of a folder watch: waits for the folder's change notification,
// rescans the folder and hands every batch to Deliver, on its own thread.
// A folder removed, moved away or replaced while watched is reported
// emptied; the folder that next holds the name (a new one, or the old one
// back) is watched as at the start: with FirstScanDone its files then count
// as present. A listing is reported only when the name still held the
// watched folder after it was read, so no batch mixes two folders.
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
    // The folder Present was read from, taken just before it.
    std::optional<TFolderIdentity> PresentFolder;
    // False: a link at the watched name is no folder and is never entered.
    bool FollowLinks = true;
  };
  using TDeliver = std::function<void(TFolderWatchBatch)>;

  TFolderWatchThread(const TSettings& Settings, quint64 Serial, TDeliver Deliver);
  ~TFolderWatchThread() override;

  // Thread-safe: asks the worker to end; it stops waiting and sleeping at once.
  void Terminate();

 protected:
  void run() override;

 private:
  // False, and nothing reported, when the name no longer holds the watched folder.
  bool Rescan(bool Restarted = false);
  // Reports the lost folder emptied, waits until a folder holds the name and
  // is watched, and reports it as at the start; false when told to terminate
  // first.
  bool Restart();
  std::optional<TFolderIdentity> CurrentFolder() const;
  bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }

  const TSettings FSettings;
  const quint64 FSerial;
  const TDeliver FDeliver;
  std::unique_ptr<TChangeNotification> FNotification;
  std::atomic<bool> FTerminated{false};
  TFolderSnapshot FLastSnapshot;
  std::optional<TFolderIdentity> FFolder;  // the folder being watched
  int FPending = 0;
};
