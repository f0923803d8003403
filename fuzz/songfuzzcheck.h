#pragma once

// Shared by the song fuzz targets: what a reader made must survive the song
// text file unchanged.
#include <cstdlib>

#include "music/songdata.h"

inline void CheckSongTextRoundTrip(TSongData& Song) {
  // A tiny input can ask for tens of thousands of beats; writing those three
  // times takes seconds under the sanitizers and tests nothing new. Even a
  // thousand kept the fuzzer at a few runs a second.
  if (Song.Beats().Count() > 256) return;
  QStringList first, second;
  Song.SaveToStrings(first);
  TSongData again;
  again.LoadFromStrings(first);
  again.SaveToStrings(second);
  if (first != second) std::abort();
}
