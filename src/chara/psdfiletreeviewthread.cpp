#include "chara/psdfiletreeviewthread.h"

#include <QCoreApplication>

const QEvent::Type TPsdTreeChildEvent::kType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type TPsdTreeDoneEvent::kType = QEvent::Type(QEvent::registerEventType());

TPsdFileTreeViewThread::TPsdFileTreeViewThread(QObject* Receiver, QTreeWidgetItem* Parent,
                                               std::vector<TPsdFileTree*> Children, int Generation)
    : FReceiver(Receiver), FParentNode(Parent), FChildren(std::move(Children)), FGeneration(Generation) {}

void TPsdFileTreeViewThread::run() {
  for (TPsdFileTree* child : FChildren) {
    if (isInterruptionRequested()) return;
    QCoreApplication::postEvent(FReceiver, new TPsdTreeChildEvent(FGeneration, FParentNode, child));
    // Waits in short slices so that a stop request is seen at once even when
    // the view never gets round to the event (it is being destroyed).
    while (!FHandled.tryAcquire(1, 5))
      if (isInterruptionRequested()) return;
  }
  QCoreApplication::postEvent(FReceiver, new TPsdTreeDoneEvent(FGeneration));
}
