#include "persistence/folderwatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>

namespace {

struct TBatch {
  QStringList Add, Del, Mod;
  QStringList Calls;  // the events fired for this batch, in order
  qint64 AtMs = 0;    // when it arrived
  bool Empty() const { return Add.isEmpty() && Del.isEmpty() && Mod.isEmpty(); }
};

QStringList Sorted(QStringList List) {
  List.sort();
  return List;
}

// Runs the event loop until Done holds or TimeoutMs has passed.
bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!Done() && timer.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return Done();
}
void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

class FolderWatch : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TFolderWatch Watch;
  QList<TBatch> Batches;

  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Watch.OnFileChange = [this](TFolderWatch* Sender, const QStringList& Add, const QStringList& Del,
                                const QStringList& Mod) {
      EXPECT_EQ(Sender, &Watch);
      Batches.append({Add, Del, Mod, {"change"}, QDateTime::currentMSecsSinceEpoch()});
    };
    Watch.OnFileAdd = [this](TFolderWatch*, const QStringList& Files) {
      EXPECT_EQ(Files, Batches.last().Add);
      Batches.last().Calls.append("add");
    };
    Watch.OnFileDelete = [this](TFolderWatch*, const QStringList& Files) {
      EXPECT_EQ(Files, Batches.last().Del);
      Batches.last().Calls.append("delete");
    };
    Watch.OnFileUpdate = [this](TFolderWatch*, const QStringList& Files) {
      EXPECT_EQ(Files, Batches.last().Mod);
      Batches.last().Calls.append("update");
    };
  }

  QString Path(const QString& Name) const { return Dir.path() + "/" + Name; }
  void WriteFile(const QString& Name, const QByteArray& Bytes = "x",
                 const QDateTime& Time = QDateTime()) const {
    QFile file(Path(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
    ASSERT_TRUE(file.flush());  // a later flush would set the time again
    if (Time.isValid()) ASSERT_TRUE(file.setFileTime(Time, QFileDevice::FileModificationTime));
  }
  void StartOn(const QString& Folder, bool FirstScanDone) {
    Watch.SetFolderPath(Folder);
    Watch.SetFirstScanDone(FirstScanDone);
    Watch.Start();
  }
  bool WaitForBatches(int Count, int TimeoutMs = 5000) {
    return PumpUntil([&] { return Batches.size() >= Count; }, TimeoutMs);
  }
  // Waits for the next batch that reports anything.
  const TBatch* WaitForChange(int TimeoutMs = 5000) {
    const qsizetype from = Batches.size();
    const TBatch* found = nullptr;
    PumpUntil(
        [&] {
          for (qsizetype i = from; i < Batches.size() && !found; ++i)
            if (!Batches[i].Empty()) found = &Batches[i];
          return found != nullptr;
        },
        TimeoutMs);
    return found;
  }
};

TEST_F(FolderWatch, DefaultsAndExistingFilesAsOneBatch) {
  EXPECT_EQ(Watch.NotifyFilter(), 17u);
  EXPECT_EQ(Watch.ExtFilters(), QStringList({".crdownload", ".tmp", ".part"}));
  EXPECT_FALSE(Watch.IncludeSubFolders());
  for (const char* name : {"a.wav", "b.txt", ".hidden"}) WriteFile(name);
  QDir(Dir.path()).mkdir("sub");

  StartOn(Dir.path(), false);
  ASSERT_TRUE(WaitForBatches(1));
  EXPECT_EQ(Sorted(Batches[0].Add), QStringList({Path(".hidden"), Path("a.wav"), Path("b.txt")}));
  EXPECT_TRUE(Batches[0].Del.isEmpty());
  EXPECT_TRUE(Batches[0].Mod.isEmpty());
  EXPECT_EQ(Batches[0].Calls, QStringList({"change", "add"}));
  EXPECT_EQ(Sorted(Watch.AddBuffer()), Sorted(Batches[0].Add));
}

TEST_F(FolderWatch, FirstScanDoneDeliversOneEmptyBatch) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) WriteFile(name);
  StartOn(Dir.path(), true);
  ASSERT_TRUE(WaitForBatches(1));
  Pump(700);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_TRUE(Batches[0].Empty());
  EXPECT_EQ(Batches[0].Calls, QStringList({"change"}));
}

