#pragma once

#include <QEvent>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class QObject;
class QTreeWidgetItem;
class TPsdFileTree;

// A child node for the tree view to add below Parent; posted by the worker.
class TPsdTreeChildEvent : public QEvent {
 public:
  static const QEvent::Type kType;
  TPsdTreeChildEvent(int AGeneration, QTreeWidgetItem* AParent, TPsdFileTree* ATree)
      : QEvent(kType), Generation(AGeneration), Parent(AParent), Tree(ATree) {}
  const int Generation;
  QTreeWidgetItem* const Parent;
  TPsdFileTree* const Tree;
};

// The worker has posted every child of its folder.
class TPsdTreeDoneEvent : public QEvent {
 public:
  static const QEvent::Type kType;
  explicit TPsdTreeDoneEvent(int AGeneration) : QEvent(kType), Generation(AGeneration) {}
  const int Generation;
};

// Fills one folder of a layer tree view: posts one child event per child,
// in list order, each after the view has handled the one before (so the
// view draws one layer picture per turn of its event loop and stays
// responsive), then a done event. It never touches the view's widgets nor
// reads the layer tree: the view hands it the children's pointers, taken on
// the user-interface thread, and it only passes them back. Started at
// construction; Stop (also the destructor) asks it to end and joins it.
// Built on the standard library's threads and locks, so that thread
// checkers see every hand-over.
class TPsdFileTreeViewThread {
 public:
  // Receiver gets the events; Parent is the control node being filled.
  TPsdFileTreeViewThread(QObject* Receiver, QTreeWidgetItem* Parent, std::vector<TPsdFileTree*> Children,
                         int Generation);
  ~TPsdFileTreeViewThread();
  TPsdFileTreeViewThread(const TPsdFileTreeViewThread&) = delete;
  TPsdFileTreeViewThread& operator=(const TPsdFileTreeViewThread&) = delete;

  // The view has handled the last child event (user-interface thread).
  void ChildHandled();
  // Asks the worker to end and waits until it has; nothing is posted after.
  void Stop();
  bool Finished() const { return FFinished.load(); }
  // Called by the receiver before it reads or frees an event of a worker
  // (also one removed unread): pairs with the worker's release before each
  // post, so everything the worker wrote into the event is seen. Qt's event
  // queue hands events over as well, but with locks that thread checkers
  // cannot see; this states the hand-over in the language's own terms.
  static void AcquirePosted();

 private:
  void Run();

  QObject* const FReceiver;
  QTreeWidgetItem* const FParentNode;
  const std::vector<TPsdFileTree*> FChildren;
  const int FGeneration;
  std::mutex FLock;
  std::condition_variable FWake;
  bool FHandled = false;
  bool FStop = false;
  std::atomic<bool> FFinished{false};
  std::thread FThread;
};
