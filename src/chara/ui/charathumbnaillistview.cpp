#include "chara/ui/charathumbnaillistview.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include "chara/charathumbnailworker.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psdfilecheck.h"
#include "chara/thumbnailscaleitem.h"
#include "controls/guardedcall.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapcache.h"
#include "persistence/debugoutput.h"

namespace {

// Pictures held in memory beyond this are all dropped (they come back from
// the disk cache): a few hundred thumbnails of the largest size fit.
constexpr qint64 kPictureBudgetBytes = 64ll << 20;

TThumbnailCutout CutoutOf(const ThumbnailScaleItem& Item) {
  return {Item.ThumbnailScale(), Item.ThumbnailX(), Item.ThumbnailY()};
}

// A thumbnail back from the render worker, posted to its list.
const QEvent::Type kThumbnailResultEvent = QEvent::Type(QEvent::User + 1281);

class TThumbnailResultEvent : public QEvent {
 public:
  explicit TThumbnailResultEvent(TCharaThumbnailResult&& AResult)
      : QEvent(kThumbnailResultEvent), Result(std::move(AResult)) {}
  TCharaThumbnailResult Result;
};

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

TCharaThumbnailListView::TCharaThumbnailListView(const QString& CacheSub, QWidget* AOwner)
    : TListViewThumbnailEditScale(AOwner), FCache(CharaThumbnailCache(CacheSub)) {}

// Both workers end before the cache goes: the pacing one asks this view for
// pictures, the render one answers it.
TCharaThumbnailListView::~TCharaThumbnailListView() {
  BeginThumbnailUpdate(-1);
  FWorker.reset();
}

void TCharaThumbnailListView::ReportError(const QString& Message) {
  if (FReported.contains(Message)) return;
  FReported.insert(Message);
  OutputDebugText(QStringLiteral("Character thumbnails: ") + Message);
  if (OnError) RunGuarded(QStringLiteral("OnError"), [&] { OnError(Message); });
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
  if (FileName.isEmpty()) {
    // No character: nothing to show and nothing to report.
    ClearPsdImage(image);
    FLoadedCount = image.LoadCount();
    return false;
  }
  const QString error = LoadPsdFile(image, FileName);
  FLoadFailed = !error.isEmpty();
  if (FLoadFailed) ReportError(error);
  FLoadedCount = image.LoadCount();
  return !FLoadFailed;
}

bool TCharaThumbnailListView::PreparePicture(int Index) {
  const std::function<void(TPSDImageAviUtl2&)> state = PictureState(Index);
  if (!state || !LoadPicture(ThumbnailSource(Index))) return false;
  state(*PSDImage());
  PSDImage()->Invalidate();
  return true;
}

bool TCharaThumbnailListView::RenderPicture() {
  try {
    PSDImage()->Render();
    return true;
  } catch (const std::exception& e) {
    FailPicture(PsdErrorText(PSDImage()->FileName(), e));
    return false;
  }
}

void TCharaThumbnailListView::FailPicture(const QString& Message) {
  ClearPsdImage(*PSDImage());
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

bool TCharaThumbnailListView::FetchThumbnail(int Index, QImage& Bitmap, bool Request) {
  const QString key = ThumbnailKey(Index);
  if (key.isEmpty() || !ScaleItem(Index) || Bitmap.isNull()) return false;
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
  if (Request && !FPending.contains(memoryKey)) RequestThumbnail(Index, key, memoryKey, Bitmap.size());
  return false;
}

void TCharaThumbnailListView::RequestThumbnail(int Index, const QString& Key, const QString& MemoryKey,
                                               const QSize& Size) {
  TCharaThumbnailJob job;
  job.State = PictureState(Index);
  if (!job.State) return;
  job.Ticket = ++FTicket;
  job.Key = Key;
  job.FileName = ThumbnailSource(Index);
  job.Size = Size;
  job.Cutout = CutoutOf(*ScaleItem(Index));
  job.CacheFolder = FCache->CacheFolder();
  if (!FWorker) {
    // Answers come back as events of this view, which stops the worker
    // before it goes: none is posted to a view being destroyed, and those
    // still queued are freed after the worker has ended.
    FWorker = std::make_unique<TCharaThumbnailWorker>([this](TCharaThumbnailResult&& Result) {
      PostFromWorker(this, new TThumbnailResultEvent(std::move(Result)));
    });
  }
  FPending.insert(MemoryKey, job.Ticket);
  FWorker->Post(std::move(job));
}

void TCharaThumbnailListView::TakeThumbnail(TCharaThumbnailResult& Result) {
  const TCharaThumbnailJob& job = Result.Job;
  const QString memoryKey = job.Key + QStringLiteral("@%1x%2").arg(job.Size.width()).arg(job.Size.height());
  const auto pending = FPending.constFind(memoryKey);
  if (pending == FPending.cend() || *pending != job.Ticket) {
    // Forgotten or asked again since: a picture it wrote belongs to no entry.
    if (!Result.CacheFileName.isEmpty()) QFile::remove(QDir(job.CacheFolder).filePath(Result.CacheFileName));
    return;
  }
  FPending.erase(pending);
  if (!Result.Error.isEmpty()) {
    ReportError(Result.Error);
    return;
  }
  const QImage picture = Result.Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Remember(memoryKey, picture);
  if (!Result.CacheFileName.isEmpty() &&
      !FCache->AddCacheFile(job.Key, job.Size.width(), job.Size.height(),
                            {job.CacheFolder, Result.CacheFileName, Result.CreatedAt}))
    QFile::remove(QDir(job.CacheFolder).filePath(Result.CacheFileName));
  // Every row showing this thumbnail, at its own size, takes it.
  if (job.Size != BitmapSize()) return;
  for (int row = 0; row < Items()->Count(); ++row)
    if (ThumbnailKey(row) == job.Key) TListViewThumbnailEditScale::ThumbnailDrawMessage(row);
}

bool TCharaThumbnailListView::event(QEvent* Event) {
  AcquirePosted();
  if (Event->type() != kThumbnailResultEvent) return TListViewThumbnailEditScale::event(Event);
  auto* result = static_cast<TThumbnailResultEvent*>(Event);
  RunGuarded(QStringLiteral("Character thumbnail"), [&] { TakeThumbnail(result->Result); });
  return true;
}

bool TCharaThumbnailListView::ThumbnailsPending() const {
  return !FPending.isEmpty() || (FWorker && !FWorker->Idle());
}

void TCharaThumbnailListView::DoGetDisplayBitmap(int Index, QImage& Bitmap) {
  // Also called while a row paints: a cache index that cannot be written
  // must not leave the paint event.
  RunGuarded(QStringLiteral("Character thumbnail"), [&] { FetchThumbnail(Index, Bitmap, FRequesting); });
}

void TCharaThumbnailListView::ThumbnailDrawMessage(int Index) {
  struct TRequesting {
    bool& Flag;
    explicit TRequesting(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TRequesting() { Flag = false; }
  } requesting(FRequesting);
  if (ViewStyle() == TViewStyle::vsReport && Items()->IsValid(Index)) {
    // Report rows are painted straight from the cache; this request is
    // where a row the cache lacks is asked of the render worker.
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
  // A thumbnail still being drawn was drawn from what is forgotten now.
  FPending.removeIf([&](const QHash<QString, quint64>::iterator& It) { return It.key().startsWith(Prefix); });
}

void TCharaThumbnailListView::DropRequests(bool LoadAgain) {
  FPending.clear();
  if (FWorker) FWorker->DropWaiting(LoadAgain);
}

void TCharaThumbnailListView::Clear() {
  // Another list, or another character's: the worker goes on to its rows
  // at once instead of drawing the old ones first.
  DropRequests(false);
  TListViewThumbnailEditScale::Clear();
}

void TCharaThumbnailListView::ForgetPictures() {
  DropRequests(true);
  FPictures.clear();
  FPictureBytes = 0;
  FReported.clear();
  FLoadedFile.clear();
  FLoadedCount = -1;
}

QItemSelectionModel::SelectionFlags TCharaThumbnailListView::selectionCommand(const QModelIndex& Index,
                                                                              const QEvent* Event) const {
  const QItemSelectionModel::SelectionFlags command =
      TListViewThumbnailEditScale::selectionCommand(Index, Event);
  const bool unselects = command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle);
  // Only the Ctrl click or key takes a row away from the selection; a
  // plain click clears the others to select its own.
  const bool alone = selectionModel() && selectionModel()->selectedRows().size() == 1;
  if (unselects && !(command & QItemSelectionModel::Clear) && Index.isValid() && alone &&
      selectionModel()->isRowSelected(Index.row()))
    return QItemSelectionModel::NoUpdate;
  return command;
}

void TCharaThumbnailListView::keyPressEvent(QKeyEvent* Event) {
  const auto choose = [this] {
    if (OnKeyChoose) RunGuarded(QStringLiteral("OnKeyChoose"), [this] { OnKeyChoose(this); });
  };
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  // Tab into the list leaves a current row without selecting it: Enter
  // means that row.
  if (enter && ItemIndex() < 0 && currentIndex().isValid())
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (enter && ItemIndex() >= 0) {
    Event->accept();
    choose();
    DoDblClick();
    return;
  }
  const int before = currentIndex().row();
  TListViewThumbnailEditScale::keyPressEvent(Event);
  if (currentIndex().row() != before && currentIndex().isValid()) choose();
}
