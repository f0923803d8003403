/*
 * Gives checked access to a track's lyric entries and finds the one sung at a time.
 */
#include "music/songlyriclist.h"

#include "persistence/exception.h"

const TSongLyricEntry& TSongLyricList::operator[](int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FEntries[size_t(Index)];
}

// Searches from the front, so the earlier of two overlapping entries wins.
int TSongLyricList::IndexOfSec(double Sec) const {
  for (int i = 0; i < Count(); ++i)
    if (FEntries[size_t(i)].StartSec <= Sec && Sec < FEntries[size_t(i)].EndSec) return i;
  return -1;
}
