#include "chara/charathumbnaillistview.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

#include "chara/psd/filebytes.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdlayerpicture.h"
#include "chara/thumbnailcutout.h"
#include "chara/thumbnailscaleitem.h"
#include "controls/guardedcall.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapcache.h"
#include "persistence/debugoutput.h"

namespace {

// Pictures held in memory beyond this are all dropped (they come back from
// the disk cache): a few hundred thumbnails of the largest size fit.
constexpr qint64 kPictureBudgetBytes = 64ll << 20;

QString ErrorText(const std::exception& E) {
  if (const auto* own = dynamic_cast<const Exception*>(&E)) return own->Message();
  return QString::fromLocal8Bit(E.what());
}

}  // namespace

std::shared_ptr<TBitmapCache> CharaThumbnailCache(const QString& Sub) {
  static QHash<QString, std::weak_ptr<TBitmapCache>> shared;
  const QString folder = AppFolderRoot().isEmpty() ? QString() : GetAppSubFolder(Sub);
  std::shared_ptr<TBitmapCache> cache = shared.value(Sub).lock();
  if (cache && cache->CacheFolder() == folder) return cache;
  cache = std::make_shared<TBitmapCache>();
  if (!folder.isEmpty()) cache->OpenCacheFolder(folder);
  shared.insert(Sub, cache);
  return cache;
}

QString CutoutKeyText(const ThumbnailScaleItem& Item) {
  return QStringLiteral("|%1,%2,%3;")
      .arg(Item.ThumbnailScale())
      .arg(Item.ThumbnailX())
      .arg(Item.ThumbnailY());
}

void PaintScaledThumbnail(TPSDImageAviUtl2& Image, const ThumbnailScaleItem& Item, QImage& Bitmap) {
  const int width = Image.Width(), height = Image.Height();
  if (width <= 0 || height <= 0 || Bitmap.isNull()) return;
  const QRect target(0, 0, Bitmap.width(), Bitmap.height());
  const int scale = CutoutScale(Item.ThumbnailScale(), width, height);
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
    DrawCutout(painter, square, Image.Bitmap(), {scale, Item.ThumbnailX(), Item.ThumbnailY()});
    return;
  }
  // The canvas sampled so that the square is exactly the thumbnail's side;
  // the offsets shrink with it (to within a pixel).
  const double factor = double(square.width()) / double(scale);
  const int sampledWidth = std::max(1, int(std::lround(width * factor)));
  const int sampledHeight = std::max(1, int(std::lround(height * factor)));
  const QImage picture = Image.RenderThumbnail(sampledWidth, sampledHeight);
  DrawCutout(painter, square, picture,
             {square.width(), int(std::lround(Item.ThumbnailX() * factor)),
              int(std::lround(Item.ThumbnailY() * factor))});
}

TCharaThumbnailListView::TCharaThumbnailListView(const QString& CacheSub, QWidget* AOwner)
    : TListViewThumbnailEditScale(AOwner), FCache(CharaThumbnailCache(CacheSub)) {}

// The worker asks this view for pictures; it ends before the cache goes.
TCharaThumbnailListView::~TCharaThumbnailListView() { BeginThumbnailUpdate(-1); }

void TCharaThumbnailListView::ReportError(const QString& Message) {
  if (FReported.contains(Message)) return;
  FReported.insert(Message);
  OutputDebugText(QStringLiteral("Character thumbnails: ") + Message);
  if (OnError) RunGuarded(QStringLiteral("OnError"), [&] { OnError(Message); });
}

void TCharaThumbnailListView::ClearPicture() {
  try {
    // Four bytes without the signature: an image with no canvas and no layers.
    PSDImage()->LoadFromBytes(std::make_shared<const TFileBytes>(QByteArrayLiteral("none")));
  } catch (const std::exception& e) {
    OutputDebugText(DescribeException(QStringLiteral("Character thumbnails: clearing the picture"), e));
  }
}

bool TCharaThumbnailListView::LoadPicture(const QString& FileName) {
  TPSDImageAviUtl2& image = *PSDImage();
  const QFileInfo info(FileName);
  const bool exists = !FileName.isEmpty() && info.isFile();
  // A file changed on disk since it was loaded (or since it failed) is
  // loaded again; a missing file is looked for again every time.
  if (exists && FileName == FLoadedFile && image.LoadCount() == FLoadedCount &&
      info.lastModified() == FLoadedStamp)
    return !FLoadFailed;
  FLoadedFile = FileName;
  FLoadedStamp = exists ? info.lastModified() : QDateTime();
  FLoadFailed = true;
  QString error;
  if (FileName.isEmpty()) {
    // No character: nothing to show and nothing to report.
    ClearPicture();
    FLoadedCount = image.LoadCount();
    return false;
  }
  if (!exists) {
    error = FileName + QStringLiteral(": the PSD file does not exist");
  } else {
    try {
      image.LoadFromFile(FileName);
      // Bytes without the PSD signature load as an image without a canvas.
      if (image.Width() > 0 && image.Height() > 0)
        FLoadFailed = false;
      else
        error = FileName + QStringLiteral(": not a PSD file");
    } catch (const std::exception& e) {
      error = FileName + QStringLiteral(": ") + ErrorText(e);
    }
  }
  if (FLoadFailed) {
    ClearPicture();
    ReportError(error);
  }
  FLoadedCount = image.LoadCount();
  return !FLoadFailed;
}

