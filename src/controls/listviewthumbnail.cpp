/*
 * Fills a list's thumbnails one at a time: a worker thread sets the pace, and the list's own
 * thread paints. The worker posts a request for an item not flagged ready, event() answers it
 * through ThumbnailDrawMessage, and FDrawComplete lets the worker go on. In icon style the picture
 * is stored in the image list; in report style only the flag is set, and DrawItem paints the row
 * through the owner's handler. Adding or clearing rows stops the worker first.
 */
#include "controls/listviewthumbnail.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <atomic>
#include <cmath>

#include "controls/guardedcall.h"
#include "controls/rowstripes.h"

namespace {

// The worker's request to draw one item, posted to the list.
const QEvent::Type kThumbnailDrawEvent = QEvent::Type(QEvent::User + 1280);

// Released by a worker after it made an event and before it posts it,
// acquired by the list before it reads one: Qt's queue hands the event over
// too, but with locks that thread checkers cannot see.
std::atomic<int> GPosted{0};

class TThumbnailDrawEvent : public QEvent {
 public:
  TThumbnailDrawEvent(int AIndex, int AGeneration)
      : QEvent(kThumbnailDrawEvent), Index(AIndex), Generation(AGeneration) {}
  const int Index;
  const int Generation;
};

}  // namespace

void PostFromWorker(QObject* Receiver, QEvent* Event) {
  GPosted.fetch_add(1, std::memory_order_release);
  QCoreApplication::postEvent(Receiver, Event);
}

void TListViewThumbnail::AcquirePosted() { (void)GPosted.load(std::memory_order_acquire); }

// ---- worker

TListViewThumbnailThread::TListViewThumbnailThread(TListViewThumbnail* AOwner, int ItemCount, int Generation)
    : FOwner(AOwner), FItemCount(ItemCount), FGeneration(Generation) {}

void TListViewThumbnailThread::run() {
  // Set by a destructor so that each way out of run(), early returns included, publishes the
  // worker's writes for AcquireEnded.
  struct TEnd {
    std::atomic<bool>& Ended;
    ~TEnd() { Ended.store(true, std::memory_order_release); }
  } end{FEnded};
  while (!isInterruptionRequested()) {
    const int index = FNextIndex.load();
    if (index < 0) {
      msleep(10);
      continue;
    }
    // Past the items there is nothing to ask for: end rather than spin.
    if (index >= FItemCount) return;
    if (!FOwner->FThumbReady.Get(index)) {
      // Cleared before the request is posted: the list may answer at once, and clearing afterwards
      // would wipe out that answer and leave the worker waiting until interrupted.
      FOwner->FDrawComplete.store(false);
      FOwner->PostDraw(index, FGeneration);
      while (!FOwner->FDrawComplete.load() && !isInterruptionRequested()) msleep(1);
      if (isInterruptionRequested()) return;
      msleep(kPauseMs);
    }
    if (index + 1 >= FItemCount) return;
    FNextIndex.store(index + 1);
  }
}

// ---- list

TListViewThumbnail::TListViewThumbnail(QWidget* AOwner) : TListViewEx(AOwner) {
  FBitmap = QImage(96, 96, QImage::Format_ARGB32_Premultiplied);
  Images().SetSize(96, 96);
  DisableIcons();
}

TListViewThumbnail::~TListViewThumbnail() { StopWorker(); }

void TListViewThumbnail::PostDraw(int Index, int Generation) {
  PostFromWorker(this, new TThumbnailDrawEvent(Index, Generation));
}

bool TListViewThumbnail::IsWorkerRunning() const {
  return (FThread && FThread->isRunning()) || ThumbnailsPending();
}

