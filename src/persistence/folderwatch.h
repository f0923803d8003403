#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "persistence/folderidentity.h"

class TFolderWatchThread;
struct TFolderWatchBatch;

// Watches one folder for files that appear, disappear or change, and reports
// every rescan of the folder as one batch on the thread that owns the watch
// (the user-interface thread): OnFileChange with all three lists, also when
// they are empty, then OnFileAdd, OnFileDelete and OnFileUpdate for the lists
// that are not empty. Lists hold full paths. Nothing is ever reported as an
// error: a folder that cannot be watched simply produces no events. When
// another folder takes the watched name (or the folder comes back after it
// was moved away or deleted), OnFolderRestart comes first and that batch
// starts afresh, as the first one after Start does.
// Do not delete the watch from inside one of its events.
class TFolderWatch : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString FolderPath READ FolderPath WRITE SetFolderPath)
  Q_PROPERTY(bool IncludeSubFolders READ IncludeSubFolders WRITE SetIncludeSubFolders)
  Q_PROPERTY(quint32 NotifyFilter READ NotifyFilter WRITE SetNotifyFilter)
  Q_PROPERTY(bool FirstScanDone READ FirstScanDone WRITE SetFirstScanDone)
  Q_PROPERTY(QStringList ExtFilters READ ExtFilters WRITE SetExtFilters)

 public:
  using TFolderWatchAllEvent =
      std::function<void(TFolderWatch* Sender, const QStringList& AddFiles, const QStringList& DelFiles,
                         const QStringList& UpdateFiles)>;
  using TFolderWatchEvent = std::function<void(TFolderWatch* Sender, const QStringList& FileNames)>;

  explicit TFolderWatch(QObject* Parent = nullptr);
  ~TFolderWatch() override;

  // Starts a worker with copies of the current settings, unless one exists
  // (running, or ended because the folder could not be watched).
  void Start();
  // Ends and frees the worker; returns once it has ended. Batches it made
  // that have not been delivered yet are dropped.
  void Stop();

  QString FolderPath() const { return FFolderPath; }
  bool IncludeSubFolders() const { return FIncludeSubFolders; }
  quint32 NotifyFilter() const { return FNotifyFilter; }
  // A change of these three restarts a running worker; otherwise it is only
  // kept for the next Start. Paths are compared exactly.
  void SetFolderPath(const QString& Value);
  void SetIncludeSubFolders(bool Value);
  void SetNotifyFilter(quint32 Value);

  // When true, files already present at Start are not reported: Start reads
  // the folder itself then, on the calling thread. Read at Start.
  bool FirstScanDone() const { return FFirstScanDone; }
  void SetFirstScanDone(bool Value) { FFirstScanDone = Value; }
  // Extensions (with the dot, any case) whose files are ignored. Read at Start.
  QStringList ExtFilters() const { return FExtFilters; }
  void SetExtFilters(const QStringList& Value) { FExtFilters = Value; }
  // False: a link at the watched name counts as no folder at all, so that
  // replacing the folder by a link never leads the watch into another
  // folder. Read at Start; true by default.
  bool FollowLinks() const { return FFollowLinks; }
  void SetFollowLinks(bool Value) { FFollowLinks = Value; }
  // The folder the batch being or last delivered was read from; nothing
  // before the first batch and after Stop.
  const std::optional<TFolderIdentity>& WatchedFolder() const { return FWatchedFolder; }

  // The lists of the batch being or last delivered.
  const QStringList& AddBuffer() const { return FAddBuffer; }
  const QStringList& DelBuffer() const { return FDelBuffer; }
  const QStringList& ModBuffer() const { return FModBuffer; }
  // True when, at the rescan of the batch being or last delivered, a
  // program had written to Path (a full path as the lists give it) and not
  // closed it yet: it is still being written, whatever its size and time
  // say. False once it is closed, while no worker runs, and where the
  // platform does not tell (then only changes of size and time tell).
  bool IsBeingWritten(const QString& Path) const { return FWriting.contains(Path); }

  TFolderWatchAllEvent OnFileChange;
  TFolderWatchEvent OnFileAdd;
  TFolderWatchEvent OnFileDelete;
  TFolderWatchEvent OnFileUpdate;
  std::function<void(TFolderWatch* Sender)> OnFolderRestart;

 protected:
  bool event(QEvent* Event) override;

 private:
  bool WorkerRunning() const;
  template <typename T>
  void ChangeWatchSetting(T& Field, const T& Value);
  void Deliver(const TFolderWatchBatch& Batch);

  QString FFolderPath;
  bool FIncludeSubFolders = false;
  quint32 FNotifyFilter = 17;  // file names (0x1) and last writes (0x10)
  std::unique_ptr<TFolderWatchThread> FThread;
  bool FFirstScanDone = false;
  QStringList FExtFilters;
  bool FFollowLinks = true;
  std::optional<TFolderIdentity> FWatchedFolder;
  QStringList FAddBuffer, FDelBuffer, FModBuffer;
  QSet<QString> FWriting;
  // Serial of the current worker, 0 when none: a batch of any other worker
  // (stopped, or replaced by a restart) is stale and dropped.
  quint64 FSerial = 0;
  quint64 FLastSerial = 0;
};
