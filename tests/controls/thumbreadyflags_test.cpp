#include "controls/thumbreadyflags.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

QList<bool> Flags(const TThumbReadyFlags& Flags) {
  QList<bool> values;
  for (int i = 0; i < Flags.Size(); ++i) values << Flags.Get(i);
  return values;
}

}  // namespace

TEST(ThumbReadyFlags, GrowInsertAndReset) {
  TThumbReadyFlags flags;
  EXPECT_FALSE(flags.Get(0));
  flags.Set(2, true);  // grows with false flags before it
  EXPECT_EQ(Flags(flags), QList<bool>({false, false, true}));
  flags.Set(0, true);
  flags.Insert(1);
  EXPECT_EQ(Flags(flags), QList<bool>({true, false, false, true}));
  flags.Insert(0);
  EXPECT_EQ(Flags(flags), QList<bool>({false, true, false, false, true}));
  flags.Insert(7);  // past the end: false flags up to it
  EXPECT_EQ(Flags(flags), QList<bool>({false, true, false, false, true, false, false, false}));
  flags.Insert(-1);
  EXPECT_EQ(flags.Size(), 8);
  flags.Reset(2);
  EXPECT_EQ(Flags(flags), QList<bool>({false, false}));
  flags.Set(3, true);  // flags that were set before the reset do not come back
  EXPECT_EQ(Flags(flags), QList<bool>({false, false, false, true}));
  EXPECT_FALSE(flags.Get(-1));
  EXPECT_FALSE(flags.Get(4));
}

TEST(ThumbReadyFlags, OneByOneFillKeepsEveryFlag) {
  TThumbReadyFlags flags;
  for (int i = 0; i < 5000; ++i) flags.Set(i, i % 3 == 0);
  ASSERT_EQ(flags.Size(), 5000);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(flags.Get(i), i % 3 == 0) << i;
}
