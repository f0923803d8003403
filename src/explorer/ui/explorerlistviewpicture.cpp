#include "explorer/ui/explorerlistviewpicture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "controls/guardedcall.h"
#include "controls/shellicons.h"
#include "explorer/explorerhandover.h"
#include "explorer/explorerthumbnail.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapex.h"
#include "persistence/clipboard.h"
#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"
#include "persistence/usermessage.h"

namespace {

// The cache of the data folder's "Explorer/Cache" while any view uses it;
// a view made after the data folder moved opens the new one.
std::shared_ptr<TBitmapCache> SharedThumbnailCache() {
  static std::weak_ptr<TBitmapCache> shared;
  const QString folder =
      AppFolderRoot().isEmpty() ? QString() : GetAppSubFolder(QStringLiteral("Explorer/Cache"));
  std::shared_ptr<TBitmapCache> cache = shared.lock();
  if (cache && cache->CacheFolder() == folder) return cache;
  cache = std::make_shared<TBitmapCache>();
  if (!folder.isEmpty()) OpenThumbnailCache(*cache, folder);
  shared = cache;
  return cache;
}

// A folder or a file that is no picture shows its shell icon in place of a
// thumbnail. Icons are cached per type already, so none goes to the cache.
void DrawIconThumbnail(const QString& Path, QImage& Bitmap) {
  QPainter painter(&Bitmap);
  DrawShellIcon(painter, Bitmap.rect(), Path);
}

}  // namespace

TExplorerListViewPicture::TExplorerListViewPicture(QWidget* AOwner)
    : TExplorerListView(AOwner), FCache(SharedThumbnailCache()) {
  if (!FCache->CacheFolder().isEmpty())
    FCanonicalCache = QFileInfo(FCache->CacheFolder()).canonicalFilePath();
  FVisibleCheck.setSingleShot(true);
  FVisibleCheck.setInterval(30);
  connect(&FVisibleCheck, &QTimer::timeout, this, [this] {
    RunGuarded(QStringLiteral("Explorer thumbnails"), [this] { CheckVisibleThumbnails(); });
  });
  ApplyZoom(kStartZoomIndex);
}

TExplorerListViewPicture::~TExplorerListViewPicture() {
  Watch().Stop();
  // The worker asks this view for pictures; it ends before the cache goes.
  BeginThumbnailUpdate(-1);
}

bool TExplorerListViewPicture::IconPictures() const {
  return ViewStyle() != TViewStyle::vsReport && DrawThumbnail();
}

void TExplorerListViewPicture::ApplyZoom(int Index) {
  StoreZoomIndex(Index);
  const TZoom& zoom = kZoomTable[Index];
  SetThumbnailSize(zoom.ViewStyle, zoom.Size, zoom.Size, true);
  FitColumn();
  FVisibleCheck.start();
  DoZoomChange();
}

void TExplorerListViewPicture::ZoomIn() {
  if (ZoomIndex() < kMaxZoomIndex) ApplyZoom(ZoomIndex() + 1);
}

void TExplorerListViewPicture::ZoomOut() {
  if (ZoomIndex() > 0) ApplyZoom(ZoomIndex() - 1);
}

void TExplorerListViewPicture::SetZoomIndex(int Value) {
  if (Value >= 0 && Value <= kMaxZoomIndex) ApplyZoom(Value);
}

void TExplorerListViewPicture::DoWheelScrollRequest(int WheelDelta, Qt::KeyboardModifiers Shift,
                                                    bool& Handled) {
  if (!Shift.testFlag(Qt::ControlModifier)) {
    TExplorerListView::DoWheelScrollRequest(WheelDelta, Shift, Handled);
    return;
  }
  if (WheelDelta > 0) ZoomIn();
  if (WheelDelta < 0) ZoomOut();
  Handled = true;
}

bool TExplorerListViewPicture::InCacheFolder() const {
  if (FJudgedFolder != Folder()) {
    FJudgedFolder = Folder();
    FJudgedInCache = !FCanonicalCache.isEmpty() && QFileInfo(Folder()).canonicalFilePath() == FCanonicalCache;
  }
  return FJudgedInCache;
}

