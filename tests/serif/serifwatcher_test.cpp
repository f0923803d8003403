#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "fakewatch.h"
#include "persistence/filebytes.h"
#include "serif/serifwatcheritem.h"

namespace {

// One watcher on a real temporary folder, with a fake watch and clock.
class Watcher : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Folder = Dir.filePath(QStringLiteral("voice"));
  TFakeWatchRig Rig;
  TSerifWatcherItem Item;
  QList<QStringList> Batches;
  QList<qint64> PassTimes;
  // What the handler answers: the count as it came (a paired batch), or -1.
  std::function<void(const QStringList& Files, int& ErrLine)> Answer = [](const QStringList& Files,
                                                                          int& ErrLine) {
    if (Files.isEmpty()) ErrLine = -1;
  };

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Folder));
    Item.SetFolder(Folder);
    Item.OnDetectedFiles = [this](TSerifWatcherItem*, const QStringList& Files, int& ErrLine) {
      Batches.append(Files);
      PassTimes.append(Rig.Clock.Now());
      Answer(Files, ErrLine);
    };
  }
  void Start() { ASSERT_TRUE(Item.Start(QString(), &Rig.Factory)); }
  QString Write(const QString& Name, const QByteArray& Bytes = "x") {
    WriteFileBytes(Folder + u'/' + Name, Bytes);
    return Folder + u'/' + Name;
  }
  TFakeWatch& Watch() { return *Rig.Last(); }
};

TEST_F(Watcher, FilesWrittenWithinTheDelayFormOneBatchFilesFurtherApartTwo) {
  Start();
  const QString a = Write(QStringLiteral("a.txt"));
  Watch().Report({a});
  Rig.Clock.Advance(200);
  const QString b = Write(QStringLiteral("a.wav"));
  Watch().Report({b});
  Rig.Clock.Advance(499);
  EXPECT_TRUE(Batches.isEmpty());
  Rig.Clock.Advance(1);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_EQ(Batches[0], QStringList({a, b}));
  EXPECT_EQ(PassTimes[0], 700);
  // A paired batch brings one more pass, which finds nothing and ends.
  Rig.Clock.Advance(500);
  ASSERT_EQ(Batches.size(), 2);
  EXPECT_TRUE(Batches[1].isEmpty());
  Rig.Clock.Advance(5000);
  EXPECT_EQ(Batches.size(), 2);

  // 0.8 s apart: two batches.
  Batches.clear();
  const QString c = Write(QStringLiteral("c.txt"));
  Watch().Report({c});
  Rig.Clock.Advance(800);
  const QString d = Write(QStringLiteral("d.txt"));
  Watch().Report({d});
  Rig.Clock.Advance(5000);
  ASSERT_GE(Batches.size(), 2);
  EXPECT_EQ(Batches[0], QStringList({c}));
  EXPECT_EQ(Batches[1], QStringList({d}));
}

TEST_F(Watcher, ABatchHoldsEachPathOnceAtItsLastChangeAndNothingDeleted) {
  Start();
  const QString a = Write(QStringLiteral("a.txt"));
  const QString b = Write(QStringLiteral("b.txt"));
  const QString gone = Write(QStringLiteral("gone.tmp.txt"));
  Watch().Report({a, b, gone});
  Watch().Report({}, {}, {a});  // a modified again: it moves to the end
  QFile::remove(gone);
  Watch().Report({}, {gone});
  Rig.Clock.Advance(500);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_EQ(Batches[0], QStringList({b, a}));
}

TEST_F(Watcher, ExistingFilesAreNotImportedAndTheFirstEmptyReportEndsAfterOnePass) {
  Write(QStringLiteral("old.txt"));
  Write(QStringLiteral("old.wav"));
  Start();
  EXPECT_EQ(Watch().FolderName, QDir::cleanPath(Folder));
  EXPECT_EQ(Item.FileBefores().size(), 2);
  EXPECT_FALSE(Item.TimerActive());  // Start does not start the timer
  Watch().Report({});
  Rig.Clock.Advance(10000);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_TRUE(Batches[0].isEmpty());
  EXPECT_EQ(PassTimes[0], 500);
  EXPECT_EQ(Item.ErrLine(), -2);
}

