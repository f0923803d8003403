/*
 * Keeps thumbnails as PNG files beside a stored index, and answers lookups through a hash that is
 * rebuilt when the list's change count has moved. An addition writes the picture, records the
 * entry and restarts a one-shot timer; when that fires, the index text is taken on the owner's
 * thread and written by a worker. FIndexWaiting marks changes not yet handed to a write, and
 * FIndexWriter is joined before another index write begins. Opening a folder first flushes the
 * previous index, then loads the new one and reconciles it with the pictures on disk.
 */
#include "persistence/bitmapcache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <atomic>

#include "persistence/bitmapex.h"
#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "persistence/fileremoval.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"

namespace {

// Counts every cache picture name made in this process, on any thread.
std::atomic<int> GCacheNameCounter{0};

// With H at -1 the width is ignored too, so every size matches.
bool Matches(const TBitmapCacheItem& Item, int W, int H) {
  return H == -1 || (Item.Width() == W && Item.Height() == H);
}

// A name MakeCacheFileName makes: 17 digits of time, "_", the counter, ".png".
bool IsCachePictureName(const QString& Name) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{17}_[0-9]{4,}\\.png$"));
  return form.match(Name).hasMatch();
}

}  // namespace

// The suffix is fixed before the time is tried: counter 7 gives "_0007.png", and 12345 simply
// grows to five digits.
QString MakeCacheFileName(const QDateTime& Now, const std::function<bool(const QString&)>& IsTaken) {
  const QString suffix = QStringLiteral("_%1.png").arg(GCacheNameCounter++, 4, 10, QLatin1Char('0'));
  return MakeTimeStampName(kTimeStampFormat, Now, suffix, IsTaken);
}

TCachePicture WriteCachePicture(const QString& Folder, const QImage& Src) {
  const QDir folder(Folder);
  // One reading of the clock serves both the name and CreatedAt, which GetCache later compares
  // with the source's modification time.
  const QDateTime now = QDateTime::currentDateTime();
  const QString name =
      MakeCacheFileName(now, [&](const QString& Name) { return QFileInfo::exists(folder.filePath(Name)); });
  SaveWholeFile(folder.filePath(name), EncodePngRGBA(Src));
  return {Folder, name, now};
}

TBitmapCache::TBitmapCache() : FSaveTimer(std::make_unique<QTimer>()) {
  // Each start() restarts the full interval, so a run of additions ends in one write.
  FSaveTimer->setSingleShot(true);
  FSaveTimer->setInterval(1000);
  QObject::connect(FSaveTimer.get(), &QTimer::timeout, [this] { SaveIndexInBackground(); });
}

TBitmapCache::~TBitmapCache() {
  try {
    SavePendingIndex();
  } catch (const std::exception& e) {
    OutputDebugText(DescribeException(QStringLiteral("TBitmapCache index save"), e));
  }
  // Destroying a std::thread that is still joinable ends the process, so the writer is joined even
  // after a failed save.
  WaitIndexWriter();
}

void TBitmapCache::WaitIndexWriter() {
  if (FIndexWriter.joinable()) FIndexWriter.join();
}

void TBitmapCache::SaveIndexInBackground() {
  if (!FIndexWaiting || Filename().isEmpty()) return;
  // Joining an unfinished writer would block this thread; FIndexWaiting stays true and the timer
  // tries again.
  if (FIndexWriter.joinable() && !FIndexWritten->load()) {
    // The disk is slow to take the last one: this one follows it later.
    FSaveTimer->start();
    return;
  }
  // The writer has finished or never ran, so this join is short; assigning over a joinable thread
  // would terminate the process.
  WaitIndexWriter();
  FIndexWaiting = false;
  FIndexWritten = std::make_shared<std::atomic<bool>>(false);
  // Name, text and flag are captured by value, so the worker reads no member of the cache while
  // the list goes on changing.
  FIndexWriter = std::thread([file = Filename(), bytes = FileBytes(), done = FIndexWritten] {
    try {
      SaveWholeFile(file, bytes);
    } catch (const std::exception& e) {
      // The pictures stay; the next start tidies what the index misses.
      OutputDebugText(DescribeException(QStringLiteral("TBitmapCache index save"), e));
    }
    // Set after a failure as well, or later bursts would be put off forever.
    done->store(true);
  });
}