void TExplorerListViewPicture::DoGetDisplayBitmap(int Index, QImage& Bitmap) {
  TExplorerListView::DoGetDisplayBitmap(Index, Bitmap);
  if (Index < 0 || Index >= Files().Count() || Bitmap.isNull()) return;
  const QString path = Files().Files(Index)->FileName();
  const QFileInfo info(path);
  if (info.isDir()) {
    DrawIconThumbnail(path, Bitmap);
    return;
  }
  if (!info.isFile()) return;
  // Thumbnails of the cache's own pictures would be new pictures there,
  // which the watch of that folder would report, and so on.
  const bool cached = !InCacheFolder();
  const int w = Bitmap.width(), h = Bitmap.height();
  QImage thumbnail;
  if (cached && FCache->GetCache(path, w, h, thumbnail) && thumbnail.size() == Bitmap.size()) {
    Bitmap = thumbnail.convertToFormat(Bitmap.format());
    return;
  }
  if (cached) {
    // Just decoded, when the cache could not keep it.
    const auto decoded = FDecoded.constFind(path);
    if (decoded != FDecoded.cend() && decoded->size() == Bitmap.size()) {
      Bitmap = decoded->convertToFormat(Bitmap.format());
      return;
    }
    const auto undecodable = FUndecodable.constFind(path);
    if (undecodable != FUndecodable.cend() && *undecodable == info.lastModified()) {
      DrawIconThumbnail(path, Bitmap);
      return;
    }
    // Into the cache on a worker; the row is drawn again from there.
    RequestDecode(path, Bitmap.size());
    return;
  }
  thumbnail = QImage(w, h, QImage::Format_ARGB32);
  PaintCheckerboard(thumbnail);
  if (!DrawPictureFitted(path, thumbnail)) {
    DrawIconThumbnail(path, Bitmap);
    return;
  }
  Bitmap = thumbnail.convertToFormat(Bitmap.format());
}

void TExplorerListViewPicture::RequestDecode(const QString& Path, QSize Size) {
  const auto same = [&](const TDecodeRequest& Request) {
    return Request.Path == Path && Request.Size == Size;
  };
  if (FDecodeJob.Busy() && same(FDecoding)) return;
  FDecodeQueue.erase(std::remove_if(FDecodeQueue.begin(), FDecodeQueue.end(), same), FDecodeQueue.end());
  FDecodeQueue.push_back({Path, Size, QDateTime()});
  if (!FDecodeJob.Busy()) StartNextDecode();
}

bool TExplorerListViewPicture::WantsThumbnail(int Row, QSize Size) const {
  if (Row < 0) return false;
  // Hidden, it has no rows on screen to choose by.
  if (!isVisible()) return true;
  if (Size != BitmapSize()) return false;
  const auto [first, last] = IconPictures() ? KeptRows() : VisibleRows();
  return first >= 0 && Row >= first && Row <= last;
}

void TExplorerListViewPicture::StartNextDecode() {
  while (!FDecodeQueue.empty()) {
    TDecodeRequest request = FDecodeQueue.back();
    FDecodeQueue.pop_back();
    const int row = Files().IndexOfFileName(request.Path);
    if (!WantsThumbnail(row, request.Size)) {
      // Scrolled away meanwhile: asked for again once it comes near.
      if (row >= 0 && IconPictures()) ForgetThumbnail(row);
      continue;
    }
    // A picture rewritten while it is decoded is decoded again.
    request.Modified = QFileInfo(request.Path).lastModified();
    FDecoding = request;
    auto thumbnail = std::make_shared<QImage>(request.Size, QImage::Format_ARGB32);
    auto drawn = std::make_shared<bool>(false);
    FDecodeJob.Start(
        [thumbnail, drawn, path = request.Path] {
          PaintCheckerboard(*thumbnail);
          *drawn = DrawPictureFitted(path, *thumbnail);
        },
        [this, request, thumbnail, drawn](std::exception_ptr) {
          if (QFileInfo(request.Path).lastModified() == request.Modified)
            Decoded(request.Path, request.Size, *thumbnail, *drawn);
          else
            FDecodeQueue.insert(FDecodeQueue.begin(), {request.Path, request.Size, QDateTime()});
          StartNextDecode();
        });
    return;
  }
}

