// Thumbnails drawn off the user-interface thread: the worker's pictures
// against a synchronous render, its errors, its cache pictures, stopping
// with work queued, and a list that changes while thumbnails are on the way.
#include "chara/charathumbnailworker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <atomic>
#include <mutex>
#include <vector>

#include "chara/charapsditem.h"
#include "chara/charatest.h"
#include "chara/psd/psdfilelayer.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charalistview.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapcache.h"
#include "persistence/bitmapex.h"
#include "support/testdatafolder.h"

namespace {

// Collects what the worker hands over, from its thread.
struct TCollected {
  std::mutex Lock;
  std::vector<TCharaThumbnailResult> Results;
  std::atomic<int> Count{0};

  std::function<void(TCharaThumbnailResult&&)> Deliver() {
    return [this](TCharaThumbnailResult&& Result) {
      std::lock_guard<std::mutex> lock(Lock);
      Results.push_back(std::move(Result));
      ++Count;
    };
  }
  bool WaitFor(int N) {
    QElapsedTimer clock;
    clock.start();
    while (Count.load() < N) {
      if (clock.elapsed() > 10000) return false;
      QThread::msleep(1);
    }
    return true;
  }
};

TCharaThumbnailJob Job(const QString& File, const QString& Layers, TThumbnailCutout Cutout, QSize Size) {
  TCharaThumbnailJob job;
  job.Key = File + Layers;
  job.FileName = File;
  job.Size = Size;
  job.Cutout = Cutout;
  job.State = [Layers](TPSDImageAviUtl2& Image) { Image.SetLayerVisibleString(Layers); };
  return job;
}

// The thumbnail as the user-interface thread used to draw it, with a
// picture of its own.
QImage SynchronousThumbnail(const QString& File, const QString& Layers, TThumbnailCutout Cutout, QSize Size) {
  TPSDImageAviUtl2 image;
  image.LoadFromFile(File);
  image.SetLayerVisibleString(Layers);
  QImage picture(Size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  PaintScaledThumbnail(image, Cutout, picture);
  return picture;
}

// Red and blue halves under a green band that the file hides.
psdtest::Document BandDocument() {
  psdtest::Document d = RedBlueDocument();
  psdtest::Layer band = psdtest::SolidLayer("band", 50, 25, 150, 75, 0, 255, 0);
  band.UnicodeName = "band";
  band.Flags = 2;
  d.Layers.push_back(band);
  return d;
}

class CharaThumbnailWorker : public ::testing::Test {
 public:
  QTemporaryDir Dir;
  QString Psd;
  QString Eyes;  // the visibility with the band shown

  void SetUp() override {
    Psd = WritePsd(Dir, "girl.psd", BandDocument());
    TPSDImageAviUtl2 image;
    image.LoadFromFile(Psd);
    const QString own = image.LayerVisibleString();
    for (TPsdFileTree* node : image.Trees()[0]->Trees())
      if (node->Layer() && node->Layer()->Name().endsWith("band")) node->SetVisible(true);
    Eyes = image.LayerVisibleString();
    ASSERT_NE(Eyes, own);
  }
};

TEST_F(CharaThumbnailWorker, PicturesAreThoseOfASynchronousRenderInTheOrderAsked) {
  const struct {
    const char* Name;
    bool OtherPart;
    TThumbnailCutout Cutout;
    QSize Size;
  } cases[] = {
      {"whole picture", false, {}, {100, 100}},
      {"other part shown", true, {}, {100, 100}},
      {"cut-out sampled", false, {150, -30, -20}, {64, 64}},
      {"cut-out zoomed past the bitmap", true, {40, -80, -30}, {128, 128}},
      {"wide bitmap", false, {}, {200, 80}},
  };
  TCollected collected;
  {
    TCharaThumbnailWorker worker(collected.Deliver());
    quint64 ticket = 0;
    for (const auto& c : cases) {
      TCharaThumbnailJob job = Job(Psd, c.OtherPart ? Eyes : QString(), c.Cutout, c.Size);
      job.Ticket = ++ticket;
      worker.Post(std::move(job));
    }
    ASSERT_TRUE(collected.WaitFor(std::size(cases)));
  }
  ASSERT_EQ(collected.Results.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.Name);
    const TCharaThumbnailResult& result = collected.Results[i];
    EXPECT_EQ(result.Job.Ticket, i + 1);
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_TRUE(result.CacheFileName.isEmpty());  // no folder given
    const QImage expected = SynchronousThumbnail(Psd, c.OtherPart ? Eyes : QString(), c.Cutout, c.Size);
    EXPECT_EQ(result.Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
  }
  // The two states really differ, so the comparison above can tell them apart.
  EXPECT_NE(collected.Results[0].Picture, collected.Results[1].Picture);
}

TEST_F(CharaThumbnailWorker, ErrorsNameTheFileAndAMendedFileIsReadAgain) {
  psdtest::Document deep = BandDocument();
  deep.Depth = 16;
  const QString bad = WritePsd(Dir, "bad.psd", deep);
  TCollected collected;
  TCharaThumbnailWorker worker(collected.Deliver());
  worker.Post(Job(bad, QString(), {}, {32, 32}));
  worker.Post(Job(Dir.filePath("gone.psd"), QString(), {}, {32, 32}));
  worker.Post(Job(Psd, QString(), {}, {32, 32}));
  ASSERT_TRUE(collected.WaitFor(3));
  EXPECT_EQ(collected.Results[0].Error,
            "「bad.psd」を読み込めませんでした：読めない形式の PSD です：1 チャンネル 16 ビットです。8 "
            "ビット/チャンネルで保存し直してください");
  EXPECT_TRUE(collected.Results[0].Picture.isNull());
  EXPECT_EQ(collected.Results[1].Error, "「gone.psd」を読み込めませんでした：ファイルが見つかりません");
  EXPECT_TRUE(collected.Results[2].Error.isEmpty());

  // Mended in place: the worker sees the change and draws it.
  WritePsd(Dir, "bad.psd", BandDocument());
  worker.DropWaiting(true);
  worker.Post(Job(bad, QString(), {}, {32, 32}));
  ASSERT_TRUE(collected.WaitFor(4));
  EXPECT_TRUE(collected.Results[3].Error.isEmpty()) << collected.Results[3].Error.toStdString();
  EXPECT_EQ(collected.Results[3].Picture, SynchronousThumbnail(bad, QString(), {}, {32, 32}));
}

TEST_F(CharaThumbnailWorker, TheCachePictureWrittenIsTheThumbnail) {
  TTestDataFolder data;
  const QString folder = GetAppSubFolder("CharaPSD/Cache");
  // Open before the worker writes: opening tidies away unnamed pictures.
  TBitmapCache cache;
  cache.OpenCacheFolder(folder);
  TCollected collected;
  {
    TCharaThumbnailWorker worker(collected.Deliver());
    TCharaThumbnailJob job = Job(Psd, Eyes, {}, {64, 64});
    job.CacheFolder = folder;
    worker.Post(std::move(job));
    ASSERT_TRUE(collected.WaitFor(1));
  }
  const TCharaThumbnailResult& result = collected.Results[0];
  ASSERT_FALSE(result.CacheFileName.isEmpty());
  QImage stored;
  ASSERT_TRUE(stored.load(QDir(folder).filePath(result.CacheFileName)));
  EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32),
            result.Picture.convertToFormat(QImage::Format_ARGB32));

