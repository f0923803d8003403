/*
 * Implements the abstract folder watch and timer over TFolderWatch and QTimer, and hands both out
 * with the system clock through one factory. Events pass on through callbacks that may be left
 * unset. Start notes the folder's identity so that StillWatched can tell whether the path still
 * leads to it.
 */
#include <QDateTime>
#include <QTimer>

#include "persistence/folderidentity.h"
#include "persistence/folderwatch.h"
#include "serif/serifwatch.h"

namespace {

class TSystemFolderWatch : public TSerifFolderWatch {
 public:
  TSystemFolderWatch() {
    FWatch.OnFileChange = [this](TFolderWatch*, const QStringList& Added, const QStringList& Deleted,
                                 const QStringList& Modified) {
      if (OnFileChange) OnFileChange(Added, Deleted, Modified);
    };
    FWatch.OnFolderRestart = [this](TFolderWatch*) {
      if (OnRestart) OnRestart();
    };
    // The import deletes what it took: a link put in the folder's place must
    // never lead it into another folder.
    FWatch.SetFollowLinks(false);
  }
  void Start(const QString& Folder) override {
    FWatch.Stop();
    FFolder = Folder;
    // Stands in for StillWatched while FWatch reports no folder of its own.
    FStartFolder = FolderIdentityOf(Folder);
    FWatch.SetFolderPath(Folder);
    FWatch.SetFirstScanDone(true);
    FWatch.Start();
  }
  void Stop() override { FWatch.Stop(); }
  bool IsBeingWritten(const QString& Path) const override { return FWatch.IsBeingWritten(Path); }
  bool StillWatched() const override {
    const std::optional<TFolderIdentity>& reported =
        FWatch.WatchedFolder() ? FWatch.WatchedFolder() : FStartFolder;
    // Two empty optionals compare equal, so the first test keeps a folder with no identity from
    // counting as still watched.
    return reported && FolderIdentityOf(FFolder) == reported;
  }

 private:
  TFolderWatch FWatch;
  QString FFolder;
  std::optional<TFolderIdentity> FStartFolder;
};

class TSystemWatchTimer : public TSerifWatchTimer {
 public:
  TSystemWatchTimer() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  // A call while running restarts the wait: Start(500) repeated after 300 ms fires once, at 800
  // ms.
  void Start(int Ms) override { FTimer.start(Ms); }
  void Stop() override { FTimer.stop(); }
  bool IsActive() const override { return FTimer.isActive(); }

 private:
  QTimer FTimer;
};

}  // namespace

TSerifWatchFactory SystemWatchFactory() {
  return {[] { return std::make_unique<TSystemFolderWatch>(); },
          [] { return std::make_unique<TSystemWatchTimer>(); },
          [] { return QDateTime::currentMSecsSinceEpoch(); }};
}
