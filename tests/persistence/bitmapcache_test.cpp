/*
 * Exercises the thumbnail cache against a real temporary folder holding PNG files and an INI index
 * that maps a source path and size to a picture. The tests add, fetch and delete through
 * TBitmapCache, then compare its answers with what is on disk. Index writes after an add are
 * deferred, so a test that reads the index must first delete an entry, call SavePendingIndex, run
 * the event loop or destroy the cache. Later tests prepare folders by hand to check what loading
 * accepts, drops or removes.
 */
#include "persistence/bitmapcache.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "filebytes.h"
#include "persistence/bitmapex.h"

namespace {

// The colour fills the raw pixels, alpha included. Picture(1) is therefore a fully transparent
// picture with a blue value of 1, distinct enough to tell entries apart.
QImage Picture(QRgb Color, int Size = 96) {
  QImage image(Size, Size, QImage::Format_ARGB32);
  image.fill(Color);
  return image;
}

class BitmapCache : public ::testing::Test {
 protected:
  // Must be declared before Folder and Source, whose initialisers call it. Members are initialised
  // in the order of declaration.
  QTemporaryDir Dir;
  QString Folder = Dir.filePath(QStringLiteral("Cache"));
  QString Source = Dir.filePath(QStringLiteral("chara.psd"));

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Folder));
    // The content is a mere placeholder, as the tests hand over the finished thumbnail themselves.
    // The file exists so that its modification time can be compared with that of the cached
    // picture.
    WriteFileBytes(Source, "8BPS");
  }
  QString InFolder(const QString& Name) const { return QDir(Folder).filePath(Name); }
  QStringList Pngs() const { return QDir(Folder).entryList({QStringLiteral("*.png")}, QDir::Files); }
  // The index as written: one UID per entry.
  QStringList IndexedUIDs(const QString& IndexName = QStringLiteral("Cache.Ini")) const {
    // Reads the file with a separate list instead of asking a cache, so it shows what has been
    // saved and not what is still in memory.
    TRTTIPersistentIniList<TBitmapCacheItem> index;
    index.SetFilename(InFolder(IndexName));
    index.LoadFromFile();
    QStringList uids;
    for (const TBitmapCacheItem* item : index) uids.append(item->UID());
    return uids;
  }
};

TEST(CacheFileName, TimeStampAndProcessWideCounter) {
  const QDateTime at(QDate(2025, 1, 2), QTime(3, 4, 5, 678));
  const QString first = MakeCacheFileName(at, nullptr);
  const QString second = MakeCacheFileName(at, nullptr);
  // The counter is at least four digits wide and may grow, so tests compare it as a number and not
  // by its length.
  const QRegularExpression form(QStringLiteral("^20250102030405678_(\\d{4,})\\.png$"));
  const auto a = form.match(first), b = form.match(second);
  ASSERT_TRUE(a.hasMatch()) << first.toStdString();
  ASSERT_TRUE(b.hasMatch()) << second.toStdString();
  // Both names carry the same time, so the counter alone keeps them apart. Its starting value
  // depends on earlier calls in the process, which is why the difference is checked.
  EXPECT_EQ(b.captured(1).toInt(), a.captured(1).toInt() + 1);
  // A name already on disk moves the time on.
  EXPECT_TRUE(MakeCacheFileName(at, [](const QString& Name) {
                return Name.startsWith(u"20250102030405678");
              }).startsWith(u"20250102030405679_"));
}

TEST_F(BitmapCache, FolderThatDoesNotExistMakesEverythingANoOp) {
  TBitmapCache cache;
  cache.SetFilename(QStringLiteral("before.ini"));
  cache.SetCacheFolder(Dir.filePath(QStringLiteral("missing")));
  // A folder that is not there leaves the earlier index name in place.
  EXPECT_EQ(cache.Filename(), QStringLiteral("before.ini"));
  QImage out;
  EXPECT_EQ(cache.AddCache(Source, 96, 96, Picture(qRgb(1, 2, 3))), nullptr);
  EXPECT_FALSE(cache.GetCache(Source, 96, 96, out));
  EXPECT_FALSE(cache.DeleteCacheItem(Source, 96, -1));
  cache.ClearCache();
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("missing"))));
}