// Only what is there when Start is called counts as already there: a voice
// file written the moment after is reported, however late the worker runs.
TEST_F(FolderWatch, FirstScanDoneReportsAFileWrittenRightAfterStart) {
  WriteFile("old.wav");
  StartOn(Dir.path(), true);
  WriteFile("new.wav");
  const TBatch* change = WaitForChange();
  ASSERT_NE(change, nullptr) << "the new file was taken for one already there";
  EXPECT_EQ(change->Add, QStringList{Path("new.wav")});
  EXPECT_TRUE(change->Del.isEmpty());
}

TEST_F(FolderWatch, RenameAndRewriteComeInOneBatchInEventOrder) {
  WriteFile("a.wav");
  WriteFile("m.wav", "old", QDateTime::currentDateTime().addSecs(-10));
  StartOn(Dir.path(), true);
  ASSERT_TRUE(WaitForBatches(1));

  ASSERT_TRUE(QFile::rename(Path("a.wav"), Path("b.wav")));
  WriteFile("m.wav", "new");
  const TBatch* batch = WaitForChange();
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Add, QStringList({Path("b.wav")}));
  EXPECT_EQ(batch->Del, QStringList({Path("a.wav")}));
  EXPECT_EQ(batch->Mod, QStringList({Path("m.wav")}));
  EXPECT_EQ(batch->Calls, QStringList({"change", "add", "delete", "update"}));
}

TEST_F(FolderWatch, FilteredExtensionsInAnyCaseAreNeverReported) {
  StartOn(Dir.path(), false);
  ASSERT_TRUE(WaitForBatches(1));
  for (const char* name : {"x.TMP", "y.Part", "z.CrDownload", "keep.wav"}) WriteFile(name);
  const TBatch* added = WaitForChange();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Add, QStringList({Path("keep.wav")}));

  // A finished download renamed to its real name appears only under that name.
  ASSERT_TRUE(QFile::rename(Path("x.TMP"), Path("x.wav")));
  const TBatch* renamed = WaitForChange();
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->Add, QStringList({Path("x.wav")}));
  EXPECT_TRUE(renamed->Del.isEmpty());
}

TEST_F(FolderWatch, FastRewriteIsReportedOnceItsSecondHasPassed) {
  // The recorded time lies a little ahead, so the rescan that follows the
  // rewrite surely falls within one second of it, however slow the machine.
  const QDateTime recorded = QDateTime::currentDateTime().addMSecs(800);
  WriteFile("f.wav", "first", recorded);
  StartOn(Dir.path(), true);
  ASSERT_TRUE(WaitForBatches(1));

  WriteFile("f.wav", "second", recorded.addMSecs(100));
  const TBatch* batch = WaitForChange(6000);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Mod, QStringList({Path("f.wav")}));
  EXPECT_GT(batch->AtMs, recorded.toMSecsSinceEpoch() + 1000);
  EXPECT_GE(Batches.size(), 3) << "the rescan right after the rewrite should have held the file back";

  Pump(1200);
  int reports = 0;
  for (const TBatch& b : Batches) reports += int(b.Mod.size());
  EXPECT_EQ(reports, 1);
}

TEST_F(FolderWatch, MissingFolderGivesNoEventsAndStartStaysIdle) {
  const QString missing = Path("absent");
  StartOn(missing, false);  // returns at once
  Pump(700);
  EXPECT_TRUE(Batches.isEmpty());

  // The ended worker stays until Stop: a second Start does nothing.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("absent"));
  WriteFile("absent/a.wav");
  Watch.Start();
  Pump(1000);
  EXPECT_TRUE(Batches.isEmpty());

  Watch.Stop();
  Watch.Start();
  ASSERT_TRUE(WaitForBatches(1));
  EXPECT_EQ(Batches[0].Add, QStringList({missing + "/a.wav"}));
}

