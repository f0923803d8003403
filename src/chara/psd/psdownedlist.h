#pragma once

#include <memory>
#include <vector>

// A list that owns its items: Add creates and appends one, Delete and Clear
// free them. Items keep their address while they are in the list.
template <typename T>
class TPsdOwnedList {
 public:
  T* Add() {
    FItems.push_back(std::make_unique<T>());
    return FItems.back().get();
  }
  void Clear() { FItems.clear(); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  int Count() const { return int(FItems.size()); }
  // Index must be in range.
  T* operator[](int Index) const { return FItems[size_t(Index)].get(); }

  class const_iterator {
   public:
    explicit const_iterator(typename std::vector<std::unique_ptr<T>>::const_iterator It) : FIt(It) {}
    T* operator*() const { return FIt->get(); }
    const_iterator& operator++() {
      ++FIt;
      return *this;
    }
    bool operator==(const const_iterator& Other) const { return FIt == Other.FIt; }

   private:
    typename std::vector<std::unique_ptr<T>>::const_iterator FIt;
  };
  const_iterator begin() const { return const_iterator(FItems.begin()); }
  const_iterator end() const { return const_iterator(FItems.end()); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};
