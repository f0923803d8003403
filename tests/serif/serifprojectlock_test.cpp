#include "serif/serifprojectlock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "persistence/filebytes.h"

namespace {

// The lock of a project folder, as two windows of this program meet it
// (the test with a second program is the dialogue window's). A mark left
// unfilled by a kill between its making and its filling is taken over once
// it is old; a young one, or one a holder keeps open, is not.
TEST(ProjectLock, OneHolderAtATimeAndAnUnfilledMarkIsTakenOverOnlyWhenOld) {
  QTemporaryDir dir;
  const QString folder = dir.path() + u'/';
  const QString mark = folder + kSerifWatchLockFile;
  TSerifProjectLock first, second;
  ASSERT_EQ(first.Take(folder), TSerifProjectLock::TTake::Taken);
  EXPECT_EQ(first.Take(folder), TSerifProjectLock::TTake::Taken);  // kept, not taken twice
  EXPECT_EQ(second.Take(folder), TSerifProjectLock::TTake::HeldElsewhere);
  EXPECT_FALSE(second.Held());
  // Aged and made unreadable under its holder: still the holder's.
  {
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(0));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(second.Take(folder), TSerifProjectLock::TTake::HeldElsewhere);
  first.Release();
  EXPECT_FALSE(QFile::exists(mark));

  WriteFileBytes(mark, QByteArray());  // what a kill right after making it leaves
  EXPECT_EQ(second.Take(folder), TSerifProjectLock::TTake::HeldElsewhere) << "a mark being filled";
  {
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(second.Take(folder), TSerifProjectLock::TTake::Taken);
  EXPECT_TRUE(second.Held());
  EXPECT_EQ(first.Take(folder), TSerifProjectLock::TTake::HeldElsewhere);
}

}  // namespace
