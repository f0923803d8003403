#pragma once

#include <QEvent>
#include <QSemaphore>
#include <QThread>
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
// the user-interface thread, and it only passes them back. The view stops
// it with requestInterruption() and joins it before it frees anything.
class TPsdFileTreeViewThread : public QThread {
  Q_OBJECT
 public:
  // Receiver gets the events; Parent is the control node being filled.
  TPsdFileTreeViewThread(QObject* Receiver, QTreeWidgetItem* Parent, std::vector<TPsdFileTree*> Children,
                         int Generation);
  // The view has handled the last child event (user-interface thread).
  void ChildHandled() { FHandled.release(); }

 protected:
  void run() override;

 private:
  QObject* const FReceiver;
  QTreeWidgetItem* const FParentNode;
  const std::vector<TPsdFileTree*> FChildren;
  const int FGeneration;
  QSemaphore FHandled;
};
