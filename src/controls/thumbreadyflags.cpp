#include "controls/thumbreadyflags.h"

#include <algorithm>

void TThumbReadyFlags::Resize(int Count) {
  Count = std::max(0, Count);
  auto flags = std::make_unique<std::atomic<bool>[]>(std::size_t(Count));
  for (int i = 0; i < Count; ++i) flags[i].store(i < FSize && FFlags[i].load());
  FFlags = std::move(flags);
  FSize = Count;
}

void TThumbReadyFlags::Reset(int Count) {
  Count = std::max(0, Count);
  FFlags = std::make_unique<std::atomic<bool>[]>(std::size_t(Count));
  for (int i = 0; i < Count; ++i) FFlags[i].store(false);
  FSize = Count;
}

void TThumbReadyFlags::Set(int Index, bool Value) {
  if (Index < 0) return;
  if (Index >= FSize) Resize(Index + 1);
  FFlags[Index].store(Value);
}

bool TThumbReadyFlags::Get(int Index) const { return Index >= 0 && Index < FSize && FFlags[Index].load(); }

void TThumbReadyFlags::Insert(int Index) {
  if (Index < 0) return;
  const int size = std::max(FSize, Index) + 1;
  auto flags = std::make_unique<std::atomic<bool>[]>(std::size_t(size));
  for (int i = 0; i < size; ++i) {
    const int from = i < Index ? i : i - 1;
    flags[i].store(i != Index && from < FSize && FFlags[from].load());
  }
  FFlags = std::move(flags);
  FSize = size;
}
