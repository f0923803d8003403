#pragma once

#include <QEvent>
#include <QImage>
#include <QThread>
#include <atomic>

#include "controls/listviewex.h"
#include "controls/thumbreadyflags.h"

class TListViewThumbnail;

// Posts Event, made on a worker thread, to Receiver, a thumbnail list, with
// the hand-over stated so that thread checkers see it (AcquirePosted).
void PostFromWorker(QObject* Receiver, QEvent* Event);

// The thumbnail worker: walks the items from a start index and, for each one
// not yet drawn, asks the list to draw it and waits until it has, with a
// pause after each, so the window stays responsive while a long list fills.
// It never draws and never touches the list's widgets; it ends after the
// last item or when its index leaves the items.
class TListViewThumbnailThread : public QThread {
  Q_OBJECT
 public:
  TListViewThumbnailThread(TListViewThumbnail* AOwner, int ItemCount, int Generation);
  void SetNextIndex(int AIndex) { FNextIndex.store(AIndex); }
  int NextIndex() const { return FNextIndex.load(); }
  // After wait(): everything run() did is seen (QThread's own wait is not
  // visible to thread checkers; this release and acquire are).
  void AcquireEnded() const { (void)FEnded.load(std::memory_order_acquire); }

  static constexpr int kPauseMs = 15;

 protected:
  void run() override;

 private:
  TListViewThumbnail* FOwner;
  std::atomic<int> FNextIndex{-1};
  std::atomic<bool> FEnded{false};
  const int FItemCount;
  const int FGeneration;
};

// A list view whose rows (report style) or icons carry thumbnails that the
// owner paints; they are produced one item at a time under the pacing of a
// worker thread. Items change only between BeginThumbnailUpdate and
// EndThumbnailUpdate, while the worker is stopped.
class TListViewThumbnail : public TListViewEx {
  Q_OBJECT
 public:
  explicit TListViewThumbnail(QWidget* AOwner = nullptr);
  ~TListViewThumbnail() override;

  // Style and thumbnail size; restarts the thumbnails from the first item.
  void SetThumbnailSize(TViewStyle AStyle, int AHeight, int AWidth, bool AThumbnailVisible);
  // Draws every thumbnail again.
  void Refresh();
  // Draws thumbnail Index again, going on from there.
  void ReLoadThumbnail(int Index);
  // Draws thumbnail Index again, going through all the others too.
  void RedrawThumbnail(int Index);
  // Drops item Index's picture without restarting the worker: the item shows
  // none until the worker draws it again, when it next passes the item. Lets
  // an owner keep only the pictures near the visible items. Any time.
  void ForgetThumbnail(int Index);
  // Stops the worker; the next thumbnail drawn is Index (-1: none).
  void BeginThumbnailUpdate(int Index);
  // One caption-less column; restarts the worker where the update said.
  void EndThumbnailUpdate();
  // Adds a row for a file (appended for Index -1); its caption is the file
  // name without folder and extension, offered to OnGetDisplayText, as is
  // every further cell. Returns the row, or -1 for a bad index.
  int AddThumbnailItem(const QString& FileName, int Index = -1);
  // Appends one row per caption at once, each without a picture yet; the
  // captions are taken as they are (OnGetDisplayText is asked for the
  // further cells only).
  void AddThumbnailItems(const QStringList& Captions);
  // Removes the rows and pictures (the worker stops first).
  void Clear() override;

  bool DrawThumbnail() const { return FDrawThmbnail; }
  bool ThumbReady(int Index) const { return FThumbReady.Get(Index); }
  bool DrawComplete() const { return FDrawComplete.load(); }
  int DrawIndex() const { return FDrawIndex; }
  QSize BitmapSize() const { return FBitmap.size(); }
  // The worker runs, or thumbnails it asked for are still being made.
  bool IsWorkerRunning() const;
  // Called before an event of PostFromWorker is read: pairs with its
  // release, so everything the worker wrote into the event is seen.
  static void AcquirePosted();
  // Waits for a running worker to end by itself (tests, benchmarks).
  bool WaitWorker(int TimeoutMs);

  std::function<void(QObject* Sender, int Index, int Column, QString& Text)> OnGetDisplayText;
  // Paints item Index's thumbnail into Bitmap (on the user-interface thread).
  std::function<void(QObject* Sender, int Index, QImage& Bitmap)> OnGetDisplayBitmap;

 protected:
  virtual void DoGetDisplayText(int Index, int Column, QString& Text);
  virtual void DoGetDisplayBitmap(int Index, QImage& Bitmap);
  // The worker's request to draw item Index.
  virtual void ThumbnailDrawMessage(int Index);
  // An owner that makes thumbnails elsewhere: some asked for are not in yet.
  virtual bool ThumbnailsPending() const { return false; }
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void DoListViewAutoSize() override;
  // The width EndThumbnailUpdate gives the new column: that of its widest
  // caption. An owner whose column always spans the view measures nothing.
  virtual void FitThumbnailColumn() { ColumnAlign(0); }
  bool event(QEvent* Event) override;

 private:
  friend class TListViewThumbnailThread;
  void StartWorker(int From);
  void StopWorker();
  void PostDraw(int Index, int Generation);

  TListViewThumbnailThread* FThread = nullptr;
  QImage FBitmap;
  int FDrawIndex = -1;
  std::atomic<bool> FDrawComplete{false};
  bool FDrawThmbnail = false;
  TThumbReadyFlags FThumbReady;
  int FGeneration = 0;
};