void TExplorerListViewPicture::Decoded(const QString& Path, QSize Size, const QImage& Thumbnail, bool Drawn) {
  if (Drawn) {
    try {
      FCache->AddCache(Path, Size.width(), Size.height(), Thumbnail);
    } catch (const Exception& e) {
      // The thumbnail is shown all the same; it is only not kept.
      OutputDebugText(DescribeException(QStringLiteral("Explorer thumbnail cache"), e));
    }
    // A cache that did not keep it leaves it held here a while, so that
    // showing it asks for no second decode.
    if (!FCache->FindCacheItem(Path, Size.width(), Size.height())) {
      if (FDecoded.size() >= kDecodedHeld) FDecoded.clear();
      FDecoded.insert(Path, Thumbnail);
    }
  } else {
    FUndecodable.insert(Path, QFileInfo(Path).lastModified());
  }
  const int row = Files().IndexOfFileName(Path);
  if (!WantsThumbnail(row, Size)) return;
  if (IconPictures())
    TExplorerListView::ThumbnailDrawMessage(row);
  else
    viewport()->update(visualRect(Items()->index(row)));
}

std::pair<int, int> TExplorerListViewPicture::VisibleRows() const {
  const int count = Items()->Count();
  const QRect view = viewport()->rect();
  if (count == 0 || view.isEmpty()) return {-1, -1};
  // Rows are laid out in index order, top to bottom: a binary search on
  // their rectangles finds the visible ones in a list of any length.
  const auto below = [&](int Row) { return visualRect(Items()->index(Row)).bottom() < view.top(); };
  const auto above = [&](int Row) { return visualRect(Items()->index(Row)).top() <= view.bottom(); };
  int low = 0, high = count;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (below(mid))
      low = mid + 1;
    else
      high = mid;
  }
  const int first = low;
  high = count;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (above(mid))
      low = mid + 1;
    else
      high = mid;
  }
  const int last = low - 1;
  if (first >= count || last < first) return {-1, -1};
  return {first, last};
}

std::pair<int, int> TExplorerListViewPicture::KeptRows() const {
  const auto [first, last] = VisibleRows();
  if (first < 0) return {-1, -1};
  const QSize size = BitmapSize();
  const qint64 bytes = std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
  const int visible = last - first + 1;
  const int budget = int(std::max<qint64>(visible, kPictureBudgetBytes / bytes));
  const int margin = std::min(visible, (budget - visible) / 2);
  return {std::max(0, first - margin), std::min(Items()->Count() - 1, last + margin)};
}

void TExplorerListViewPicture::ReleaseOutside(int First, int Last) {
  for (int row = 0; row < Items()->Count(); ++row)
    if ((row < First || row > Last) && Items()->ImageIndex(row) >= 0) ForgetThumbnail(row);
}

int TExplorerListViewPicture::HeldPictureCount() const {
  int held = 0;
  for (int row = 0; row < Items()->Count(); ++row) held += Items()->ImageIndex(row) >= 0;
  return held;
}

void TExplorerListViewPicture::ThumbnailDrawMessage(int Index) {
  if (!IconPictures()) {
    TExplorerListView::ThumbnailDrawMessage(Index);
    return;
  }
  const auto [first, last] = KeptRows();
  // A row far from the view is left for when it comes near: the worker
  // walks on, and the row is drawn once the view has moved there.
  if (first < 0 || Index < first || Index > last) return;
  // The budget counts the requested row too: a slow picture leaves no time
  // for others in the same go.
  QElapsedTimer clock;
  clock.start();
  TExplorerListView::ThumbnailDrawMessage(Index);
  // Visible rows whose thumbnails the cache holds come along, within a few
  // milliseconds: the worker's pause after each request would otherwise
  // set the pace for a screen of pictures that need no decoding.
  const auto [shownFirst, shownLast] = VisibleRows();
  const QSize size = BitmapSize();
  for (int row = std::max(shownFirst, Index + 1); row <= shownLast && clock.elapsed() < kCachedBatchMs;
       ++row) {
    if (ThumbReady(row) || row >= Files().Count() ||
        !FCache->FindCacheItem(Files().Files(row)->FileName(), size.width(), size.height()))
      continue;
    TExplorerListView::ThumbnailDrawMessage(row);
  }
  ReleaseOutside(first, last);
}

