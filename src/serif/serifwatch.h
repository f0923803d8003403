#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What a watcher needs from the platform: a report of the changes of one
// folder and a single-shot timer, each behind a narrow interface. The tool
// uses SystemWatchFactory; tests hand in a fake watch and a fake clock, so
// that the debounce runs without real folders or real time. Both report on
// the user-interface thread.

class TSerifFolderWatch {
 public:
  virtual ~TSerifFolderWatch() = default;
  // Reports changes of the files directly inside Folder (full paths, the
  // folder followed by "/" and the name). Files already there are not
  // reported, but one report, normally of three empty lists, follows the
  // start. A folder that cannot be watched reports nothing.
  virtual void Start(const QString& Folder) = 0;
  // No report arrives after Stop returns.
  virtual void Stop() = 0;
  // True when, as of the last report, a program has written to Path and not
  // closed it yet. False when it is closed or when the watch cannot tell:
  // then only a change of size or time across the delay tells.
  virtual bool IsBeingWritten(const QString& /*Path*/) const { return false; }
  // False once the watched name holds another folder than the one the last
  // report came from (or than the one at Start, before any report): the
  // reports have not caught up with a folder that was replaced.
  virtual bool StillWatched() const { return true; }

  std::function<void(const QStringList& Added, const QStringList& Deleted, const QStringList& Modified)>
      OnFileChange;
  // Another folder holds the watched name now, or the folder came back after
  // it was gone: what it holds counts as present, as at Start. The report of
  // that moment (empty lists) follows.
  std::function<void()> OnRestart;
};

class TSerifWatchTimer {
 public:
  virtual ~TSerifWatchTimer() = default;
  // Fires OnTimer once, Ms milliseconds from now; a running count starts over.
  virtual void Start(int Ms) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  std::function<void()> OnTimer;
};

struct TSerifWatchFactory {
  std::function<std::unique_ptr<TSerifFolderWatch>()> MakeWatch;
  std::function<std::unique_ptr<TSerifWatchTimer>()> MakeTimer;
  // The time of the timers in milliseconds (any origin); the system clock
  // when not given.
  std::function<qint64()> Now;
};

// The folder watch of the persistence library and a window timer.
TSerifWatchFactory SystemWatchFactory();