TEST_F(BitmapCache, AddGetAndReplace) {
  TBitmapCache cache;
  // Surrounding blanks and a trailing slash are removed from the folder name before the index path
  // is built.
  cache.OpenCacheFolder(QStringLiteral("  ") + Folder + QStringLiteral("/ "));
  EXPECT_EQ(cache.Filename(), InFolder(QStringLiteral("Cache.Ini")));
  const TBitmapCacheItem* first = cache.AddCache(Source, 96, 96, Picture(qRgba(10, 20, 30, 128)));
  ASSERT_NE(first, nullptr);
  // The name is copied out now because the second add replaces this entry.
  const QString firstFile = first->CacheFileName();
  EXPECT_TRUE(QFileInfo(InFolder(firstFile)).isFile());
  EXPECT_TRUE(first->CreatedAt().isValid());

  QImage out;
  ASSERT_TRUE(cache.GetCache(Source, 96, 96, out));
  EXPECT_EQ(out.size(), QSize(96, 96));
  // Alpha 128 and the colour both survive the trip through the PNG file.
  EXPECT_EQ(out.pixel(5, 5), qRgba(10, 20, 30, 128));
  // The size belongs to the key: a picture stored at 96 does not serve a request for 128.
  EXPECT_FALSE(cache.GetCache(Source, 128, 128, out));

  const TBitmapCacheItem* second = cache.AddCache(Source, 96, 96, Picture(qRgb(200, 0, 0)));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->CacheFileName(), firstFile);
  // Adding under the same source and size replaces the entry, and the earlier picture file is
  // deleted along with it. Otherwise the folder would grow with each rebuild.
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(Pngs(), QStringList{second->CacheFileName()});
  ASSERT_TRUE(cache.GetCache(Source, 96, 96, out));
  EXPECT_EQ(out.pixel(0, 0), qRgb(200, 0, 0));

  // Keys that differ only in letter case are two entries.
  const QString upper = Dir.filePath(QStringLiteral("CHARA.psd"));
  ASSERT_NE(cache.AddCache(upper, 96, 96, Picture(qRgb(0, 0, 9))), nullptr);
  EXPECT_EQ(cache.Count(), 2);
  // The entry for the lower-case path is still the same object after another one was added.
  EXPECT_EQ(cache.FindCacheItem(Source, 96, 96), second);
}

TEST_F(BitmapCache, DeleteOneSizeOrEverySize) {
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  const QString other = Dir.filePath(QStringLiteral("other.png"));
  // The results of these adds are not needed. The index has not been written yet when the first
  // deletion below happens.
  cache.AddCache(Source, 96, 96, Picture(1));
  cache.AddCache(Source, 128, 128, Picture(2, 128));
  cache.AddCache(other, 96, 96, Picture(3));

  EXPECT_TRUE(cache.DeleteCacheItem(Source, 128, 128));
  EXPECT_NE(cache.FindCacheItem(Source, 96, 96), nullptr);
  EXPECT_EQ(IndexedUIDs(), QStringList({Source, other}));  // written at once
  // Deleting what is already gone reports false.
  EXPECT_FALSE(cache.DeleteCacheItem(Source, 128, 128));

  cache.AddCache(Source, 128, 128, Picture(2, 128));
  // A height of -1 selects all sizes of the source. The width is then ignored: 0 matches neither
  // 96 nor 128, yet both entries go.
  EXPECT_TRUE(cache.DeleteCacheItem(Source, 0, -1));
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(Pngs().size(), 1);
  EXPECT_EQ(IndexedUIDs(), QStringList{other});
}

