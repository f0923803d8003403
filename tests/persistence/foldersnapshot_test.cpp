/*
 * Compares folder listings held as maps from path to modification time in milliseconds. The
 * current time is passed in, so nothing has to wait. CompareFolderSnapshots returns the changes
 * but also updates the older listing and a pending count, so the tests check all three.
 */
#include "persistence/foldersnapshot.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderSnapshot, OneSecondRuleHoldsAChangeBackUntilItIsOlder) {
  // Recorded at 10 000 ms, rewritten at 10 300 ms; compared at several times.
  const struct {
    // The second runs from the recorded time, not the new one: 11000 - 10000 = 1000 is still held
    // back, 11001 - 10000 = 1001 is reported.
    qint64 NowMs;
    bool Reported;
  } cases[] = {{10300, false}, {11000, false}, {11001, true}, {9000, false}};
  for (const auto& c : cases) {
    TFolderSnapshot last{{"/f/a.wav", 10000}};
    // Starting at -1 shows that the call itself sets the count, even to 0.
    int pending = -1;
    const TFolderChanges changes = CompareFolderSnapshots(last, {{"/f/a.wav", 10300}}, c.NowMs, pending);
    EXPECT_EQ(changes.Modified.size(), c.Reported ? 1 : 0) << c.NowMs;
    EXPECT_EQ(pending, c.Reported ? 0 : 1) << c.NowMs;
    // Held back, the file keeps its old time, so the next comparison still sees the change.
    EXPECT_EQ(last.value("/f/a.wav"), c.Reported ? 10300 : 10000) << c.NowMs;
  }
}

TEST(FolderSnapshot, AddedDeletedAndUnchanged) {
  TFolderSnapshot last{{"/f/gone.wav", 1}, {"/f/same.wav", 2}};
  int pending = -1;
  const TFolderChanges changes =
      CompareFolderSnapshots(last, {{"/f/same.wav", 2}, {"/f/new.wav", 3}}, 100000, pending);
  EXPECT_EQ(changes.Added, QStringList({"/f/new.wav"}));
  EXPECT_EQ(changes.Deleted, QStringList({"/f/gone.wav"}));
  EXPECT_TRUE(changes.Modified.isEmpty());
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(last, (TFolderSnapshot{{"/f/same.wav", 2}, {"/f/new.wav", 3}}));
}

TEST(FolderSnapshot, ExtensionFilterAndFolderDelimiter) {
  const QStringList filters = DefaultWatchExtFilters();
  const struct {
    // Only the text from the last dot counts, so d.tmp.wav passes and a bare "tmp" has no
    // extension.
    const char* Name;
    bool Filtered;
  } cases[] = {{"a.TMP", true}, {"b.part", true}, {"c.wav.crdownload", true}, {"d.tmp.wav", false},
               {"tmp", false},  {".part", true},  {"e.parts", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsFilteredExtension(QString::fromLatin1(c.Name), filters), c.Filtered) << c.Name;
  EXPECT_EQ(FolderWithDelimiter("/w/voice"), "/w/voice/");
  EXPECT_EQ(FolderWithDelimiter("/w/voice//"), "/w/voice/");
}

}  // namespace
