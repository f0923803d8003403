// The worker job: its end comes through the owner's event loop, or at once
// from Finish, exactly once; what the work threw reaches the end; a job
// started over a busy one ends that one first; an owner freed first drops
// the end.
#include "controls/backgroundjob.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

struct TOwner : QObject {
  TBackgroundJob Job{this};
};

TEST(BackgroundJob, TheEndComesOnceOnTheOwnersThread) {
  TOwner owner;
  std::atomic<bool> workedAside{false};
  int ends = 0;
  bool endedHome = false;
  owner.Job.Start([&] { workedAside = QThread::currentThread() != owner.thread(); },
                  [&](std::exception_ptr Error) {
                    ++ends;
                    endedHome = QThread::currentThread() == owner.thread() && !Error;
                  });
  EXPECT_TRUE(owner.Job.Busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.Job.Busy(); }, 10000));
  EXPECT_TRUE(workedAside);
  EXPECT_TRUE(endedHome);
  owner.Job.Finish();  // nothing left to end
  QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);
}

TEST(BackgroundJob, FinishEndsAtOnceAndTheQueuedEndDoesNotRunAgain) {
  TOwner owner;
  int ends = 0;
  std::string error;
  owner.Job.Start([] { throw std::runtime_error("disk gone"); },
                  [&](std::exception_ptr Error) {
                    ++ends;
                    try {
                      if (Error) std::rethrow_exception(Error);
                    } catch (const std::runtime_error& e) {
                      error = e.what();
                    }
                  });
  owner.Job.Finish();
  EXPECT_FALSE(owner.Job.Busy());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(error, "disk gone");
  QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);

  // A second job ends the first before it starts; RunHere does both here.
  int order = 0, first = 0, second = 0, here = 0;
  owner.Job.Start([] {}, [&](std::exception_ptr) { first = ++order; });
  owner.Job.Start([] {}, [&](std::exception_ptr) { second = ++order; });
  EXPECT_EQ(first, 1);
  owner.Job.RunHere([] {}, [&](std::exception_ptr) { here = ++order; });
  EXPECT_EQ(second, 2);
  EXPECT_EQ(here, 3);
  EXPECT_FALSE(owner.Job.Busy());
}

TEST(BackgroundJob, AnOwnerFreedFirstDropsTheEnd) {
  bool ended = false;
  std::atomic<bool> release{false}, worked{false};
  {
    auto owner = std::make_unique<TOwner>();
    owner->Job.Start(
        [&] {
          while (!release) QThread::msleep(1);
          worked = true;
        },
        [&](std::exception_ptr) { ended = true; });
    release = true;
  }  // waits for the work
  EXPECT_TRUE(worked);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ended);
}

}  // namespace
