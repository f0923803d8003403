#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "chara/thumbnailcutout.h"

class TPSDImageAviUtl2;

// One thumbnail for the worker to draw: which PSD, in which state, cut out
// how, at which size. Everything is a copy: the list may change meanwhile.
struct TCharaThumbnailJob {
  // The asker's number for this request; it answers only the newest one.
  quint64 Ticket = 0;
  QString Key;
  QString FileName;
  QSize Size;
  TThumbnailCutout Cutout;
  // Puts the worker's picture into the state the thumbnail shows; it runs
  // on the worker's thread, so it may hold values only.
  std::function<void(TPSDImageAviUtl2&)> State;
  // Where the worker writes the thumbnail as a cache picture; none when
  // empty.
  QString CacheFolder;
};

struct TCharaThumbnailResult {
  TCharaThumbnailJob Job;
  // Job.Size, premultiplied ARGB; null after an error.
  QImage Picture;
  // Why there is no picture (PsdErrorText form); empty on success.
  QString Error;
  // The cache picture written into Job.CacheFolder, and when; empty when
  // none was written.
  QString CacheFileName;
  QDateTime CreatedAt;
};

// Draws character thumbnails on a thread of its own, one job after another
// in the order given, with a PSD picture of its own: the user-interface
// thread never waits for a render and the windows' pictures are never
// touched. The PSD is loaded again when it changed on disk (time or size).
// Post, DropWaiting and Idle are for one thread (the owner's); Deliver runs
// on the worker's thread and must only hand the result over.
class TCharaThumbnailWorker {
 public:
  explicit TCharaThumbnailWorker(std::function<void(TCharaThumbnailResult&&)> Deliver);
  // Drops the waiting jobs and waits for the running one: no Deliver after.
  ~TCharaThumbnailWorker();
  TCharaThumbnailWorker(const TCharaThumbnailWorker&) = delete;
  TCharaThumbnailWorker& operator=(const TCharaThumbnailWorker&) = delete;

  void Post(TCharaThumbnailJob Job);
  // The jobs not yet started are never done. LoadAgain: the next job loads
  // its PSD afresh (the file may have been mended with the same time stamp).
  void DropWaiting(bool LoadAgain);
  // Nothing waiting and nothing running.
  bool Idle() const;

 private:
  void Run();
  TCharaThumbnailResult Draw(TCharaThumbnailJob&& Job);
  // Loads FileName unless the picture holds it as it is on disk now; the
  // error text, empty when loaded.
  QString Load(const QString& FileName);

  std::function<void(TCharaThumbnailResult&&)> FDeliver;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TCharaThumbnailJob> FJobs;
  // Jobs waiting and running: read without the lock, so that asking never
  // waits for a worker that the system has set aside.
  std::atomic<int> FBusy{0};
  bool FStop = false;
  bool FReload = false;

  // Only the worker's thread touches these.
  std::unique_ptr<TPSDImageAviUtl2> FImage;
  QString FLoadedFile;
  QDateTime FLoadedStamp;
  qint64 FLoadedSize = -1;
  QString FLoadError;

  std::thread FThread;
};

// Paints the visible layers of Image into Bitmap as a thumbnail cut out as
// Cutout says, as a full render fitted into the bitmap would show it, but
// sampled straight at the thumbnail's resolution (RenderThumbnail) whenever
// the cut-out is larger than the bitmap: a large PSD costs a few
// milliseconds, not a full render. A cut-out zoomed in past the bitmap's
// resolution renders Image whole. Raises what Render raises.
void PaintScaledThumbnail(TPSDImageAviUtl2& Image, const TThumbnailCutout& Cutout, QImage& Bitmap);