bool TListViewThumbnail::WaitWorker(int TimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Events are processed while waiting because the drawing runs on this thread; a plain wait would
  // leave the worker without its answer.
  while (IsWorkerRunning()) {
    if (clock.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QCoreApplication::processEvents();
  return true;
}

void TListViewThumbnail::StartWorker(int From) {
  StopWorker();
  // In icon style item I's picture lives in slot I, so drawing it again
  // replaces the picture instead of adding one.
  if (ViewStyle() != TViewStyle::vsReport && ImagesAttached()) Images().SetCount(Items()->Count());
  // Requests still queued from an earlier worker carry the old number, so event() drops them and
  // they cannot set FDrawComplete for the new one.
  ++FGeneration;
  FThread = new TListViewThumbnailThread(this, Items()->Count(), FGeneration);
  FThread->SetNextIndex(From);
  FThread->start();
}

void TListViewThumbnail::StopWorker() {
  if (!FThread) return;
  // The worker may be waiting for a drawing that this thread, blocked in wait(), cannot deliver;
  // its loop also tests for interruption, so it still ends.
  FThread->requestInterruption();
  FThread->wait();
  FThread->AcquireEnded();
  delete FThread;
  FThread = nullptr;
}

bool TListViewThumbnail::event(QEvent* Event) {
  AcquirePosted();
  if (Event->type() != kThumbnailDrawEvent) return TListViewEx::event(Event);
  const auto* draw = static_cast<TThumbnailDrawEvent*>(Event);
  // A request left over from a stopped worker answers nobody.
  if (draw->Generation != FGeneration) return true;
  RunGuarded(QStringLiteral("Thumbnail draw"), [&] { ThumbnailDrawMessage(draw->Index); });
  // Set even when the index was out of range and nothing was drawn: the worker waits for an
  // answer, not for a picture.
  FDrawComplete.store(true);
  return true;
}

void TListViewThumbnail::ThumbnailDrawMessage(int Index) {
  // A request can outlive its row: stopping the worker changes neither the queue nor the
  // generation, so one may still arrive after rows were removed.
  if (!Items()->IsValid(Index)) return;
  FDrawIndex = Index;
  if (ViewStyle() != TViewStyle::vsReport && ImagesAttached()) {
    FBitmap.fill(Qt::white);
    DoGetDisplayBitmap(Index, FBitmap);
    if (Index >= Images().Count()) Images().SetCount(Index + 1);
    Images().Replace(Index, FBitmap);
    Items()->SetImageIndex(Index, Index);
  }
  FThumbReady.Set(Index, true);
  viewport()->update(visualRect(Items()->index(Index)));
}

void TListViewThumbnail::SetThumbnailSize(TViewStyle AStyle, int AHeight, int AWidth,
                                          bool AThumbnailVisible) {
  // Stopped before any flag is reset: the worker reads them.
  StopWorker();
  DisableIcons();
  FDrawThmbnail = AThumbnailVisible;
  Images().Clear();
  SetViewStyle(AStyle);
  if (AWidth > 0 && AHeight > 0) {
    if (AStyle == TViewStyle::vsReport) {
      // Twice the size, in device pixels, so the stretched thumbnail stays sharp.
      const double scale = 2 * devicePixelRatioF();
      // At a device pixel ratio of 1.5 the scale is 3, so a 100 by 80 thumbnail gets a 300 by 240
      // bitmap.
      FBitmap = QImage(int(std::lround(AWidth * scale)), int(std::lround(AHeight * scale)),
                       QImage::Format_ARGB32_Premultiplied);
    } else {
      FBitmap = QImage(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    }
    SetImageSizeWH(AWidth, AHeight);
    Images().Clear();
    Items()->SetAllImageIndexes(-1);
    FThumbReady.Reset(Items()->Count());
  }
  viewport()->update();
  if (FDrawThmbnail && Items()->Count() > 0) StartWorker(0);
}

void TListViewThumbnail::BeginThumbnailUpdate(int Index) {
  SetShowColumnHeaders(false);
  StopWorker();
  // For -1 the start is the row count, which EndThumbnailUpdate rejects unless rows were added in
  // between: with 10 rows it is 10, and one appended row makes the worker start there.
  FDrawIndex = Index == -1 ? Items()->Count() : Index;
}

void TListViewThumbnail::EndThumbnailUpdate() {
  setUpdatesEnabled(false);
  ClearColumns();
  AddColumn(QString(), 50);
  FitThumbnailColumn();
  setUpdatesEnabled(true);
  if (FDrawThmbnail && FDrawIndex >= 0 && FDrawIndex < Items()->Count()) StartWorker(FDrawIndex);
}

void TListViewThumbnail::Refresh() {
  BeginThumbnailUpdate(0);
  Items()->SetAllImageIndexes(-1);
  FThumbReady.Reset(Items()->Count());
  EndThumbnailUpdate();
  viewport()->update();
}

void TListViewThumbnail::ReLoadThumbnail(int Index) {
  if (!Items()->IsValid(Index)) return;
  BeginThumbnailUpdate(Index);
  Items()->SetImageIndex(Index, -1);
  FThumbReady.Set(Index, false);
  EndThumbnailUpdate();
}

// Starting at row 0 also picks up rows before Index that a stopped worker had not reached; ready
// rows cost only a flag check.
void TListViewThumbnail::RedrawThumbnail(int Index) {
  if (!Items()->IsValid(Index)) return;
  BeginThumbnailUpdate(0);
  Items()->SetImageIndex(Index, -1);
  FThumbReady.Set(Index, false);
  EndThumbnailUpdate();
}

void TListViewThumbnail::ForgetThumbnail(int Index) {
  if (!Items()->IsValid(Index)) return;
  // The flag is cleared first: a worker that reads it meanwhile asks for the
  // item again, and a drawing that follows finds its slot empty.
  if (Index < FThumbReady.Size()) FThumbReady.Set(Index, false);
  Items()->SetImageIndex(Index, -1);
  Images().Release(Index);
}

int TListViewThumbnail::AddThumbnailItem(const QString& FileName, int Index) {
  // Items change only while the worker is stopped.
  StopWorker();
  const int row = Index == -1 ? Items()->Add() : Items()->Insert(Index);
  if (row < 0) return -1;
  Items()->SetImageIndex(row, -1);
  // An inserted row moves the later ones down, so its flag is inserted too, not written over that
  // of the row that stood there.
  if (Index == -1)
    FThumbReady.Set(row, false);
  else
    FThumbReady.Insert(row);
  QString caption = QFileInfo(FileName).completeBaseName();
  DoGetDisplayText(row, 0, caption);
  Items()->SetCaption(row, caption);
  // Column 0 is the caption, so cell 0 belongs to column 1. A cell is added even when its text is
  // empty, which keeps later cells in their columns.
  for (int c = 1; c < ColumnCount(); ++c) {
    QString text;
    DoGetDisplayText(row, c, text);
    Items()->AddSubItem(row, text);
  }
  return row;
}

void TListViewThumbnail::AddThumbnailItems(const QStringList& Captions) {
  StopWorker();
  const int first = Items()->Count();
  Items()->AddRows(Captions);
  for (int row = first; row < Items()->Count(); ++row) {
    FThumbReady.Set(row, false);
    for (int c = 1; c < ColumnCount(); ++c) {
      QString text;
      DoGetDisplayText(row, c, text);
      Items()->AddSubItem(row, text);
    }
  }
}

void TListViewThumbnail::Clear() {
  StopWorker();
  TListViewEx::Clear();
  FThumbReady.Reset(0);
}

void TListViewThumbnail::DoGetDisplayText(int Index, int Column, QString& Text) {
  if (OnGetDisplayText) OnGetDisplayText(this, Index, Column, Text);
}

void TListViewThumbnail::DoGetDisplayBitmap(int Index, QImage& Bitmap) {
  if (OnGetDisplayBitmap) OnGetDisplayBitmap(this, Index, Bitmap);
}

void TListViewThumbnail::DoListViewAutoSize() { AutoAdjustColumnWidth(0); }

void TListViewThumbnail::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  const bool active = State.Selected || State.Focused;
  const TStripeColors colors = StripeColors(Index, active);
  Painter.fillRect(Rect, colors.Back);
  const int rowHeight = Rect.height();
  if (FDrawThmbnail && !FBitmap.isNull()) {
    // One scratch image serves all rows, so the white fill removes the previous picture. The
    // owner's handler runs at each repaint of a row here, so a slow one slows scrolling.
    FBitmap.fill(Qt::white);
    DoGetDisplayBitmap(Index, FBitmap);
    // The smaller ratio fits the picture into a square of the row's height: a 320 by 240 bitmap in
    // a 60-pixel row takes 0.1875 rather than 0.25 and is drawn 60 by 45.
    const double scale = std::min(double(rowHeight) / FBitmap.width(), double(rowHeight) / FBitmap.height());
    const QRectF target(0, Rect.top(), FBitmap.width() * scale, FBitmap.height() * scale);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(target, FBitmap);
    // Rows that are not active show their thumbnail a little darker.
    if (!active) Painter.fillRect(target, QColor(0, 0, 0, 40));
  }
  QString caption = Items()->Caption(Index);
  DoGetDisplayText(Index, 0, caption);
  // The text starts 8 pixels past a square of the row's height, with or without a thumbnail: a row
  // 300 wide and 60 high at left 0 gives it pixels 68 to 299, a width of 232. A row too narrow for
  // that gives width 0.
  const QRect text(Rect.left() + rowHeight + 8, Rect.top(),
                   std::max(0, Rect.right() - Rect.left() - rowHeight - 7), Rect.height());
  Painter.setPen(colors.Text);
  Painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   Painter.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
}
