#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "serif/serifwatch.h"

// A clock that moves only when a test says so, and the timers that run on it.
// Timers may outlive the clock (a watcher freed after the test's rig): they
// share its state.
class TFakeClock {
  struct TState;

 public:
  class TTimer : public TSerifWatchTimer {
   public:
    explicit TTimer(TFakeClock& Clock) : FState(Clock.FState) { FState->Timers.append(this); }
    ~TTimer() override { FState->Timers.removeAll(this); }
    void Start(int Ms) override {
      FDue = FState->Now + Ms;
      FActive = true;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }
    qint64 Due() const { return FDue; }

   private:
    friend class TFakeClock;
    std::shared_ptr<TState> FState;
    qint64 FDue = 0;
    bool FActive = false;
  };

  qint64 Now() const { return FState->Now; }

  // Moves the clock on by Ms, firing every timer that falls due on the way,
  // earliest first, each at its own time.
  void Advance(qint64 Ms) {
    const qint64 end = FState->Now + Ms;
    for (;;) {
      TTimer* next = nullptr;
      for (TTimer* timer : std::as_const(FState->Timers))
        if (timer->FActive && timer->FDue <= end && (!next || timer->FDue < next->FDue)) next = timer;
      if (!next) break;
      FState->Now = next->FDue;
      next->FActive = false;
      if (next->OnTimer) next->OnTimer();
    }
    FState->Now = end;
  }

 private:
  struct TState {
    qint64 Now = 0;
    QList<TTimer*> Timers;
  };
  std::shared_ptr<TState> FState = std::make_shared<TState>();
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
  bool IsBeingWritten(const QString& Path) const override { return Writing.contains(Path); }
  void Report(const QStringList& Added, const QStringList& Deleted = {}, const QStringList& Modified = {}) {
    if (Running && OnFileChange) OnFileChange(Added, Deleted, Modified);
  }

  QString FolderName;
  QStringList Writing;  // the files a program holds open for writing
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
                             [this] { return std::make_unique<TFakeClock::TTimer>(Clock); },
                             [this] { return Clock.Now(); }};
  TFakeWatch* Last() const { return Watches.isEmpty() ? nullptr : Watches.last(); }
};
