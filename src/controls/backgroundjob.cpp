#include "controls/backgroundjob.h"

#include <QMetaObject>

#include "controls/guardedcall.h"

TBackgroundJob::~TBackgroundJob() { Abandon(); }

void TBackgroundJob::Abandon() {
  FDone = nullptr;
  if (FThread.joinable()) FThread.join();
}

void TBackgroundJob::Start(std::function<void()> Work, std::function<void(std::exception_ptr)> Done) {
  Finish();
  if (FThread.joinable()) FThread.join();
  FDone = std::move(Done);
  FError = nullptr;
  const quint64 ticket = ++FTicket;
  FThread = std::thread([this, Work = std::move(Work), ticket] {
    try {
      Work();
    } catch (...) {
      FError = std::current_exception();
    }
    // Queued to the owner: dropped by Qt when the owner is gone first.
    QMetaObject::invokeMethod(
        FOwner, [this, ticket] { RunDone(ticket); }, Qt::QueuedConnection);
  });
}

void TBackgroundJob::RunHere(const std::function<void()>& Work,
                             const std::function<void(std::exception_ptr)>& Done) {
  Finish();
  std::exception_ptr error;
  try {
    Work();
  } catch (...) {
    error = std::current_exception();
  }
  RunGuarded(QStringLiteral("BackgroundJob"), [&] { Done(error); });
}

void TBackgroundJob::Finish() { RunDone(FTicket); }

void TBackgroundJob::RunDone(quint64 Ticket) {
  // A late end of a job that Finish already ended, or of one replaced since.
  if (Ticket != FTicket || !FDone) return;
  if (FThread.joinable()) FThread.join();
  const auto done = std::move(FDone);
  FDone = nullptr;
  RunGuarded(QStringLiteral("BackgroundJob"), [&] { done(FError); });
}