TEST_F(Watcher, AnEmptyBatchEndsTheChainWhateverTheHandlerAnswers) {
  // A handler that never sets -1 (as one that takes no batch would).
  Answer = [](const QStringList&, int&) {};
  Start();
  const QString a = Write(QStringLiteral("a.txt"));
  Watch().Report({a});
  QFile::remove(a);
  Rig.Clock.Advance(60000);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_TRUE(Batches[0].isEmpty());
  EXPECT_FALSE(Item.TimerActive());

  // A failed pairing (the index of the pair) brings one more pass; that pass
  // holds only files changed since, so the lone file waits for its partner.
  Batches.clear();
  Answer = [](const QStringList& Files, int& ErrLine) { ErrLine = Files.isEmpty() ? -1 : 0; };
  const QString lone = Write(QStringLiteral("lone.txt"));
  Watch().Report({lone});
  Rig.Clock.Advance(60000);
  ASSERT_EQ(Batches.size(), 2);
  EXPECT_EQ(Batches[0], QStringList({lone}));
  EXPECT_TRUE(Batches[1].isEmpty());

  // A handler that fails does not repeat.
  Batches.clear();
  Answer = [](const QStringList&, int&) { throw std::runtime_error("disk full"); };
  Watch().Report({Write(QStringLiteral("b.txt"))});
  Rig.Clock.Advance(60000);
  EXPECT_EQ(Batches.size(), 1);
}

