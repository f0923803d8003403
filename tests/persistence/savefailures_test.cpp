#include "persistence/savefailures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <cerrno>

#include "filebytes.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "persistence/usermessage.h"

namespace {

class SaveFailures : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TSaveFailures& Failures = TSaveFailures::Instance();

  void TearDown() override { Failures.Forget(Mine); }
  // The files of this test: other tests of the process may have left theirs.
  const TSaveFailureOwner Mine = [this](const QString& File) { return File.startsWith(Dir.path() + u'/'); };
  QString Path(const QString& Name) const { return Dir.filePath(Name); }
  // A folder standing at Name makes every save of it fail, whoever runs.
  void Block(const QString& Name) const { ASSERT_TRUE(QDir().mkpath(Path(Name) + "/in-the-way")); }
  void Unblock(const QString& Name) const { ASSERT_TRUE(QDir(Path(Name)).removeRecursively()); }
  bool Fails(const QString& Name, const QByteArray& Bytes) const {
    try {
      SaveWholeFile(Path(Name), Bytes);
      return false;
    } catch (const EFileError&) {
      return true;
    }
  }
};

// A failure is kept with the Japanese message naming the file until a later
// save of that file succeeds; other files keep theirs.
TEST_F(SaveFailures, AFailureStaysUntilALaterSaveOfThatFileSucceeds) {
  Block("Scene.ini");
  Block("List.Ini");
  QSignalSpy changed(&Failures, &TSaveFailures::Changed);
  EXPECT_TRUE(Fails("Scene.ini", "first"));
  EXPECT_TRUE(Fails("List.Ini", "list"));
  EXPECT_TRUE(Fails("Scene.ini", "second"));
  EXPECT_EQ(changed.count(), 3);
  QList<TSaveFailure> entries = Failures.Entries(Mine);
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[1].FileName, Path("Scene.ini"));
  EXPECT_EQ(entries[1].Message, CannotSaveFileMessage("Scene.ini", SystemErrorReason(EISDIR)));
  EXPECT_TRUE(entries[1].Message.startsWith(
      QStringLiteral("「Scene.ini」を保存できませんでした：同じ名前のフォルダーがあります。")));

  // Spelt another way, the same file.
  Unblock("Scene.ini");
  SaveWholeFile(Dir.path() + "/./Scene.ini", "third");
  entries = Failures.Entries(Mine);
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].FileName, Path("List.Ini"));
  // A success of a file that never failed changes nothing.
  changed.clear();
  SaveWholeFile(Path("Other.ini"), "x");
  EXPECT_EQ(changed.count(), 0);
}

// A retry writes the bytes of the last failed save, not an earlier one's; a
// file still blocked stays with its reason, and forgetting drops only the
// owner's files.
TEST_F(SaveFailures, ARetryWritesTheLastFailedBytesAndForgetKeepsOtherOwners) {
  Block("a.ini");
  Block("b.ini");
  EXPECT_TRUE(Fails("a.ini", "older"));
  EXPECT_TRUE(Fails("a.ini", "newest"));
  EXPECT_TRUE(Fails("b.ini", "b"));
  const auto onlyA = [this](const QString& File) { return File == Path("a.ini"); };
  EXPECT_FALSE(Failures.Retry(onlyA));
  EXPECT_EQ(Failures.Entries(onlyA).size(), 1);
  Unblock("a.ini");
  EXPECT_TRUE(Failures.Retry(onlyA));
  EXPECT_EQ(FileBytes(Path("a.ini")), "newest");
  EXPECT_EQ(Failures.Entries(Mine).size(), 1);
  Failures.Forget(onlyA);
  EXPECT_EQ(Failures.Entries(Mine).size(), 1);
  Failures.Forget([this](const QString& File) { return File == Path("b.ini"); });
  EXPECT_TRUE(Failures.Entries(Mine).isEmpty());
}

// A save on a worker thread is recorded all the same, and the receiver on
// this thread hears of it through its own event loop.
TEST_F(SaveFailures, AFailureOnAWorkerReachesAReceiverOnThisThread) {
  Block("aside.ini");
  QObject receiver;
  int heard = 0;
  QObject::connect(&Failures, &TSaveFailures::Changed, &receiver, [&] {
    EXPECT_EQ(QThread::currentThread(), receiver.thread());
    ++heard;
  });
  QThread* worker = QThread::create([this] { Fails("aside.ini", "aside"); });
  worker->start();
  ASSERT_TRUE(worker->wait(20000));
  delete worker;
  EXPECT_EQ(Failures.Entries(Mine).size(), 1);
  EXPECT_EQ(heard, 0);  // queued for this thread, not run on the worker
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard == 1; }, 20000));
}

}  // namespace