void TBitmapCache::SetIndexSaveDelay(int Milliseconds) { FSaveTimer->setInterval(std::max(Milliseconds, 0)); }

void TBitmapCache::SavePendingIndex() {
  if (FIndexWaiting) SaveToFile();
  // Needed when nothing is waiting but a background write is still under way.
  WaitIndexWriter();
}

void TBitmapCache::SaveToFile() {
  // Waiting first keeps an older background text from landing on top of the newer one.
  WaitIndexWriter();
  FSaveTimer->stop();
  FIndexWaiting = false;
  TRTTIPersistentIniList<TBitmapCacheItem>::SaveToFile();
}

bool TBitmapCache::Usable() const { return !FCacheFolder.isEmpty() && QFileInfo(FCacheFolder).isDir(); }

// A name that IsPlainEntryName rejects gives an empty path, which callers treat as an entry
// without a picture, so no file is read or deleted for it.
QString TBitmapCache::PathOf(const TBitmapCacheItem& Item) const {
  return IsPlainEntryName(Item.CacheFileName()) ? QDir(FCacheFolder).filePath(Item.CacheFileName())
                                                : QString();
}

bool TBitmapCache::LoadFolder(const QString& Folder) {
  SavePendingIndex();  // additions made for the folder before
  // The folder is stored even when unusable; Usable() then turns the later operations into no-ops.
  FCacheFolder = TrimControl(Folder);
  if (!Usable()) return false;
  SetFilename(QDir(FCacheFolder).filePath(QStringLiteral("ListViewCache.ini")));
  LoadFromFile();
  return true;
}

void TBitmapCache::SetCacheFolder(const QString& Folder) {
  if (LoadFolder(Folder)) Tidy();
}

void TBitmapCache::OpenCacheFolder(const QString& Folder) {
  const bool usable = LoadFolder(Folder);
  SetFilename(QDir(FCacheFolder).filePath(QStringLiteral("Cache.Ini")));
  LoadFromFile();
  // Only now is the index known that decides which pictures are named.
  if (usable) Tidy();
}

void TBitmapCache::Tidy() {
  QSet<QString> named;
  bool dropped = false;
  // Runs backwards because Delete(i) shifts the entries after i.
  for (int i = Count() - 1; i >= 0; --i) {
    const QString path = PathOf(*Items(i));
    const QFileInfo picture(path);
    // isFile() follows links, so a link to a real file has to be refused separately.
    if (path.isEmpty() || picture.isSymLink() || !picture.isFile()) {
      Delete(i);
      dropped = true;
    } else {
      named.insert(Items(i)->CacheFileName());
    }
  }
  // Both tests must hold: an unnamed "20250102030405678_0000.png" goes, while a "photo.png" stays.
  RemoveRegularFiles(FCacheFolder,
                     [&](const QString& Name) { return IsCachePictureName(Name) && !named.contains(Name); });
  if (dropped) {
    FIndexWaiting = true;
    FSaveTimer->start();
  }
}

const QHash<QString, QList<TBitmapCacheItem*>>& TBitmapCache::Index() const {
  // Any change to the list made around this class (loading, list
  // operations) is seen through the change count; our own operations keep
  // the index up to date themselves.
  if (FIndexedAt != ChangeCount()) {
    FByUID.clear();
    // Appending in list order lets FindCacheItem return the earliest entry of a key.
    for (TBitmapCacheItem* item : *this) FByUID[item->UID()].append(item);
    FIndexedAt = ChangeCount();
  }
  return FByUID;
}

// The size must match exactly; -1 is no wildcard here.
TBitmapCacheItem* TBitmapCache::FindCacheItem(const QString& UID, int W, int H) const {
  const auto& index = Index();
  const auto found = index.constFind(UID);
  if (found == index.cend()) return nullptr;
  for (TBitmapCacheItem* item : *found)
    if (item->Width() == W && item->Height() == H) return item;
  return nullptr;
}

