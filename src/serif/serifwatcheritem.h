#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "persistence/rttipersistentinilist.h"
#include "serif/serifvoicefiles.h"
#include "serif/serifwatch.h"

class TSerifWatcherItem;

// A settled batch of changed files of a watcher's folder (full paths, in the
// order of their last change). ErrLine comes in as the number of paths
// changed in the burst; a handler that could not pair the batch sets it to
// the failing pair's index, or -1 to end the chain of passes.
using TSerifVoiceWatcherEvent =
    std::function<void(TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine)>;

// The debounce of a watcher in milliseconds: DelaySec to the nearest
// millisecond; 0, negative or not a number gives the default 500 ms, and a
// delay past kMaxWatchDelaySec is cut to it.
inline constexpr double kMaxWatchDelaySec = 60.0;
// How long a text or a wave may wait for its partner before the user hears of it.
inline constexpr int kHalfPairReportMs = 60000;
// How often pairs held back by a full disk are tried again.
inline constexpr int kRoomRetryMs = 5000;
int WatchDelayMs(double DelaySec);

// Why Folder cannot be watched for the project in ProjectFolder, as the
// status bar says it; empty when it can. A watched folder must be an
// existing absolute folder outside the project folder: watching the project
// folder would import every copy again. An empty ProjectFolder skips that
// last check.
QString WatchFolderProblem(const QString& Folder, const QString& ProjectFolder);

// One folder that a voice-synthesis program writes into ("Watchers.ini").
// The order of the properties is the file format: add new ones at the end,
// never rename one.
//
// While started, every change report that concerns voice files (".txt" and
// ".wav") restarts the debounce timer, and any report starts an idle one;
// when the burst has settled for the delay, one pass hands the changed
// voice files that still exist to OnDetectedFiles, with the voice files
// whose names the system cannot give as text (UnreadableVoiceFiles) for the
// handler to name. Other files never hold a batch back. A file that the
// watch knows a program still holds open for writing is still being
// written: its pair stays out of the batch until the program closes it,
// and the pass is repeated after the delay meanwhile. Beyond that a batch
// is settled only when its files are as they were at the last report: a
// writer whose small writes the folder watch does not report (it reports a
// file changed again within a second only once) keeps the batch waiting. A
// pass whose handler paired (or failed to pair) a batch is followed by one
// more; a pass with an empty batch ends the chain. Files the handler leaves
// pending (still being written, KeepPending) are offered again in the next
// pass. Half pairs (a text or a wave whose partner has not come yet,
// KeepHalfPairs) ride along with every later batch until the partner
// arrives, however many passes later; one still alone after
// kHalfPairReportMs is named by OnHalfPairs (a half whose partner is being
// written is not alone).
// User-interface thread only; do not delete a watcher from its own events.
class TSerifWatcherItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Folder READ Folder WRITE SetFolder)
  // Seconds a burst of changes must have settled before it is imported.
  Q_PROPERTY(double DelaySec READ DelaySec WRITE SetDelaySec)
  RTTI_FIELD(QString, Name, QString())
  RTTI_FIELD(QString, Folder, QString())
  RTTI_FIELD(double, DelaySec, 0.5)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
  ~TSerifWatcherItem() override;

  // Starts watching Folder with a watch and timer of Factory (the system's
  // when none is given). Files already in the folder are not imported.
  // False, and nothing watched, when WatchFolderProblem names a problem.
  bool Start(const QString& ProjectFolder = QString(), const TSerifWatchFactory* Factory = nullptr);
  void Stop();
  bool IsRunning() const { return FRunning; }

  // -2 outside a pass.
  int ErrLine() const { return FErrLine; }
  // The debounce of the current run.
  int IntervalMs() const { return FIntervalMs; }
  bool TimerActive() const { return FTimer && FTimer->IsActive(); }
  // The listing of the last pass; the handler compares the batch with it.
  const TSerifFileListing& FileAfters() const { return FFileAfters; }
  const TSerifFileListing& FileBefores() const { return FFileBefores; }
  // Paths changed since the last pass, in the order of their last change.
  const QStringList& ChangeOrder() const { return FChangeOrder; }
  // Called from OnDetectedFiles: paths still being written, for the next pass.
  void KeepPending(const QStringList& Paths);
  // Called from OnDetectedFiles: the files of the batch whose partner is
  // missing; each waits, with the time it was first seen, for its partner.
  void KeepHalfPairs(const QStringList& Paths);
  // Called from OnDetectedFiles: paths held back by a full disk, offered
  // again every kRoomRetryMs until they go in (or are gone).
  void RetryLater(const QStringList& Paths);
  // Paths (full) whose import was rolled back: the ones in the watched
  // folder are no pairs present at start but part of the next pass.
  void Resume(const QStringList& Paths);
  // The files waiting for their partner.
  QStringList HalfPairs() const { return FHalf.keys(); }
  // Base names of complete pairs (".txt" and ".wav") that were in the folder
  // when watching began, or when another folder took the watched name: they
  // are not imported.
  const QStringList& PairsAtStart() const { return FPairsAtStart; }

  TSerifVoiceWatcherEvent OnDetectedFiles;
  // The file names that have waited kHalfPairReportMs or longer for their
  // partner; raised whenever that set changes (empty once all are settled).
  std::function<void(TSerifWatcherItem* Sender, const QStringList& Names)> OnHalfPairs;
  // Added or modified files arrived: an import is on its way.
  std::function<void(TSerifWatcherItem* Sender)> OnWaitFiles;
  // Another folder took the watched name (or the folder came back): its
  // pairs are the new PairsAtStart, and the burst from before was dropped.
  std::function<void(TSerifWatcherItem* Sender)> OnFolderRestart;

 private:
  void TakePresent();
  void FolderRestart();
  void FileChange(const QStringList& Added, const QStringList& Modified);
  void RaiseWaitFiles();
  void Pass();
  void Record(const QString& Path);
  qint64 Now() const;
  void CheckHalfPairs();

  bool FRunning = false;
  int FErrLine = -2;
  int FIntervalMs = 500;
  QString FWatchedFolder;
  std::unique_ptr<TSerifFolderWatch> FWatch;
  std::unique_ptr<TSerifWatchTimer> FTimer;
  std::unique_ptr<TSerifWatchTimer> FHalfTimer;  // the report of half pairs that waited too long
  std::unique_ptr<TSerifWatchTimer> FRoomTimer;  // the next try of the pairs a full disk held back
  QStringList FRoomWait;                         // those pairs' paths
  std::function<qint64()> FNow;
  TSerifFileListing FFileBefores, FFileAfters;
  TSerifFileListing FReportListing;  // the voice files at the last change report
  QStringList FChangeOrder;
  QStringList FPending;
  QHash<QString, qint64> FHalf;  // path -> when it was first left without its partner
  QStringList FHalfBatch;        // the half pairs the handler reported in this pass
  bool FHalfReported = false;
  QStringList FOverdue;  // the names last raised with OnHalfPairs
  QStringList FPairsAtStart;
  QStringList FUnreadable;  // the files of unreadable names at the last pass
};

