#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "serif/serifwatch.h"

// A clock that moves only when a test says so, and the timers that run on it.
class TFakeClock {
 public:
  class TTimer : public TSerifWatchTimer {
   public:
    explicit TTimer(TFakeClock& Clock) : FClock(Clock) { FClock.FTimers.append(this); }
    ~TTimer() override { FClock.FTimers.removeAll(this); }
    void Start(int Ms) override {
      FDue = FClock.FNow + Ms;
      FActive = true;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }
    qint64 Due() const { return FDue; }

   private:
    friend class TFakeClock;
    TFakeClock& FClock;
    qint64 FDue = 0;
    bool FActive = false;
  };

  qint64 Now() const { return FNow; }

  // Moves the clock on by Ms, firing every timer that falls due on the way,
  // earliest first, each at its own time.
  void Advance(qint64 Ms) {
    const qint64 end = FNow + Ms;
    for (;;) {
      TTimer* next = nullptr;
      for (TTimer* timer : std::as_const(FTimers))
        if (timer->FActive && timer->FDue <= end && (!next || timer->FDue < next->FDue)) next = timer;
      if (!next) break;
      FNow = next->FDue;
      next->FActive = false;
      if (next->OnTimer) next->OnTimer();
    }
    FNow = end;
  }

 private:
  qint64 FNow = 0;
  QList<TTimer*> FTimers;
};

// A folder watch whose reports a test makes.
class TFakeWatch : public TSerifFolderWatch {
 public:
  void Start(const QString& Folder) override {
    FolderName = Folder;
    Running = true;
    ++Starts;
  }
  void Stop() override { Running = false; }
  void Report(const QStringList& Added, const QStringList& Deleted = {}, const QStringList& Modified = {}) {
    if (Running && OnFileChange) OnFileChange(Added, Deleted, Modified);
  }

  QString FolderName;
  bool Running = false;
  int Starts = 0;
};

// Makes fake watches and timers, and keeps the watches for the test.
struct TFakeWatchRig {
  TFakeClock Clock;
  QList<TFakeWatch*> Watches;  // owned by the watchers; valid while they run
  TSerifWatchFactory Factory{[this] {
                               auto watch = std::make_unique<TFakeWatch>();
                               Watches.append(watch.get());
                               return std::unique_ptr<TSerifFolderWatch>(std::move(watch));
                             },
                             [this] { return std::make_unique<TFakeClock::TTimer>(Clock); }};
  TFakeWatch* Last() const { return Watches.isEmpty() ? nullptr : Watches.last(); }
};
