#include "persistence/saveorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "filebytes.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"

namespace {

// Tickets taken in order on this thread, their saves run by threads started
// in a shuffled order and let go together: whatever order they reach the
// file in, no two write at once, none writes after a later one, and the last
// one asked is always written.
TEST(SaveOrder, SavesFromManyThreadsNeverWriteOlderValuesLast) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Scene.ini");
  std::mt19937 random(58);
  constexpr int kSaves = 12;
  for (int round = 0; round < 30; ++round) {
    std::vector<TSaveTicket> tickets;
    for (int i = 0; i < kSaves; ++i) tickets.emplace_back(file);
    std::vector<int> starts(kSaves);
    for (int i = 0; i < kSaves; ++i) starts[size_t(i)] = i;
    std::shuffle(starts.begin(), starts.end(), random);

    std::atomic<bool> go{false};
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::mutex runsLock;
    std::vector<int> runs;
    std::vector<char> wrote(kSaves, 0);
    std::vector<std::thread> threads;
    for (const int i : starts) {
      threads.emplace_back([&, i] {
        while (!go.load()) std::this_thread::yield();
        const QByteArray bytes = "values of save " + QByteArray::number(i);
        wrote[size_t(i)] = RunInOrder(tickets[size_t(i)], [&] {
          if (inside.fetch_add(1) != 0) overlapped = true;
          {
            const std::lock_guard lock(runsLock);
            runs.push_back(i);
          }
          WriteFileBytes(file, bytes);
          inside.fetch_sub(1);
        });
      });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();

    EXPECT_FALSE(overlapped) << "round " << round;
    EXPECT_TRUE(std::is_sorted(runs.begin(), runs.end())) << "round " << round;
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), kSaves - 1) << "round " << round;
    EXPECT_TRUE(wrote[kSaves - 1]);
    for (int i = 0; i < kSaves; ++i)
      EXPECT_EQ(bool(wrote[size_t(i)]), std::count(runs.begin(), runs.end(), i) == 1) << i;
    EXPECT_EQ(FileBytes(file), "values of save " + QByteArray::number(kSaves - 1)) << "round " << round;
  }
}

// A save made at once after one made aside was asked: the one aside, still
// to come, writes nothing; a save asked after it writes again. The same
// file under another spelling is the same file.
TEST(SaveOrder, ASaveMadeAtOnceOvertakesAnOlderOneStillToCome) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Scene.ini");
  const TSaveTicket aside(dir.filePath("sub/../Scene.ini"));
  SaveWholeFile(file, "500 lines");
  EXPECT_FALSE(SaveWholeFileInOrder(aside, "501 lines"));
  EXPECT_EQ(FileBytes(file), "500 lines");

  const TSaveTicket later(file);
  EXPECT_TRUE(SaveWholeFileInOrder(later, "499 lines"));
  EXPECT_EQ(FileBytes(file), "499 lines");
  // Another file keeps an order of its own.
  EXPECT_TRUE(SaveWholeFileInOrder(TSaveTicket(dir.filePath("Charas.ini")), "cast"));
}

// A save that failed did not write: it keeps no older save out.
TEST(SaveOrder, AFailedSaveKeepsNoOlderSaveOut) {
  QTemporaryDir dir;
  const QString file = dir.filePath("list.ini");
  const TSaveTicket older(file);
  const TSaveTicket failing(file);
  EXPECT_THROW(RunInOrder(failing, [] { throw EFileError(QStringLiteral("disk full")); }), EFileError);
  EXPECT_TRUE(SaveWholeFileInOrder(older, "older"));
  EXPECT_EQ(FileBytes(file), "older");
  EXPECT_THROW(RunInOrder(TSaveTicket(), [] {}), std::logic_error);
}

// The bytes an owner knows its file holds stay true when its save made aside
// ends after a later one, in either order of the writes.
TEST(KnownFileBytes, ASaveEndingLateLeavesNoStaleKnowledge) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Scene.ini");
  WriteFileBytes(file, "A");
  TKnownFileBytes known;
  known.Read("A");

  // The aside save writes B first; the edit back to A, asked meanwhile,
  // must still be written although A is what was read.
  TKnownFileBytes::TSave aside = known.Ask(file);
  TKnownFileBytes::TSave back = known.Ask(file);
  EXPECT_EQ(TKnownFileBytes::Write(aside, "B"), TKnownFileBytes::TOutcome::Written);
  EXPECT_FALSE(known.Ended(aside, TKnownFileBytes::TOutcome::Written, "B"));
  EXPECT_EQ(TKnownFileBytes::Write(back, "A"), TKnownFileBytes::TOutcome::Written);
  EXPECT_TRUE(known.Ended(back, TKnownFileBytes::TOutcome::Written, "A"));
  EXPECT_EQ(FileBytes(file), "A");
  EXPECT_EQ(known.Bytes(), "A");

  // The other order: the save made here overtakes the aside one, which then
  // writes nothing; an unchanged save afterwards leaves the file alone.
  aside = known.Ask(file);
  EXPECT_TRUE(known.SaveHere(file, "C"));
  EXPECT_EQ(TKnownFileBytes::Write(aside, "B"), TKnownFileBytes::TOutcome::Superseded);
  EXPECT_FALSE(known.Ended(aside, TKnownFileBytes::TOutcome::Superseded, "B"));
  EXPECT_EQ(FileBytes(file), "C");
  EXPECT_EQ(known.Bytes(), "C");
  WriteFileBytes(file, "changed by hand");
  EXPECT_FALSE(known.SaveHere(file, "C"));
  EXPECT_EQ(FileBytes(file), "changed by hand");
}

}  // namespace