bool TCharaThumbnailListView::RenderPicture() {
  try {
    PSDImage()->Render();
    return true;
  } catch (const std::exception& e) {
    FailPicture(PSDImage()->FileName() + QStringLiteral(": ") + ErrorText(e));
    return false;
  }
}

void TCharaThumbnailListView::FailPicture(const QString& Message) {
  ClearPicture();
  FLoadFailed = true;
  FLoadedCount = PSDImage()->LoadCount();
  ReportError(Message);
}

void TCharaThumbnailListView::Remember(const QString& Key, const QImage& Picture) {
  const qint64 bytes = Picture.sizeInBytes();
  if (FPictureBytes + bytes > kPictureBudgetBytes) {
    FPictures.clear();
    FPictureBytes = 0;
  }
  FPictures.insert(Key, Picture);
  FPictureBytes += bytes;
}

bool TCharaThumbnailListView::FetchThumbnail(int Index, QImage& Bitmap, bool Render) {
  const QString key = ThumbnailKey(Index);
  ThumbnailScaleItem* item = ScaleItem(Index);
  if (key.isEmpty() || !item || Bitmap.isNull()) return false;
  const int width = Bitmap.width(), height = Bitmap.height();
  const QString memoryKey = key + QStringLiteral("@%1x%2").arg(width).arg(height);
  const auto held = FPictures.constFind(memoryKey);
  if (held != FPictures.cend()) {
    Bitmap = *held;
    return true;
  }
  if (const TBitmapCacheItem* entry = FCache->FindCacheItem(key, width, height)) {
    // The key names no file, so the cache cannot tell a thumbnail made
    // before the PSD last changed: that is judged here.
    const QFileInfo source(ThumbnailSource(Index));
    const QDateTime made = entry->CreatedAt();
    QImage cached;
    if (source.isFile() && (!made.isValid() || source.lastModified() > made))
      FCache->DeleteCacheItem(key, width, height);
    else if (FCache->GetCache(key, width, height, cached) && cached.size() == Bitmap.size()) {
      Bitmap = cached.convertToFormat(Bitmap.format());
      Remember(memoryKey, Bitmap);
      return true;
    }
  }
  if (!Render || !PreparePicture(Index)) return false;
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  try {
    PaintScaledThumbnail(*PSDImage(), *item, picture);
  } catch (const std::exception& e) {
    FailPicture(PSDImage()->FileName() + QStringLiteral(": ") + ErrorText(e));
    return false;
  }
  Bitmap = picture.convertToFormat(Bitmap.format());
  Remember(memoryKey, Bitmap);
  try {
    FCache->AddCache(key, width, height, picture.convertToFormat(QImage::Format_ARGB32));
  } catch (const Exception& e) {
    // The thumbnail is shown all the same; it is only not kept.
    OutputDebugText(DescribeException(QStringLiteral("Character thumbnail cache"), e));
  }
  return true;
}

void TCharaThumbnailListView::DoGetDisplayBitmap(int Index, QImage& Bitmap) {
  // Also called while a row paints: a cache index that cannot be written
  // must not leave the paint event.
  RunGuarded(QStringLiteral("Character thumbnail"), [&] { FetchThumbnail(Index, Bitmap, FRendering); });
}

void TCharaThumbnailListView::ThumbnailDrawMessage(int Index) {
  struct TRendering {
    bool& Flag;
    explicit TRendering(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TRendering() { Flag = false; }
  } rendering(FRendering);
  if (ViewStyle() == TViewStyle::vsReport && Items()->IsValid(Index)) {
    // Report rows are painted straight from the cache; this request is
    // where a row the cache lacks is rendered into it.
    QImage bitmap(BitmapSize(), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    FetchThumbnail(Index, bitmap, true);
  }
  TListViewThumbnailEditScale::ThumbnailDrawMessage(Index);
}

void TCharaThumbnailListView::DoThumbnailDblClick() {
  const int index = ItemIndex();
  ThumbnailScaleItem* item = ScaleItem(index);
  if (!item || !PreparePicture(index) || !RenderPicture()) return;
  FEditKey = ThumbnailKey(index);
  BeginEditThumbnail(item);
}

void TCharaThumbnailListView::DoScaleEdited() {
  const int index = EditIndex();
  if (!ScaleItem(index)) return;
  if (!FEditKey.isEmpty()) ForgetThumbnails(FEditKey);
  ForgetThumbnails(ThumbnailKey(index));
  FEditKey.clear();
  ReLoadThumbnail(index);
  SaveCutout();
}

void TCharaThumbnailListView::ForgetThumbnails(const QString& Prefix) {
  QSet<QString> keys;
  for (const TBitmapCacheItem* entry : *FCache)
    if (entry->UID().startsWith(Prefix)) keys.insert(entry->UID());
  for (const QString& key : keys) FCache->DeleteCacheItem(key, 0, -1);
  for (auto it = FPictures.begin(); it != FPictures.end();) {
    if (it.key().startsWith(Prefix)) {
      FPictureBytes -= it->sizeInBytes();
      it = FPictures.erase(it);
    } else {
      ++it;
    }
  }
}

void TCharaThumbnailListView::ForgetPictures() {
  FPictures.clear();
  FPictureBytes = 0;
  FReported.clear();
  FLoadedFile.clear();
  FLoadedCount = -1;
}