// A project's watchers. Start routes every watcher's events to the list's
// own and starts each folder once: a second watcher of the same folder
// stays idle, so no line is imported twice.
class TSerifWatcherList : public TRTTIPersistentIniList<TSerifWatcherItem> {
 public:
  ~TSerifWatcherList() override;

  // EListError when Index is out of range.
  TSerifWatcherItem* GetWatchers(int Index) const { return Items(Index); }

  // Starts the watchers whose folders can be watched; the project folder is
  // the one of Filename. IsStartd becomes true also when none could start.
  void Start();
  void Stop();
  bool IsStartd() const { return FIsStartd; }
  // Watchers actually watching.
  int RunningCount() const;

  // Stops the running watchers before their objects are replaced and starts
  // the new ones when the list was started.
  bool LoadFromFile() override;

  // The watch and timer the watchers get at Start (the system's by default).
  void SetWatchFactory(TSerifWatchFactory Factory) { FFactory = std::move(Factory); }

  // The folder of Filename, with a trailing "/"; empty without a file name.
  QString ProjectFolder() const;

  TSerifVoiceWatcherEvent OnDetectedFiles;
  std::function<void(TSerifWatcherItem* Sender)> OnWaitFiles;
  std::function<void(TSerifWatcherItem* Sender, const QStringList& Names)> OnHalfPairs;
  std::function<void(TSerifWatcherItem* Sender)> OnFolderRestart;

 private:
  bool FIsStartd = false;
  TSerifWatchFactory FFactory = SystemWatchFactory();
};