TEST_F(FolderWatch, StopIsPromptAndDropsBatchesNotYetDelivered) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) WriteFile(name);
  StartOn(Dir.path(), false);
  QThread::msleep(400);  // the first batch is posted but not delivered
  QElapsedTimer timer;
  timer.start();
  Watch.Stop();
  EXPECT_LT(timer.elapsed(), 1000);
  Pump(300);
  EXPECT_TRUE(Batches.isEmpty());

  // After a restart only the new worker's batch arrives.
  Watch.Start();
  QThread::msleep(400);
  Watch.Stop();
  Watch.Start();
  ASSERT_TRUE(WaitForBatches(1));
  Pump(300);
  ASSERT_EQ(Batches.size(), 1);
  EXPECT_EQ(Batches[0].Add.size(), 3);

  // Stopping while the worker lets a writer finish.
  WriteFile("d.wav");
  QThread::msleep(100);
  timer.restart();
  Watch.Stop();
  EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(FolderWatch, SubFoldersTriggerARescanOnlyWhenIncluded) {
  QDir(Dir.path()).mkdir("old");
  Watch.SetIncludeSubFolders(true);
  StartOn(Dir.path(), true);
  ASSERT_TRUE(WaitForBatches(1));

  WriteFile("old/a.wav");
  ASSERT_TRUE(WaitForBatches(2));
  EXPECT_TRUE(Batches[1].Empty());

  // A folder made while watching is watched too.
  QDir(Dir.path()).mkdir("new");
  ASSERT_TRUE(WaitForBatches(3));
  WriteFile("new/b.wav");
  ASSERT_TRUE(WaitForBatches(4));
  EXPECT_TRUE(Batches[3].Empty());

  Watch.SetIncludeSubFolders(false);  // restarts the running watch
  ASSERT_TRUE(WaitForBatches(5));
  WriteFile("old/c.wav");
  Pump(1200);
  EXPECT_EQ(Batches.size(), 5);
}

TEST_F(FolderWatch, ChangingTheFolderRestartsOnlyARunningWatch) {
  QDir(Dir.path()).mkdir("one");
  QDir(Dir.path()).mkdir("two");
  WriteFile("one/a.wav");
  WriteFile("two/b.wav");

  Watch.SetFolderPath(Path("one"));  // not running: only kept
  Pump(300);
  EXPECT_TRUE(Batches.isEmpty());

  Watch.Start();
  ASSERT_TRUE(WaitForBatches(1));
  Watch.SetFolderPath(Path("one"));  // the same path: the worker keeps running
  Pump(700);
  EXPECT_EQ(Batches.size(), 1);

  Watch.SetFolderPath(Path("two"));
  ASSERT_TRUE(WaitForBatches(2));
  EXPECT_EQ(Batches[1].Add, QStringList({Path("two/b.wav")}));
}

}  // namespace

namespace {

// A voice program's "clear output" deletes the watched folder and makes it
// again: the watch reports the files gone, then hears the new folder.
TEST_F(FolderWatch, AFolderDeletedAndMadeAgainIsWatchedAgain) {
  const QString folder = Path("out");
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteFile("out/old.wav");
  StartOn(folder, true);
  ASSERT_TRUE(WaitForBatches(1));

  ASSERT_TRUE(QDir(folder).removeRecursively());
  const TBatch* gone = WaitForChange();
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->Del, QStringList{folder + "/old.wav"});

  int restarts = 0;
  Watch.OnFolderRestart = [&](TFolderWatch*) { ++restarts; };
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(PumpUntil([&] { return restarts == 1; }, 5000));
  WriteFile("out/new.wav");
  const TBatch* back = WaitForChange();
  ASSERT_NE(back, nullptr) << "the watch went quiet after the folder came back";
  EXPECT_EQ(back->Add, QStringList{folder + "/new.wav"});

  // And it keeps watching.
  WriteFile("out/next.wav");
  const TBatch* next = WaitForChange();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Add, QStringList{folder + "/next.wav"});
}