  // The cache takes it under the key, in its own index format.
  ASSERT_TRUE(cache.AddCacheFile(result.Job.Key, 64, 64, {folder, result.CacheFileName, result.CreatedAt}));
  QImage back;
  ASSERT_TRUE(cache.GetCache(result.Job.Key, 64, 64, back));
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), stored.convertToFormat(QImage::Format_ARGB32));
  // A picture of another folder is not the cache's to record.
  EXPECT_FALSE(cache.AddCacheFile("other", 64, 64, {Dir.path(), result.CacheFileName, result.CreatedAt}));
}

TEST_F(CharaThumbnailWorker, StoppingWithJobsWaitingDeliversNothingAfterwards) {
  TCollected collected;
  auto worker = std::make_unique<TCharaThumbnailWorker>(collected.Deliver());
  for (int i = 0; i < 200; ++i) {
    TCharaThumbnailJob job = Job(Psd, i % 2 ? Eyes : QString(), {}, {128, 128});
    // Slow enough that the queue cannot empty before the stop.
    job.State = [](TPSDImageAviUtl2&) { QThread::msleep(20); };
    worker->Post(std::move(job));
  }
  EXPECT_FALSE(worker->Idle());
  worker.reset();
  const int delivered = collected.Count.load();
  EXPECT_LT(delivered, 200);
  QTest::qWait(50);
  EXPECT_EQ(collected.Count.load(), delivered);
}

