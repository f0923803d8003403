#pragma once

#include <QList>

#include "controls/listviewthumbnail.h"

// A thumbnail list whose owner is the test: it records each draw request as
// the worker made it, and whether the worker was waiting for it then.
class TRecordingThumbnailList : public TListViewThumbnail {
  Q_OBJECT
 public:
  // Hands the list a draw request as if the worker had posted it.
  void Request(int Index) { ThumbnailDrawMessage(Index); }
  using TListViewThumbnail::TListViewThumbnail;

  QList<int> Requests;
  bool WorkerWaitedEveryTime = true;

 protected:
  void ThumbnailDrawMessage(int Index) override {
    Requests.append(Index);
    WorkerWaitedEveryTime = WorkerWaitedEveryTime && !DrawComplete();
    TListViewThumbnail::ThumbnailDrawMessage(Index);
  }
};