// A file counts as being written from a program's write until that program
// closes it: also one it opened before watching began, and under the name
// it renames it to while open. Reading, as the import's copy does, never
// makes a file one, and a file written and closed at once never is one.
TEST_F(FolderWatch, AFileIsBeingWrittenFromAWriteUntilItsWriterClosesIt) {
  const QString early = Path("early.wav"), voice = Path("voice.wav"), renamed = Path("renamed.wav"),
                done = Path("done.wav");
  WriteFile("early.wav", "RIFF");
  QFile earlyWriter(early);
  ASSERT_TRUE(earlyWriter.open(QIODevice::Append));
  Watch.SetNotifyFilter(0x1 | 0x10 | 0x20);  // reads wake the worker too
  StartOn(Dir.path(), true);
  ASSERT_TRUE(WaitForBatches(1));

  QFile writer(voice);
  ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
  ASSERT_EQ(writer.write("RIFF"), 4);
  ASSERT_TRUE(writer.flush());
  ASSERT_EQ(earlyWriter.write("----"), 4);
  ASSERT_TRUE(earlyWriter.flush());
  EXPECT_TRUE(PumpUntil([&] { return Watch.IsBeingWritten(voice) && Watch.IsBeingWritten(early); }, 5000));

  WriteFile("done.wav", "RIFF----WAVE");
  ASSERT_TRUE(PumpUntil(
      [&] {
        return std::any_of(Batches.cbegin(), Batches.cend(),
                           [&](const TBatch& B) { return B.Add.contains(done); });
      },
      5000));
  EXPECT_FALSE(Watch.IsBeingWritten(done));
  for (const QString& path : {done, voice}) {
    const qsizetype before = Batches.size();
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_FALSE(reader.readAll().isEmpty());
    reader.close();
    ASSERT_TRUE(WaitForBatches(int(before) + 1)) << "the read was not heard";
  }
  EXPECT_FALSE(Watch.IsBeingWritten(done));
  EXPECT_TRUE(Watch.IsBeingWritten(voice));

  ASSERT_TRUE(QFile::rename(voice, renamed));
  EXPECT_TRUE(PumpUntil([&] { return Watch.IsBeingWritten(renamed) && !Watch.IsBeingWritten(voice); }, 5000));
  writer.close();
  earlyWriter.close();
  EXPECT_TRUE(
      PumpUntil([&] { return !Watch.IsBeingWritten(renamed) && !Watch.IsBeingWritten(early); }, 5000));
  Watch.Stop();
  EXPECT_FALSE(Watch.IsBeingWritten(renamed));
}

// Another folder put in the watched one's place (moved in, or a link to
// it), or the watched one renamed away and back: what the name holds then
// is taken as at the start, so nothing it held is reported as new, and a
// link is never entered at all when links are not followed.
TEST_F(FolderWatch, AFolderThatTakesTheNameStartsAfreshAndALinkIsNeverEntered) {
  const QString folder = Path("out");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QDir().mkpath(Path("other")));
  WriteFile("other/theirs.wav");
  WriteFile("out/present.wav");
  int restarts = 0;
  Watch.OnFolderRestart = [&](TFolderWatch*) {
    ++restarts;
    EXPECT_EQ(Watch.WatchedFolder(), FolderIdentityOf(folder));
  };
  Watch.SetFollowLinks(false);
  StartOn(folder, true);
  ASSERT_TRUE(WaitForBatches(1));
  const std::optional<TFolderIdentity> first = Watch.WatchedFolder();
  ASSERT_TRUE(first);

  // A link in its place: never read, whatever time passes.
  ASSERT_TRUE(QDir().rename(folder, Path("out.old")));
  ASSERT_TRUE(QFile::link(Path("other"), folder));
  WriteFile("other/later.wav");
  const TBatch* gone = WaitForChange();
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->Del, QStringList{folder + "/present.wav"});
  // The moved folder is let go of, and the link does not count as its return.
  WriteFile("out.old/moved.wav");
  ASSERT_TRUE(QFile::remove(folder));
  ASSERT_TRUE(QDir().rename(Path("other"), folder));
  ASSERT_TRUE(PumpUntil([&] { return restarts == 1; }, 5000));
  WriteFile("out/mine.wav");
  const TBatch* next = WaitForChange();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Add, QStringList{folder + "/mine.wav"});
  EXPECT_NE(Watch.WatchedFolder(), first);

  // Renamed away and back: the file that arrived meanwhile counts as there.
  ASSERT_TRUE(QDir().rename(folder, Path("away")));
  WriteFile("away/meanwhile.wav");
  ASSERT_TRUE(QDir().rename(Path("away"), folder));
  ASSERT_TRUE(PumpUntil([&] { return restarts == 2; }, 5000));
  WriteFile("out/after.wav");
  next = WaitForChange();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Add, QStringList{folder + "/after.wav"});
  for (const TBatch& batch : Batches)
    for (const char* name : {"theirs.wav", "later.wav", "moved.wav", "meanwhile.wav"})
      EXPECT_FALSE(batch.Add.contains(folder + "/" + name)) << name;
}

}  // namespace