void TExplorerListViewPicture::CheckVisibleThumbnails() {
  if (!IconPictures()) return;
  const auto [first, last] = VisibleRows();
  if (first < 0) return;
  const auto [keepFirst, keepLast] = KeptRows();
  ReleaseOutside(keepFirst, keepLast);
  int missing = -1;
  for (int row = first; row <= last && missing < 0; ++row)
    if (!ThumbReady(row)) missing = row;
  if (missing < 0) return;
  // The worker walking just ahead of the missing row gets there by itself.
  if (IsWorkerRunning() && DrawIndex() >= first - 1 && DrawIndex() < missing) return;
  BeginThumbnailUpdate(missing);
  EndRowsUpdate();
}

int TExplorerListViewPicture::RedrawStartRow() const {
  if (!IconPictures()) return 0;
  return std::max(0, VisibleRows().first);
}

void TExplorerListViewPicture::RowsRearranged() {
  // In icon style a row's picture lives in the slot of its row number; rows
  // that moved point at another row's slot and are drawn afresh.
  if (ViewStyle() == TViewStyle::vsReport) return;
  for (int row = 0; row < Items()->Count(); ++row) {
    const int slot = Items()->ImageIndex(row);
    if (slot != row && (slot >= 0 || ThumbReady(row))) ForgetThumbnail(row);
  }
  FVisibleCheck.start();
}

void TExplorerListViewPicture::EntryUpdated(int Index) {
  FCache->DeleteCacheItem(Files().Files(Index)->FileName(), BitmapSize().width(), -1);
  FDecoded.remove(Files().Files(Index)->FileName());
  ForgetThumbnail(Index);
  FVisibleCheck.start();
}

void TExplorerListViewPicture::scrollContentsBy(int DX, int DY) {
  TExplorerListView::scrollContentsBy(DX, DY);
  FVisibleCheck.start();
}

void TExplorerListViewPicture::resizeEvent(QResizeEvent* Event) {
  TExplorerListView::resizeEvent(Event);
  FVisibleCheck.start();
}

void TExplorerListViewPicture::ItemPaste() {
  const QString folder = Folder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QImage picture;
  if (!GetClipboardPng(picture) && !GetClipboardBitmap(picture)) {
    if (OnRefuse)
      OnRefuse(QStringLiteral("クリップボードに画像がないため、貼り付けませんでした。"),
               TExplorerNotice::enRefusal);
    return;
  }
  const QString prefix = folder + QStringLiteral("Screenshot_");
  const QString name =
      MakeTimeStampName(kTimeStampFormat, QDateTime::currentDateTime(), QStringLiteral(".png"),
                        [&](const QString& Name) { return QFileInfo::exists(prefix + Name); });
  try {
    SaveWholeFile(prefix + name, EncodePngRGBA(picture.convertToFormat(QImage::Format_ARGB32)));
  } catch (const Exception& e) {
    if (OnRefuse) OnRefuse(CannotSaveFileMessage(prefix + name, e.Message()), TExplorerNotice::enFailure);
    return;
  }
  SelectWhenListed(prefix + name);
}

void TExplorerListViewPicture::DragRequest(QStringList& FileNames) {
  TAliasManager* manager = FAliasManager ? FAliasManager : GAliasManager.get();
  if (manager && SelectedEntry() >= 0) FileNames.append(manager->FileName());
}

void TExplorerListViewPicture::DragStarting() {
  TAliasManager* manager = FAliasManager ? FAliasManager : GAliasManager.get();
  const int row = SelectedEntry();
  if (!manager || row < 0) return;
  try {
    MakePictureAlias(*manager, *Files().Files(row), GetFrameSec());
  } catch (...) {
    // A file left by an earlier drag must not go out in this one's place.
    QFile::remove(manager->FileName());
    throw;
  }
}
