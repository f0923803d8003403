#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <thread>

// Work too long for one frame of the user-interface thread, done on a thread
// of its own, one job at a time, its end handed back to the owner's thread.
// The owner is a QObject that holds this job as a member: the end runs from
// the owner's event loop (or from Finish) and never after the owner is gone.
// The work gets no widget and nothing the user-interface thread changes
// meanwhile; what it needs it is given as copies, or the owner holds still
// what it reads until the end has run. Owner's thread only.
class TBackgroundJob {
 public:
  explicit TBackgroundJob(QObject* Owner) : FOwner(Owner) {}
  // Waits for running work; its end is dropped.
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Finishes the job before, then runs Work on the job's thread and Done on
  // the owner's thread afterwards, with what Work threw (null when nothing).
  void Start(std::function<void()> Work, std::function<void(std::exception_ptr)> Done);
  // The same with both on the calling thread before it returns, for work
  // known to be short: one way through for the small case and the large.
  void RunHere(const std::function<void()>& Work, const std::function<void(std::exception_ptr)>& Done);
  // Started and its end not run yet.
  bool Busy() const { return bool(FDone); }
  // Waits for the work and runs its end now; nothing when no job is busy.
  // For the rare step that must have the result at once: it holds the
  // user-interface thread for what remains of the work.
  void Finish();
  // Waits for the work and drops its end: for an owner going away, which
  // must not run ends any more but must not race the work either.
  void Abandon();

 private:
  void RunDone(quint64 Ticket);

  QObject* FOwner;
  std::thread FThread;
  std::function<void(std::exception_ptr)> FDone;
  std::exception_ptr FError;
  quint64 FTicket = 0;
};
