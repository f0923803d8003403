#include "chara/charathumbnailworker.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdlayerpicture.h"
#include "chara/psdfilecheck.h"
#include "chara/thumbnailcutout.h"
#include "chara/workerpriority.h"
#include "persistence/bitmapcache.h"
#include "persistence/debugoutput.h"
#include "persistence/exception.h"

void PaintScaledThumbnail(TPSDImageAviUtl2& Image, const TThumbnailCutout& Cutout, QImage& Bitmap) {
  const int width = Image.Width(), height = Image.Height();
  if (width <= 0 || height <= 0 || Bitmap.isNull()) return;
  const QRect target(0, 0, Bitmap.width(), Bitmap.height());
  const int scale = CutoutScale(Cutout.Scale, width, height);
  if (scale == 0) {
    const QRect fit = FitRect(width, height, target);
    if (fit.isEmpty()) return;
    const QImage picture = Image.RenderThumbnail(fit.width(), fit.height());
    QPainter painter(&Bitmap);
    painter.drawImage(fit.topLeft(), picture);
    return;
  }
  const QRect square = FitRect(scale, scale, target);
  if (square.isEmpty()) return;
  QPainter painter(&Bitmap);
  if (square.width() >= scale) {
    // Zoomed in past the thumbnail's resolution: sampling would lose pixels
    // the square shows, so the whole picture is rendered.
    DrawCutout(painter, square, Image.Bitmap(), {scale, Cutout.X, Cutout.Y});
    return;
  }
  // The canvas sampled so that the square is exactly the thumbnail's side;
  // the offsets shrink with it (to within a pixel).
  const double factor = double(square.width()) / double(scale);
  const int sampledWidth = std::max(1, int(std::lround(width * factor)));
  const int sampledHeight = std::max(1, int(std::lround(height * factor)));
  const QImage picture = Image.RenderThumbnail(sampledWidth, sampledHeight);
  DrawCutout(painter, square, picture,
             {square.width(), int(std::lround(Cutout.X * factor)), int(std::lround(Cutout.Y * factor))});
}

TCharaThumbnailWorker::TCharaThumbnailWorker(std::function<void(TCharaThumbnailResult&&)> Deliver)
    : FDeliver(std::move(Deliver)), FImage(std::make_unique<TPSDImageAviUtl2>()) {
  FThread = std::thread([this] { Run(); });
}

TCharaThumbnailWorker::~TCharaThumbnailWorker() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    FBusy -= int(FJobs.size());
    FJobs.clear();
  }
  FWake.notify_all();
  FThread.join();
}

void TCharaThumbnailWorker::Post(TCharaThumbnailJob Job) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FJobs.push_back(std::move(Job));
    ++FBusy;
  }
  FWake.notify_one();
}

void TCharaThumbnailWorker::DropWaiting(bool LoadAgain) {
  std::lock_guard<std::mutex> lock(FLock);
  FBusy -= int(FJobs.size());
  FJobs.clear();
  FReload = FReload || LoadAgain;
}

bool TCharaThumbnailWorker::Idle() const { return FBusy.load() == 0; }

void TCharaThumbnailWorker::Run() {
  // Thumbnails may come a little later; the user's clicks may not.
  LowerCurrentThreadPriority();
  for (;;) {
    TCharaThumbnailJob job;
    {
      std::unique_lock<std::mutex> lock(FLock);
      FWake.wait(lock, [this] { return FStop || !FJobs.empty(); });
      if (FStop) return;
      job = std::move(FJobs.front());
      FJobs.pop_front();
      if (FReload) {
        FReload = false;
        FLoadedFile.clear();
      }
    }
    TCharaThumbnailResult result = Draw(std::move(job));
    // Not under the lock: the owner never waits for this thread while it
    // hands over. The destructor joins, so nothing comes after it.
    FDeliver(std::move(result));
    --FBusy;
  }
}

QString TCharaThumbnailWorker::Load(const QString& FileName) {
  const QFileInfo info(FileName);
  const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
  const qint64 size = info.exists() ? info.size() : -1;
  if (!FLoadedFile.isEmpty() && FileName == FLoadedFile && stamp == FLoadedStamp && size == FLoadedSize)
    return FLoadError;
  FLoadedFile = FileName;
  FLoadedStamp = stamp;
  FLoadedSize = size;
  FLoadError = LoadPsdFile(*FImage, FileName);
  return FLoadError;
}

TCharaThumbnailResult TCharaThumbnailWorker::Draw(TCharaThumbnailJob&& Job) {
  TCharaThumbnailResult result;
  result.Job = std::move(Job);
  const TCharaThumbnailJob& job = result.Job;
  try {
    result.Error = Load(job.FileName);
    if (!result.Error.isEmpty()) return result;
    if (job.State) job.State(*FImage);
    FImage->Invalidate();
    QImage picture(job.Size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    PaintScaledThumbnail(*FImage, job.Cutout, picture);
    result.Picture = picture;
  } catch (const std::exception& e) {
    // Drawn from a file that changed or is damaged past its records: the
    // next job looks at the file afresh.
    result.Error = PsdErrorText(job.FileName, e);
    FLoadedFile.clear();
    return result;
  }
  if (job.CacheFolder.isEmpty()) return result;
  try {
    const TCachePicture written =
        WriteCachePicture(job.CacheFolder, result.Picture.convertToFormat(QImage::Format_ARGB32));
    result.CacheFileName = written.FileName;
    result.CreatedAt = written.CreatedAt;
  } catch (const std::exception& e) {
    // The thumbnail is shown all the same; it is only not kept.
    OutputDebugText(DescribeException(QStringLiteral("Character thumbnail cache"), e));
  }
  return result;
}