bool TBitmapCache::RemoveEntries(const QString& UID, int W, int H) {
  const auto& index = Index();
  const auto found = index.constFind(UID);
  if (found == index.cend()) return false;
  bool any = false;
  // Settles from the hash whether anything matches, sparing the walk through the whole list.
  for (const TBitmapCacheItem* item : *found) any = any || Matches(*item, W, H);
  if (!any) return false;
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapCacheItem* item = Items(i);
    if (item->UID() != UID || !Matches(*item, W, H)) continue;
    const QString path = PathOf(*item);
    if (!path.isEmpty() && QFileInfo(path).isFile()) QFile::remove(path);
    // The pointer leaves the hash before Delete removes the item from the list.
    FByUID[UID].removeOne(item);
    Delete(i);
  }
  if (FByUID[UID].isEmpty()) FByUID.remove(UID);
  // The hash was corrected by hand, so the new count is adopted and no rebuild follows.
  FIndexedAt = ChangeCount();
  return true;
}

TBitmapCacheItem* TBitmapCache::AddCache(const QString& UID, int W, int H, const QImage& Src) {
  if (!Usable() || FBusy) return nullptr;
  FBusy = true;
  // Resets the flag on every way out, including an exception from writing the picture; otherwise
  // the cache would refuse all later additions.
  struct TClearBusy {
    bool& Flag;
    ~TClearBusy() { Flag = false; }
  } clearBusy{FBusy};
  // Marked before the picture is written: should that throw, the removal is still saved by the
  // next SavePendingIndex or the destructor.
  if (RemoveEntries(UID, W, H)) FIndexWaiting = true;
  const TCachePicture picture = WriteCachePicture(FCacheFolder, Src);
  return Record(UID, W, H, picture);
}

TBitmapCacheItem* TBitmapCache::AddCacheFile(const QString& UID, int W, int H, const TCachePicture& Picture) {
  if (!Usable() || FBusy || Picture.Folder != FCacheFolder || !IsPlainEntryName(Picture.FileName))
    return nullptr;
  if (RemoveEntries(UID, W, H)) FIndexWaiting = true;
  return Record(UID, W, H, Picture);
}

TBitmapCacheItem* TBitmapCache::Record(const QString& UID, int W, int H, const TCachePicture& Picture) {
  Index();  // up to date before the addition below is recorded by hand
  TBitmapCacheItem* item = AddNew();
  item->SetUID(UID);
  item->SetWidth(W);
  item->SetHeight(H);
  item->SetCacheFileName(Picture.FileName);
  item->SetCreatedAt(Picture.CreatedAt);
  FByUID[UID].append(item);
  // Adopts the count after the addition, since the hash already holds the new item.
  FIndexedAt = ChangeCount();

  FIndexWaiting = true;
  FSaveTimer->start();
  return item;
}

bool TBitmapCache::GetCache(const QString& UID, int W, int H, QImage& Dest) {
  if (!Usable()) return false;
  const TBitmapCacheItem* item = FindCacheItem(UID, W, H);
  if (!item) return false;
  const QString path = PathOf(*item);
  const QFileInfo source(UID);
  // A source changed after its thumbnail was made needs a new one.
  const bool stale =
      source.isFile() && (!item->CreatedAt().isValid() || source.lastModified() > item->CreatedAt());
  if (!path.isEmpty() && !stale && QFileInfo(path).isFile()) {
    try {
      Dest = DecodePicture(ReadWholeFile(path), "png", path);
      return true;
    } catch (const Exception& e) {
      // A damaged picture is rebuilt by the caller like any other miss.
      OutputDebugText(DescribeException(QStringLiteral("TBitmapCache.GetCache"), e));
    }
  }
  // Reached for a stale, missing or undecodable picture; the entry goes and the index is saved at
  // once.
  DeleteCacheItem(UID, W, H);
  return false;
}

bool TBitmapCache::DeleteCacheItem(const QString& UID, int W, int H) {
  if (!Usable() || !RemoveEntries(UID, W, H)) return false;
  SaveToFile();
  return true;
}

void TBitmapCache::ClearCache() {
  if (!Usable()) return;
  // A writer still running could put the index file back after its removal below.
  WaitIndexWriter();
  const QDir folder(FCacheFolder);
  for (const QString& name :
       folder.entryList({QStringLiteral("*.png")}, QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(folder.filePath(name));
  if (!Filename().isEmpty() && QFileInfo(Filename()).isFile()) QFile::remove(Filename());
  FSaveTimer->stop();
  // Cleared so that the destructor does not write the index again.
  FIndexWaiting = false;
  Clear();
}