TEST_F(BitmapCache, IndexIsWrittenOnceTheBurstEndsOrOnDestruction) {
  {
    TBitmapCache cache;
    cache.OpenCacheFolder(Folder);
    // The delay is in milliseconds and is shortened to keep the test fast.
    cache.SetIndexSaveDelay(30);
    for (int i = 0; i < 5; ++i)
      cache.AddCache(Dir.filePath(QStringLiteral("%1.png").arg(i)), 96, 96, Picture(qRgb(i, 0, 0)));
    // The loop above does not process events, so a timer cannot have fired yet.
    EXPECT_FALSE(QFileInfo::exists(cache.Filename()));  // nothing written during the burst
    QElapsedTimer waited;
    waited.start();
    // Running the event loop lets the deferred write happen. The five-second limit ends the wait
    // if it does not, and the next check then fails.
    while (!QFileInfo::exists(cache.Filename()) && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(IndexedUIDs().size(), 5);

    cache.AddCache(Source, 96, 96, Picture(7));
    // The sixth entry exists in memory, but events have not been processed since it was added, so
    // the file still lists five.
    EXPECT_EQ(IndexedUIDs().size(), 5);
  }
  EXPECT_EQ(IndexedUIDs().size(), 6);  // the cache wrote it when it went
}

TEST_F(BitmapCache, MissingDamagedOrStalePicturesAreMisses) {
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  const QString missing = Dir.filePath(QStringLiteral("a.png")),
                damaged = Dir.filePath(QStringLiteral("b.png"));
  const QString missingFile = cache.AddCache(missing, 96, 96, Picture(1))->CacheFileName();
  const QString damagedFile = cache.AddCache(damaged, 96, 96, Picture(2))->CacheFileName();
  cache.AddCache(Source, 96, 96, Picture(3));
  // Puts all three entries on disk first, so the index checks below show removals and not a first
  // write.
  cache.SavePendingIndex();

  QImage out;
  ASSERT_TRUE(QFile::remove(InFolder(missingFile)));
  // A picture deleted behind the cache's back is found out on the request. The entry is dropped
  // and the index rewritten at once, without SavePendingIndex.
  EXPECT_FALSE(cache.GetCache(missing, 96, 96, out));
  EXPECT_EQ(IndexedUIDs(), QStringList({damaged, Source}));

  // The signature is valid but no PNG chunks follow, so the failure comes from decoding and not
  // from recognising the file type.
  WriteFileBytes(InFolder(damagedFile), "\x89PNG\r\n\x1a\ncut");
  EXPECT_FALSE(cache.GetCache(damaged, 96, 96, out));
  EXPECT_FALSE(QFileInfo::exists(InFolder(damagedFile)));
  EXPECT_EQ(IndexedUIDs(), QStringList{Source});
  ASSERT_NE(cache.AddCache(damaged, 96, 96, Picture(2)), nullptr);  // rebuilt
  // No file exists at this source path, yet the request is a hit: a source that cannot be found
  // does not make its picture stale.
  ASSERT_TRUE(cache.GetCache(damaged, 96, 96, out));

  // The source changed after its thumbnail was made.
  QFile source(Source);
  // Qt can set a file's time only while the file is open.
  ASSERT_TRUE(source.open(QIODevice::ReadWrite));
  // A full minute ahead makes the source clearly newer, even on file systems that store times
  // coarsely.
  ASSERT_TRUE(
      source.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  source.close();
  EXPECT_FALSE(cache.GetCache(Source, 96, 96, out));
  EXPECT_EQ(cache.FindCacheItem(Source, 96, 96), nullptr);
}

TEST_F(BitmapCache, ClearRemovesEveryPictureAndTheIndex) {
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  cache.AddCache(Source, 96, 96, Picture(1));
  cache.SavePendingIndex();
  // No entry names this file, but clearing goes by the .png extension and takes it too. The text
  // file must stay.
  WriteFileBytes(InFolder(QStringLiteral("stray.png")), "x");
  WriteFileBytes(InFolder(QStringLiteral("keep.txt")), "x");
  cache.ClearCache();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_TRUE(Pngs().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(cache.Filename()));
  EXPECT_TRUE(QFileInfo::exists(InFolder(QStringLiteral("keep.txt"))));
}

TEST_F(BitmapCache, OlderIndexIsHandedOverUntilANewOneExists) {
  {
    TBitmapCache old;
    // SetCacheFolder works with the older index name, whereas OpenCacheFolder uses "Cache.Ini".
    // Leaving the block destroys the cache and so writes the index.
    old.SetCacheFolder(Folder);
    EXPECT_EQ(old.Filename(), InFolder(QStringLiteral("ListViewCache.ini")));
    old.AddCache(Source, 96, 96, Picture(1));
  }
  ASSERT_EQ(IndexedUIDs(QStringLiteral("ListViewCache.ini")), QStringList{Source});
  {
    TBitmapCache cache;
    cache.OpenCacheFolder(Folder);
    QImage out;
    // "Cache.Ini" does not exist yet, so the entries come from the older index. When this cache
    // goes it writes the old entry and the new one under the new name.
    EXPECT_TRUE(cache.GetCache(Source, 96, 96, out));
    cache.AddCache(Dir.filePath(QStringLiteral("x.png")), 96, 96, Picture(2));
  }
  EXPECT_EQ(IndexedUIDs().size(), 2);

  // With "Cache.Ini" present it alone counts.
  WriteFileBytes(InFolder(QStringLiteral("Cache.Ini")), "\xEF\xBB\xBF");
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  EXPECT_EQ(cache.Count(), 0);
}

TEST_F(BitmapCache, IndexEntriesNamingPathsAreNeverOpenedOrDeleted) {
  const QString outside = Dir.filePath(QStringLiteral("precious.png"));
  // A valid picture, so the miss below cannot be put down to a decoding failure.
  WriteFileBytes(outside, EncodePngRGBA(Picture(5)));
  // The size and UID match the later request exactly. What rules the entry out is a file name that
  // leads out of the cache folder.
  WriteFileBytes(
      InFolder(QStringLiteral("Cache.Ini")),
      QStringLiteral("\uFEFF[0]\r\nUID=%1\r\nWidth=96\r\nHeight=96\r\nCacheFileName=../precious.png\r\n")
          .arg(Source)
          .toUtf8());
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  EXPECT_EQ(cache.Count(), 0);
  QImage out;
  EXPECT_FALSE(cache.GetCache(Source, 96, 96, out));
  EXPECT_EQ(FileBytes(outside), EncodePngRGBA(Picture(5)));
}

TEST_F(BitmapCache, LoadingRemovesUnindexedPicturesAndDropsEntriesWithoutOne) {
  // A crash before the deferred index write leaves pictures that no entry
  // names; pictures deleted by hand leave entries that name nothing.
  const QString named = QStringLiteral("20250102030405678_0001.png"),
                orphan = QStringLiteral("20250102030405678_0002.png"),
                gone = QStringLiteral("20250102030405678_0003.png"),
                linked = QStringLiteral("20250102030405678_0004.png");
  const QString other = Dir.filePath(QStringLiteral("other.png"));
  WriteFileBytes(InFolder(named), EncodePngRGBA(Picture(1)));
  WriteFileBytes(InFolder(orphan), EncodePngRGBA(Picture(2)));
  // Not pictures of the cache's own making: they stay, and so does what a
  // link points at.
  const QString outside = Dir.filePath(QStringLiteral("precious.png"));
  WriteFileBytes(outside, EncodePngRGBA(Picture(5)));
  ASSERT_TRUE(QFile::link(outside, InFolder(linked)));
  // Each name misses the cache's own form, 17 digits, an underscore, digits and ".png", in one
  // way: no time stamp, 16 digits, a further extension, or a letter in the counter.
  const QStringList foreign = {QStringLiteral("photo.png"), QStringLiteral("2025010203040567_0005.png"),
                               QStringLiteral("20250102030405678_0006.png.bak"),
                               QStringLiteral("20250102030405678_00a7.png")};
  for (const QString& name : foreign) WriteFileBytes(InFolder(name), "x");
  // This name has the right form but belongs to a folder, which must stay as well.
  ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("20250102030405678_0008.png")));

  const auto entry = [](int Index, const QString& UID, const QString& File) {
    return QStringLiteral("[%1]\r\nUID=%2\r\nWidth=96\r\nHeight=96\r\nCacheFileName=%3\r\n")
        .arg(Index)
        .arg(UID, File);
  };
  // "Cache.Ini" alone counts once it exists: the older index naming the
  // orphan is no reason to keep it.
  WriteFileBytes(InFolder(QStringLiteral("ListViewCache.ini")),
                 ("\uFEFF" + entry(0, other, orphan)).toUtf8());
  // Of these three entries one is good, one names a picture that is gone, and one names a link.
  // Just the first may survive loading.
  WriteFileBytes(
      InFolder(QStringLiteral("Cache.Ini")),
      ("\uFEFF" + entry(0, Source, named) + entry(1, other, gone) + entry(2, outside, linked)).toUtf8());
  // The System filter also lists links whose target is missing and special files. The list is
  // sorted by name, so it can be compared as a whole later.
  const QStringList before = QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_NE(cache.FindCacheItem(Source, 96, 96), nullptr);
  // Taking one name out keeps the order, so this comparison proves that the orphan went and that
  // nothing else was added or removed.
  QStringList expected = before;
  expected.removeOne(orphan);
  EXPECT_EQ(QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), expected);
  EXPECT_EQ(FileBytes(outside), EncodePngRGBA(Picture(5)));
  // Dropping entries while loading marks the index as changed, so there is something to write
  // here.
  cache.SavePendingIndex();
  EXPECT_EQ(IndexedUIDs(), QStringList{Source});

  // The same when the older index is the only one.
  QDir(Folder).remove(QStringLiteral("Cache.Ini"));
  // The orphan was removed above and has to be put back. The named picture is still in the folder.
  WriteFileBytes(InFolder(orphan), EncodePngRGBA(Picture(2)));
  WriteFileBytes(InFolder(QStringLiteral("ListViewCache.ini")),
                 ("\uFEFF" + entry(0, Source, named)).toUtf8());
  TBitmapCache older;
  older.SetCacheFolder(Folder);
  EXPECT_EQ(older.Count(), 1);
  EXPECT_FALSE(QFileInfo::exists(InFolder(orphan)));
  EXPECT_TRUE(QFileInfo::exists(InFolder(named)));
}

TEST_F(BitmapCache, AFailedAddLeavesTheCacheUsable) {
  TBitmapCache cache;
  cache.OpenCacheFolder(Folder);
  // A null image cannot be encoded. The error must reach the caller before an entry is listed, or
  // the index would name a picture that was not written.
  EXPECT_THROW(cache.AddCache(Source, 96, 96, QImage()), EPictureError);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_NE(cache.AddCache(Source, 96, 96, Picture(1)), nullptr);
}

}  // namespace
