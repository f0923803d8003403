#pragma once

// A drop on the character list as the window makes it, waited for.
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

#include "chara/ui/framelistviewchara.h"

// Drops Paths on Frame and lets events run until they are in: whether any
// was added.
inline bool DropAndWait(TFrameListViewChara& Frame, const QStringList& Paths) {
  std::optional<bool> added;
  Frame.DropANMFiles(Paths, [&added](bool Added) { added = Added; });
  EXPECT_TRUE(Frame.WaitDrops(30000));
  EXPECT_TRUE(added.has_value());
  return added.value_or(false);
}
