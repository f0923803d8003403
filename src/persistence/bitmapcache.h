#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "persistence/rttipersistentinilist.h"

class QImage;
class QTimer;

// One cached thumbnail: the caller's key (the source file's full path), the
// picture's size and the name of its PNG file in the cache folder. The
// property order is the index file's format.
class TBitmapCacheItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString UID READ UID WRITE SetUID)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(QString CacheFileName READ CacheFileName WRITE SetCacheFileName)
  Q_PROPERTY(QDateTime CreatedAt READ CreatedAt WRITE SetCreatedAt)
  RTTI_FIELD(QString, UID, QString())
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(int, Height, 0)
  RTTI_FIELD(QString, CacheFileName, QString())
  RTTI_FIELD(QDateTime, CreatedAt, QDateTime())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The name of a new cache picture: the local time "yyyymmddhhnnsszzz", "_",
// a process-wide counter of at least four digits and ".png"
// ("20250102030405678_0000.png"). The counter goes up by one per name made
// by any cache; when IsTaken says a name exists the time moves on by 1 ms.
QString MakeCacheFileName(const QDateTime& Now, const std::function<bool(const QString&)>& IsTaken);

// A picture written into a cache folder that no index names yet.
struct TCachePicture {
  QString Folder;
  QString FileName;
  QDateTime CreatedAt;
};

// Writes Src as a new PNG file of the cache's own naming in Folder. Any
// thread: it touches no cache object, so a worker can write a thumbnail
// and the cache's owner record it (AddCacheFile). EPictureError or
// EFileError when the picture cannot be written.
TCachePicture WriteCachePicture(const QString& Folder, const QImage& Src);

// Thumbnails kept as PNG files in a cache folder, with a stored index ("[n]"
// list of TBitmapCacheItem). Entries are found by (UID, Width, Height), UID
// compared with case, through a hash. While the folder is not usable (no
// name, or it does not exist) every operation does nothing. Additions write
// the index once a burst of them has ended (no addition for a while, see
// SetIndexSaveDelay) or when the cache is destroyed; deletions write it at
// once. The index a burst's end writes is put on disk by a thread of the
// cache's own (the text is taken first), so the disk's flush never holds up
// the user-interface thread; any other write, and the destructor, wait for
// it first. User-interface thread only: the burst ends on a timer.
class TBitmapCache : public TRTTIPersistentIniList<TBitmapCacheItem> {
 public:
  TBitmapCache();
  // Writes an index that additions are still waiting for (errors only logged).
  ~TBitmapCache() override;

  QString CacheFolder() const { return FCacheFolder; }
  // Takes the folder without surrounding blanks; when it is usable, the
  // index is "ListViewCache.ini" there, read when it exists. Then the cache
  // is tidied: entries whose picture is not a file of the folder are dropped
  // (the index is written later, as after an addition), and pictures of the
  // cache's own naming that no entry names are deleted (a crash before the
  // index was written leaves them). Nothing else in the folder is touched.
  void SetCacheFolder(const QString& Folder);
  // How every tool opens its cache: SetCacheFolder, then "Cache.Ini" in that
  // folder as the index, read when it exists (so entries handed over from
  // "ListViewCache.ini" stay until a "Cache.Ini" replaces them); the cache is
  // tidied once, by the index that results.
  void OpenCacheFolder(const QString& Folder);

  // Saves Src as a new PNG file and records it under (UID, W, H), replacing
  // an earlier entry of that key and its file. nullptr when the folder is not
  // usable or another AddCache of this cache is running. EPictureError or
  // EFileError when the picture cannot be written.
  TBitmapCacheItem* AddCache(const QString& UID, int W, int H, const QImage& Src);
  // Records Picture, written by WriteCachePicture, under (UID, W, H) as
  // AddCache does; nullptr, and the picture left to the caller, when it lies
  // in another folder than the cache's or the folder is not usable.
  TBitmapCacheItem* AddCacheFile(const QString& UID, int W, int H, const TCachePicture& Picture);
  // Dest takes the cached picture of (UID, W, H): true. A miss is false; an
  // entry whose file is gone or damaged, or that is older than the source
  // file UID names, is dropped on the way.
  bool GetCache(const QString& UID, int W, int H, QImage& Dest);
  // Removes the entries of UID at W by H, or at every size when H is -1,
  // with their files; writes the index when any went.
  bool DeleteCacheItem(const QString& UID, int W, int H);
  // Deletes every PNG file directly in the folder and the index file, and
  // empties the list without writing it.
  void ClearCache();
  // The first entry of (UID, W, H) in list order, or nullptr: the index
  // lookup alone, without touching a file.
  TBitmapCacheItem* FindCacheItem(const QString& UID, int W, int H) const;

  // Writes the index now when additions are waiting for it, and waits for
  // an index still being written.
  void SavePendingIndex();
  // How long after the last addition the index is written (1000 ms).
  void SetIndexSaveDelay(int Milliseconds);

  // Writing the index by hand also satisfies the additions waiting for it.
  void SaveToFile() override;

 private:
  bool Usable() const;
  // SetCacheFolder without the tidying; false when the folder is not usable.
  bool LoadFolder(const QString& Folder);
  void Tidy();
  QString PathOf(const TBitmapCacheItem& Item) const;
  const QHash<QString, QList<TBitmapCacheItem*>>& Index() const;
  // Removes the entries without writing the index; true when any went.
  bool RemoveEntries(const QString& UID, int W, int H);
  // Adds the entry of a written picture; the index is written later.
  TBitmapCacheItem* Record(const QString& UID, int W, int H, const TCachePicture& Picture);
  // The end of a burst: the index text taken now, written by FIndexWriter.
  void SaveIndexInBackground();
  void WaitIndexWriter();

  QString FCacheFolder;
  bool FBusy = false;
  bool FIndexWaiting = false;
  std::unique_ptr<QTimer> FSaveTimer;
  std::thread FIndexWriter;
  std::shared_ptr<std::atomic<bool>> FIndexWritten;
  mutable QHash<QString, QList<TBitmapCacheItem*>> FByUID;
  mutable quint64 FIndexedAt = ~quint64(0);
};
