#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The operating system's "something changed in this folder" signal, behind a
// narrow interface so that another platform's notification can take the place
// of the one this build uses. One object watches one folder; it is used by one
// worker thread, except Interrupt, which any thread may call.
class TChangeNotification {
 public:
  enum class TWaitResult { Changed, TimedOut, Interrupted, Failed };

  virtual ~TChangeNotification() = default;

  // Starts watching Folder (and every folder below it when Subtree). The
  // filter uses the editor platform's change-notification bits (0x1 file
  // names, 0x2 folder names, 0x4 attributes, 0x8 size, 0x10 last write,
  // 0x20 last access, 0x40 creation, 0x100 security). False when the folder
  // cannot be watched: it does not exist, is no folder, or the filter is empty.
  virtual bool Watch(const QString& Folder, bool Subtree, quint32 NotifyFilter) = 0;

  // Waits at most TimeoutMs for a change or an interruption. A change stays
  // signalled until Rearm.
  virtual TWaitResult Wait(int TimeoutMs) = 0;

  // Sleeps for Ms unless interrupted first; false when interrupted.
  virtual bool Pause(int Ms) = 0;

  // Forgets the changes signalled so far, so that the next Wait reports only
  // later ones. False when the folder can no longer be watched (it was
  // removed or moved away).
  virtual bool Rearm() = 0;

  // True when the folder of Watch was moved away or deleted, judged by the
  // changes signalled so far; they stay signalled (the next Wait reports
  // them). A folder that took its name meanwhile does not count as it.
  virtual bool FolderLost() = 0;

  // Watches the folder of Watch again after Rearm found it gone (a folder
  // deleted and made again under the same name). False while the folder
  // does not exist.
  virtual bool Rewatch() = 0;

  // Thread-safe and sticky: the current and every later Wait or Pause return
  // at once.
  virtual void Interrupt() = 0;

  // The files of the watched folders that a program wrote to since Watch and
  // has not closed yet (full paths, the folder, "/" and the name), from
  // every change the system has told so far; reading them forgets no
  // change, the next Wait still reports it. A file opened for writing
  // before it was watched counts from its next write. Empty where the
  // platform does not tell when a written file is closed: there, only a
  // change of a file's size or time tells that it is still being written.
  virtual QStringList FilesBeingWritten() = 0;
};

// The notification of the platform this program was built for.
std::unique_ptr<TChangeNotification> CreateChangeNotification();
