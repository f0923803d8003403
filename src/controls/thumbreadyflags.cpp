/*
 * Keeps a growable array of atomic flags: the first FSize are in use, the rest up to FCapacity are
 * spare. Set and Insert grow it through Resize, which has Reserve make room and then sets the
 * added flags to false. Reset replaces the whole array.
 */
#include "controls/thumbreadyflags.h"

#include <algorithm>

// The worker is stopped while the array changes, so the copies need no
// ordering; starting the worker publishes them.
void TThumbReadyFlags::Reserve(int Count) {
  if (Count <= FCapacity) return;
  // With room for 4, a request for 5 allocates 8.
  const int capacity = std::max(Count, FCapacity * 2);
  auto flags = std::make_unique<std::atomic<bool>[]>(std::size_t(capacity));
  for (int i = 0; i < capacity; ++i)
    flags[i].store(i < FSize && FFlags[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  FFlags = std::move(flags);
  FCapacity = capacity;
}

void TThumbReadyFlags::Resize(int Count) {
  Count = std::max(0, Count);
  Reserve(Count);
  for (int i = FSize; i < Count; ++i) FFlags[i].store(false, std::memory_order_relaxed);
  FSize = Count;
}

void TThumbReadyFlags::Reset(int Count) {
  Count = std::max(0, Count);
  FFlags = std::make_unique<std::atomic<bool>[]>(std::size_t(Count));
  for (int i = 0; i < Count; ++i) FFlags[i].store(false);
  FSize = Count;
  FCapacity = Count;
}

void TThumbReadyFlags::Set(int Index, bool Value) {
  if (Index < 0) return;
  if (Index >= FSize) Resize(Index + 1);
  FFlags[Index].store(Value);
}

bool TThumbReadyFlags::Get(int Index) const { return Index >= 0 && Index < FSize && FFlags[Index].load(); }

void TThumbReadyFlags::Insert(int Index) {
  if (Index < 0) return;
  const int old = FSize;
  Resize(std::max(FSize, Index) + 1);
  // Runs from the end down, so each flag is copied before it is overwritten: 1, 1, 0 with an
  // insert at 1 becomes 1, 0, 1, 0.
  for (int i = FSize - 1; i > Index; --i)
    FFlags[i].store(i - 1 < old && FFlags[i - 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
  FFlags[Index].store(false, std::memory_order_relaxed);
}
