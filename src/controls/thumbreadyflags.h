#pragma once

#include <atomic>
#include <memory>

// One "thumbnail drawn" flag per item, shared by the user-interface thread
// and the thumbnail worker: every flag is read and written atomically. The
// array is only resized while the worker is stopped. It grows by doubling,
// so filling a list of n items one by one costs O(n), not O(n²).
class TThumbReadyFlags {
 public:
  // Count false flags.
  void Reset(int Count);
  // Sets flag Index, growing the array when needed (worker stopped).
  void Set(int Index, bool Value);
  // False outside the array.
  bool Get(int Index) const;
  // Inserts a false flag at Index (worker stopped).
  void Insert(int Index);
  int Size() const { return FSize; }

 private:
  void Resize(int Count);
  // Makes room for at least Count flags, keeping the first FSize.
  void Reserve(int Count);

  std::unique_ptr<std::atomic<bool>[]> FFlags;
  int FSize = 0;
  int FCapacity = 0;
};
