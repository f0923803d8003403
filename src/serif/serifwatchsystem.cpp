#include <QDateTime>
#include <QTimer>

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
  }
  void Start(const QString& Folder) override {
    FWatch.Stop();
    FWatch.SetFolderPath(Folder);
    FWatch.SetFirstScanDone(true);
    FWatch.Start();
  }
  void Stop() override { FWatch.Stop(); }
  bool IsBeingWritten(const QString& Path) const override { return FWatch.IsBeingWritten(Path); }

 private:
  TFolderWatch FWatch;
};

class TSystemWatchTimer : public TSerifWatchTimer {
 public:
  TSystemWatchTimer() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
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
