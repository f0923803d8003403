#pragma once

#include <memory>
#include <vector>

#include "persistence/rttisectionpersistentlist.h"

// The owning lists of the song model: stored lists that can also sit as
// numbered sections inside the song text file, and that can take over all
// items of another list of their kind without copying them.
template <typename T>
class TSongList : public TRTTISectionPersistentList<T> {
 public:
  // Replaces this list's items by Source's, in their order; Source is left empty.
  void MoveItemsFrom(TSongList& Source) {
    this->Clear();
    std::vector<std::unique_ptr<TRTTIPersistentIni>> items;
    items.reserve(size_t(Source.Count()));
    // Taken from the end, so that every removal is cheap.
    while (Source.Count() > 0) items.push_back(Source.ExtractAt(Source.Count() - 1));
    for (auto it = items.rbegin(); it != items.rend(); ++it) this->AppendItem(std::move(*it));
  }
};