// Where the watch cannot tell that a file is still open, a change of its
// size or of its time alone since the last report keeps the batch waiting.
TEST_F(Watcher, AFileStillBeingWrittenKeepsTheBatchWaiting) {
  const struct {
    const char* Name;
    std::function<void(const QString& Path)> Change;
  } cases[] = {
      {"written on", [](const QString& Path) { WriteFileBytes(Path, "RIFF----more"); }},
      {"its time alone",
       [](const QString& Path) {
         QFile file(Path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_TRUE(
             file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
       }},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Batches.clear();
    const QString txt = Write(QStringLiteral("a.txt"));
    const QString wav = Write(QStringLiteral("a.wav"), "RIFF");
    Watch().Report({txt, wav});
    // Changed without a report: the folder watch does not report a file
    // changed again within a second.
    Rig.Clock.Advance(300);
    c.Change(wav);
    Rig.Clock.Advance(200);
    EXPECT_TRUE(Batches.isEmpty());
    EXPECT_TRUE(Item.TimerActive());
    // Unchanged for a whole delay: now it goes.
    Rig.Clock.Advance(500);
    ASSERT_FALSE(Batches.isEmpty());
    EXPECT_EQ(Batches[0], QStringList({txt, wav}));
    Rig.Clock.Advance(5000);  // the pass that ends the chain
  }
}

// A file its writer still holds open is still being written, however long
// it has not changed: its pair (the partner too) waits for the close, with
// an import on its way, and holds no other pair back.
TEST_F(Watcher, AFileItsWriterHoldsOpenWaitsForTheCloseAndHoldsNoOtherPairBack) {
  int waits = 0;
  Item.OnWaitFiles = [&](TSerifWatcherItem*) { ++waits; };
  Start();
  const QString txt = Write(QStringLiteral("open.txt")), wav = Write(QStringLiteral("open.wav"), "RIFF");
  const QString doneTxt = Write(QStringLiteral("done.txt")), doneWav = Write(QStringLiteral("done.wav"));
  Watch().Writing = {wav};
  Watch().Report({txt, wav, doneTxt, doneWav});
  ASSERT_EQ(waits, 1);
  Rig.Clock.Advance(500);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_EQ(Batches[0], QStringList({doneTxt, doneWav}));
  EXPECT_EQ(waits, 2);
  Rig.Clock.Advance(30000);
  for (const QStringList& batch : std::as_const(Batches))
    EXPECT_FALSE(batch.contains(txt) || batch.contains(wav));
  EXPECT_TRUE(Item.TimerActive());
  EXPECT_EQ(Item.ChangeOrder(), QStringList({txt, wav}));

  // The close: the next pass hands the pair over, and the chain ends.
  Watch().Writing.clear();
  Batches.clear();
  Rig.Clock.Advance(500);
  ASSERT_FALSE(Batches.isEmpty());
  EXPECT_EQ(Batches[0], QStringList({txt, wav}));
  Rig.Clock.Advance(5000);
  EXPECT_EQ(Batches.size(), 2);
  EXPECT_FALSE(Item.TimerActive());
}

TEST_F(Watcher, FilesThatAreNoVoiceFilesNeverHoldAPairBack) {
  Start();
  const QString log = Write(QStringLiteral("progress.log"), "0");
  Watch().Report({log});
  const QString txt = Write(QStringLiteral("a.txt"));
  const QString wav = Write(QStringLiteral("a.wav"));
  Watch().Report({txt, wav});
  // Another program appends to its log every 0.2 s, for good; the folder
  // watch reports it (or an empty rescan) each time.
  for (int i = 1; i <= 50 && Batches.isEmpty(); ++i) {
    Rig.Clock.Advance(200);
    Write(QStringLiteral("progress.log"), QByteArray(i, 'l'));
    if (i % 2)
      Watch().Report({}, {}, {log});
    else
      Watch().Report({});
  }
  ASSERT_FALSE(Batches.isEmpty());
  EXPECT_EQ(Batches[0], QStringList({txt, wav}));
  EXPECT_EQ(PassTimes[0], 500);
  for (const QStringList& batch : Batches) EXPECT_FALSE(batch.contains(log));
}

TEST_F(Watcher, PendingFilesOfTheHandlerComeBackInTheNextPass) {
  const QString txt = Write(QStringLiteral("a.txt"));
  const QString wav = Write(QStringLiteral("a.wav"));
  int passes = 0;
  Item.OnDetectedFiles = [&](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
    Batches.append(Files);
    // The first pass finds the pair still being written.
    if (++passes == 1) Sender->KeepPending(Files);
    if (Files.isEmpty()) ErrLine = -1;
  };
  Start();
  Watch().Report({txt, wav});
  Rig.Clock.Advance(60000);
  ASSERT_EQ(Batches.size(), 3);
  EXPECT_EQ(Batches[0], QStringList({txt, wav}));
  EXPECT_EQ(Batches[1], QStringList({txt, wav}));
  EXPECT_TRUE(Batches[2].isEmpty());
}

TEST_F(Watcher, StopEndsWatchingAndForgetsTheBurst) {
  Start();
  Watch().Report({Write(QStringLiteral("a.txt"))});
  Item.Stop();
  EXPECT_FALSE(Watch().Running);
  EXPECT_FALSE(Item.IsRunning());
  Rig.Clock.Advance(60000);
  EXPECT_TRUE(Batches.isEmpty());
  EXPECT_TRUE(Item.ChangeOrder().isEmpty());
}

TEST(WatchDelay, BadDelaysTakeTheDefaultAndHugeOnesAreCut) {
  const struct {
    double Sec;
    int Ms;
  } cases[] = {{0.5, 500},
               {0.2, 200},
               {1.2345, 1235},
               {0.0006, 1},
               {0, 500},
               {0.0004, 500},
               {-3, 500},
               {std::nan(""), 500},
               {std::numeric_limits<double>::infinity(), 500},
               {-std::numeric_limits<double>::infinity(), 500},
               {60, 60000},
               {1e12, 60000}};
  for (const auto& c : cases) EXPECT_EQ(WatchDelayMs(c.Sec), c.Ms) << c.Sec;
}

TEST(WatchFolder, OnlyAnExistingAbsoluteFolderOutsideTheProjectIsWatched) {
  QTemporaryDir dir;
  const QString project = dir.filePath(QStringLiteral("project"));
  const QString voice = dir.filePath(QStringLiteral("voice"));
  ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/sub")));
  ASSERT_TRUE(QDir().mkpath(voice));
  WriteFileBytes(dir.filePath(QStringLiteral("file")), "x");
  ASSERT_TRUE(QFile::link(voice, dir.filePath(QStringLiteral("link"))));
  const QString link = QStringLiteral("監視フォルダがリンクです（リンク先のフォルダを指定してください）");
  const QString notSet = QStringLiteral("監視フォルダが設定されていません");
  const QString missing = QStringLiteral("監視フォルダが見つかりません");
  const QString inside = QStringLiteral("監視フォルダが台本のフォルダの中にあります");
  const struct {
    QString Folder, Problem;
  } cases[] = {{QString(), notSet},
               {QStringLiteral("  "), notSet},
               {QStringLiteral("voice"), missing},  // relative
               {dir.filePath(QStringLiteral("nowhere")), missing},
               {dir.filePath(QStringLiteral("file")), missing},
               {project, inside},
               {project + u'/', inside},
               {project + QStringLiteral("/sub"), inside},
               {project + QStringLiteral("/../project"), inside},
               {dir.filePath(QStringLiteral("link")), link},  // the import would delete through it
               {dir.filePath(QStringLiteral("link/")), link},
               {voice, QString()},
               {voice + u'/', QString()},
               {dir.path(), QString()}};  // the project's parent: only its top is listed
  for (const auto& c : cases)
    EXPECT_EQ(WatchFolderProblem(c.Folder, project + u'/'), c.Problem) << c.Folder.toStdString();
  EXPECT_EQ(WatchFolderProblem(project, QString()), QString());

  TSerifWatcherItem item;
  item.SetFolder(project);
  TFakeWatchRig rig;
  EXPECT_FALSE(item.Start(project, &rig.Factory));
  EXPECT_FALSE(item.IsRunning());
  EXPECT_TRUE(rig.Watches.isEmpty());
}

class Watchers : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TFakeWatchRig Rig;
  TSerifWatcherList List;
  QString Voice = Dir.filePath(QStringLiteral("voice"));

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Voice));
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("project"))));
    List.SetFilename(Dir.filePath(QStringLiteral("project/Watchers.ini")));
    List.SetWatchFactory(Rig.Factory);
  }
  TSerifWatcherItem* Add(const QString& Name, const QString& Folder) {
    TSerifWatcherItem* watcher = List.AddNew();
    watcher->SetName(Name);
    watcher->SetFolder(Folder);
    return watcher;
  }
};

