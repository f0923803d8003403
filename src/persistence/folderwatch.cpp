#include "persistence/folderwatch.h"

#include <QCoreApplication>
#include <QEvent>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/foldersnapshot.h"
#include "persistence/folderwatchthread.h"

namespace {

// The batch travels with its event, so the worker never shares a list with
// the user-interface thread.
class TFolderWatchChangedEvent : public QEvent {
 public:
  explicit TFolderWatchChangedEvent(TFolderWatchBatch Batch)
      : QEvent(EventType()), FBatch(std::move(Batch)) {}
  static QEvent::Type EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
  }
  const TFolderWatchBatch& Batch() const { return FBatch; }

 private:
  TFolderWatchBatch FBatch;
};

}  // namespace

TFolderWatch::TFolderWatch(QObject* Parent) : QObject(Parent), FExtFilters(DefaultWatchExtFilters()) {}

TFolderWatch::~TFolderWatch() { Stop(); }

void TFolderWatch::Start() {
  if (FThread) return;
  TFolderWatchThread::TSettings settings;
  settings.FolderPath = FFolderPath;
  settings.IncludeSubFolders = FIncludeSubFolders;
  settings.NotifyFilter = FNotifyFilter;
  settings.FirstScanDone = FFirstScanDone;
  settings.FollowLinks = FFollowLinks;
  for (const QString& extension : FExtFilters) settings.ExtFilters.append(extension.toLower());
  // Read here, not by the worker: a file written between this call and the
  // worker's first moment would otherwise count as already there and never
  // be reported.
  if (FFirstScanDone) {
    settings.PresentFolder = FolderIdentityOf(FFolderPath, FFollowLinks);
    settings.Present = TakeFolderSnapshot(FFolderPath, settings.ExtFilters);
  }
  FSerial = ++FLastSerial;
  // postEvent is safe from any thread, and the watch outlives its worker
  // (Stop waits for it), so the worker may address the watch directly.
  FThread = std::make_unique<TFolderWatchThread>(settings, FSerial, [this](TFolderWatchBatch Batch) {
    QCoreApplication::postEvent(this, new TFolderWatchChangedEvent(std::move(Batch)));
  });
  FThread->start();
}

void TFolderWatch::Stop() {
  FSerial = 0;
  FWriting.clear();
  FWatchedFolder.reset();
  if (!FThread) return;
  FThread->Terminate();
  FThread->wait();
  FThread.reset();
}

bool TFolderWatch::WorkerRunning() const { return FThread && !FThread->isFinished(); }

template <typename T>
void TFolderWatch::ChangeWatchSetting(T& Field, const T& Value) {
  if (Field == Value) return;
  if (WorkerRunning()) {
    Stop();
    Field = Value;
    Start();
  } else {
    Field = Value;
  }
}

void TFolderWatch::SetFolderPath(const QString& Value) { ChangeWatchSetting(FFolderPath, Value); }
void TFolderWatch::SetIncludeSubFolders(bool Value) { ChangeWatchSetting(FIncludeSubFolders, Value); }
void TFolderWatch::SetNotifyFilter(quint32 Value) { ChangeWatchSetting(FNotifyFilter, Value); }

bool TFolderWatch::event(QEvent* Event) {
  if (Event->type() != TFolderWatchChangedEvent::EventType()) return QObject::event(Event);
  const TFolderWatchBatch& batch = static_cast<TFolderWatchChangedEvent*>(Event)->Batch();
  if (batch.Serial != 0 && batch.Serial == FSerial) {
    try {
      Deliver(batch);
    } catch (const std::exception& e) {
      OutputDebugText(DescribeException(QStringLiteral("TFolderWatch"), e));
    }
  }
  return true;
}

void TFolderWatch::Deliver(const TFolderWatchBatch& Batch) {
  FAddBuffer = Batch.Changes.Added;
  FDelBuffer = Batch.Changes.Deleted;
  FModBuffer = Batch.Changes.Modified;
  FWriting = QSet<QString>(Batch.Writing.cbegin(), Batch.Writing.cend());
  FWatchedFolder = Batch.Folder;
  // Copies: a handler may restart the watch, which must not change the lists
  // the later handlers of this batch receive.
  const QStringList added = FAddBuffer, deleted = FDelBuffer, modified = FModBuffer;
  if (Batch.Restarted && OnFolderRestart) OnFolderRestart(this);
  if (OnFileChange) OnFileChange(this, added, deleted, modified);
  if (!added.isEmpty() && OnFileAdd) OnFileAdd(this, added);
  if (!deleted.isEmpty() && OnFileDelete) OnFileDelete(this, deleted);
  if (!modified.isEmpty() && OnFileUpdate) OnFileUpdate(this, modified);
}