// A costume list whose thumbnails are on their way when it changes.
class CharaThumbnailList : public CharaThumbnailWorker {
 public:
  TTestDataFolder Data;
  TCharaPSDList First, Second;

  static void Fill(TCharaPSDList& List, const QStringList& Layers) {
    for (const QString& layers : Layers) List.AddNew()->Dress().SetLayerStr(layers);
  }
};

// The view's painting reachable.
class TTestCostumeView : public TCharaListView {
 public:
  using TCharaListView::DoGetDisplayBitmap;
};

TEST_F(CharaThumbnailList, ResultsForAListShownNoLongerAreDroppedAndTheRightOnesShow) {
  const QString other = WritePsd(Dir, "other.psd", RedBlueDocument());
  Fill(First, {QString(), Eyes, QString(), Eyes});
  Fill(Second, {QString(), QString()});
  TTestCostumeView view;
  view.resize(300, 500);
  view.show();
  view.ShowList(Psd, &First);
  // The first rows are asked for; then the list shows another character.
  QElapsedTimer clock;
  clock.start();
  while (view.Cache().Count() == 0 && view.IsWorkerRunning() && clock.elapsed() < 200)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const auto firstEntries = [&] {
    int count = 0;
    for (const TBitmapCacheItem* entry : view.Cache()) count += entry->UID().startsWith(Psd);
    return count;
  };
  const int before = firstEntries();
  view.ShowList(other, &Second);
  ASSERT_TRUE(view.WaitWorker(10000));

  // What came back for the first list after it went was not taken, and no
  // picture it wrote is left in the cache folder.
  EXPECT_EQ(firstEntries(), before);
  EXPECT_LT(before, 2);  // most of the first list was still on its way
  QStringList named;
  for (const TBitmapCacheItem* entry : view.Cache()) named << entry->CacheFileName();
  named.sort();
  QStringList files = QDir(view.Cache().CacheFolder()).entryList({"*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(files, named);

  const QSize size = view.BitmapSize();
  for (int row = 0; row < 2; ++row) {
    QImage shown(size, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    view.DoGetDisplayBitmap(row, shown);
    EXPECT_EQ(shown, SynchronousThumbnail(other, QString(), {}, size)) << row;
  }
  // The list's own picture was never loaded: nothing was drawn on this thread.
  EXPECT_EQ(view.PSDImage()->Width(), 0);
}

TEST_F(CharaThumbnailList, ClosingWhileThumbnailsAreOnTheirWayIsClean) {
  for (int i = 0; i < 40; ++i) First.AddNew()->Dress().SetLayerStr(i % 2 ? Eyes : QString());
  for (int wait : {0, 30, 120}) {
    SCOPED_TRACE(wait);
    auto view = std::make_unique<TTestCostumeView>();
    view->show();
    view->ShowList(Psd, &First);
    QTest::qWait(wait);
    view.reset();
    // Answers posted before the view went must not reach it.
    QCoreApplication::processEvents();
  }
}

}  // namespace
