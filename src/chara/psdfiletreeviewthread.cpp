/*
 * Hands a folder's children to the receiver one event at a time from a worker thread. Run posts a
 * child, then sleeps on FWake until ChildHandled or Stop sets its flag under FLock. The done event
 * follows only when no stop has been seen by then.
 */
#include "chara/psdfiletreeviewthread.h"

#include <QCoreApplication>

const QEvent::Type TPsdTreeChildEvent::kType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type TPsdTreeDoneEvent::kType = QEvent::Type(QEvent::registerEventType());

namespace {

std::atomic<unsigned> GPosted{0};

// The one place the worker enters Qt.
void PostTreeEvent(QObject* Receiver, QEvent* Event) {
  GPosted.fetch_add(1, std::memory_order_release);
  QCoreApplication::postEvent(Receiver, Event);
}

}  // namespace

void TPsdFileTreeViewThread::AcquirePosted() { (void)GPosted.load(std::memory_order_acquire); }

TPsdFileTreeViewThread::TPsdFileTreeViewThread(QObject* Receiver, QTreeWidgetItem* Parent,
                                               std::vector<TPsdFileTree*> Children, int Generation)
    : FReceiver(Receiver), FParentNode(Parent), FChildren(std::move(Children)), FGeneration(Generation) {
  // Started in the body, once the members Run uses have been initialised.
  FThread = std::thread([this] { Run(); });
}

TPsdFileTreeViewThread::~TPsdFileTreeViewThread() { Stop(); }

void TPsdFileTreeViewThread::ChildHandled() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FHandled = true;
  }
  FWake.notify_one();
}

void TPsdFileTreeViewThread::Stop() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
  }
  FWake.notify_one();
  // A second Stop, such as the destructor's after an explicit one, finds nothing left to join.
  if (FThread.joinable()) FThread.join();
}

void TPsdFileTreeViewThread::Run() {
  for (TPsdFileTree* child : FChildren) {
    std::unique_lock<std::mutex> lock(FLock);
    if (FStop) break;
    // Cleared before the post, because the answer may arrive before the wait begins; clearing it
    // afterwards could lose that answer and leave the worker asleep.
    FHandled = false;
    lock.unlock();
    PostTreeEvent(FReceiver, new TPsdTreeChildEvent(FGeneration, FParentNode, child));
    lock.lock();
    // The view may never get round to the event (it is being destroyed):
    // a stop request ends the wait as well.
    FWake.wait(lock, [this] { return FHandled || FStop; });
    if (FStop) break;
  }
  bool stopped;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    stopped = FStop;
  }
  if (!stopped) PostTreeEvent(FReceiver, new TPsdTreeDoneEvent(FGeneration));
  FFinished.store(true);
}