TEST_F(Watchers, TwoWatchersOfOneFolderImportOnce) {
  Add(QStringLiteral("A"), Voice);
  Add(QStringLiteral("B"), Voice + QStringLiteral("/."));
  QStringList names;
  List.OnDetectedFiles = [&](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
    if (!Files.isEmpty()) names << Sender->Name();
    ErrLine = -1;
  };
  List.Start();
  EXPECT_TRUE(List.IsStartd());
  EXPECT_EQ(List.RunningCount(), 1);
  ASSERT_EQ(Rig.Watches.size(), 1);
  WriteFileBytes(Voice + QStringLiteral("/a.txt"), "x");
  Rig.Watches[0]->Report({Voice + QStringLiteral("/a.txt")});
  Rig.Clock.Advance(5000);
  EXPECT_EQ(names, QStringList({"A"}));
}

TEST_F(Watchers, ReloadingStopsTheRunningOnesAndStartsTheNewOnesOnlyWhenWatching) {
  Add(QStringLiteral("A"), Voice);
  List.SaveToFile();
  List.Start();
  ASSERT_EQ(Rig.Watches.size(), 1);
  EXPECT_TRUE(Rig.Watches[0]->Running);
  EXPECT_TRUE(List.LoadFromFile());
  EXPECT_TRUE(List.IsStartd());
  EXPECT_EQ(List.RunningCount(), 1);
  ASSERT_EQ(Rig.Watches.size(), 2);
  EXPECT_TRUE(Rig.Watches[1]->Running);

  List.Stop();
  EXPECT_EQ(List.RunningCount(), 0);
  EXPECT_TRUE(List.LoadFromFile());
  EXPECT_FALSE(List.IsStartd());
  EXPECT_EQ(List.RunningCount(), 0);
  EXPECT_EQ(Rig.Watches.size(), 2);
}

TEST_F(Watchers, AFolderThatCannotBeWatchedLeavesTheListStartedButIdle) {
  Add(QStringLiteral("A"), Dir.filePath(QStringLiteral("project")));
  Add(QStringLiteral("B"), QString());
  List.Start();
  EXPECT_TRUE(List.IsStartd());
  EXPECT_EQ(List.RunningCount(), 0);
  EXPECT_EQ(List.ProjectFolder(), Dir.filePath(QStringLiteral("project/")));
}

}  // namespace
