#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "persistence/rttipersistent.h"
#include "persistence/unreadfile.h"

// The untyped half of every stored list: owns its items, reads and writes the
// "[n]" list text. Items are created only through the typed list's AddNew, so
// every item is of the list's item class. User-interface thread only.
class TRTTIPersistentIniListBase {
 public:
  TRTTIPersistentIniListBase() = default;
  virtual ~TRTTIPersistentIniListBase();
  TRTTIPersistentIniListBase(const TRTTIPersistentIniListBase&) = delete;
  TRTTIPersistentIniListBase& operator=(const TRTTIPersistentIniListBase&) = delete;

  QString Filename() const { return FFilename; }
  void SetFilename(const QString& Value) { FFilename = Value; }

  int Count() const { return int(FItems.size()); }
  // Goes up whenever items are added, removed or reordered, so that an
  // index kept beside the list knows when to rebuild itself.
  quint64 ChangeCount() const { return FChangeCount; }
  // The item at Index as a stored object; EListError when out of range.
  TRTTIPersistentIni* ItemAt(int Index) const;
  // Frees every item.
  void Clear();
  // Removes and frees the item at Index; EListError when out of range.
  void Delete(int Index);
  // Moves the item at CurIndex to NewIndex, the others shift; EListError when
  // either is out of range.
  void Move(int CurIndex, int NewIndex);
  // Swaps two items when both indexes are in range and differ; otherwise nothing.
  void Exchange(int Index1, int Index2);

  // Reads the file when it exists (DecodeStoredText: UTF-8, else the ANSI
  // code page). False, with the items kept, when the file is missing or
  // cannot be read or decoded; the list then does not save over that file.
  virtual bool LoadFromFile();
  // Writes the list file (UTF-8 with byte-order mark, CR LF) through an
  // atomic replace; nothing when Filename is empty. EFileError on failure,
  // and for the file the last load could not read.
  virtual void SaveToFile();
  // What SaveToFile writes.
  QByteArray FileBytes() const;
  // The list text with CR LF after every line; not escaped.
  virtual QString SerializeToText() const;
  // Splits Text at CR LF, LF or CR and reads it as LoadFromStrings does.
  virtual void DeserializeFromText(const QString& Text);

  // Clears Dest, then writes "[i]" and the item's property lines per item.
  void SaveToStrings(QStringList& Dest) const;
  // Frees the items, then makes one item per block of lines. Every line whose
  // trimmed text starts with "[" ends a block (the number is not read), lines
  // before the first such line form an item of their own, and a block of
  // empty lines still makes an item with its constructor's defaults.
  void LoadFromStrings(const QStringList& Src);

 protected:
  // Appends a new item of the list's class, as the typed AddNew does.
  virtual TRTTIPersistentIni* AddNewItem() = 0;

  void CheckIndex(int Index, int Limit) const;
  int AppendItem(std::unique_ptr<TRTTIPersistentIni> Item);
  void InsertItem(int Index, std::unique_ptr<TRTTIPersistentIni> Item);
  int IndexOfItem(const TRTTIPersistentIni* Item) const;
  // Frees every item Keep refuses, in one pass: Keep is asked once per item,
  // first to last, and the kept ones stay in order.
  void KeepItems(const std::function<bool(TRTTIPersistentIni*)>& Keep);
  std::unique_ptr<TRTTIPersistentIni> ExtractAt(int Index);
  void SortItems(const std::function<int(const TRTTIPersistentIni*, const TRTTIPersistentIni*)>& Comparison);

 private:
  void ReadText(QStringView Text);
  void ForEachListLine(const std::function<void(const QString&)>& Sink) const;
  qsizetype EstimatedTextSize() const;

  QString FFilename;
  TUnreadFile FUnread;
  std::vector<std::unique_ptr<TRTTIPersistentIni>> FItems;
  quint64 FChangeCount = 0;
};

// Owning list of stored objects of class T (a TRTTIPersistentIni with a
// parameterless constructor), stored as one block per item: a line "[i]"
// followed by the item's property lines.
template <typename T>
class TRTTIPersistentIniList : public TRTTIPersistentIniListBase {
  static_assert(std::is_base_of_v<TRTTIPersistentIni, T>, "items are stored objects");

 public:
  // Creates an item with T's parameterless constructor and appends it.
  virtual T* AddNew() {
    auto item = std::make_unique<T>();
    T* raw = item.get();
    AppendItem(std::move(item));
    return raw;
  }
  // The same, inserted at Index (0..Count); EListError otherwise.
  virtual T* InsertNew(int Index) {
    CheckIndex(Index, Count());
    auto item = std::make_unique<T>();
    T* raw = item.get();
    InsertItem(Index, std::move(item));
    return raw;
  }

  // The item at Index; EListError when out of range. The list keeps it.
  T* Items(int Index) const { return static_cast<T*>(ItemAt(Index)); }
  T* operator[](int Index) const { return Items(Index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  // Takes ownership of Item and appends it; returns its index.
  int Add(std::unique_ptr<T> Item) { return AppendItem(std::move(Item)); }
  // Takes ownership of Item and inserts it at Index (0..Count).
  void Insert(int Index, std::unique_ptr<T> Item) {
    CheckIndex(Index, Count());
    InsertItem(Index, std::move(Item));
  }
  int IndexOf(const T* Item) const { return IndexOfItem(Item); }
  // Removes and frees Item when it is in the list; otherwise nothing.
  void DeleteItem(T* Item) {
    const int index = IndexOfItem(Item);
    if (index >= 0) Delete(index);
  }
  // Removes Item from the list without freeing it; nullptr when absent.
  std::unique_ptr<T> Extract(T* Item) {
    const int index = IndexOfItem(Item);
    if (index < 0) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(ExtractAt(index).release()));
  }

  // Replaces the items by copies of Source's items (each made with AddNew and
  // assigned) when Source is a list of this class or one derived from it;
  // any other list is ignored.
  void Assign(const TRTTIPersistentIniListBase& Source) {
    const auto* source = dynamic_cast<const TRTTIPersistentIniList<T>*>(&Source);
    if (!source || source == this) return;
    Clear();
    for (int i = 0; i < source->Count(); ++i) AddNew()->Assign(source->Items(i));
  }

  // Sorts with Comparison (negative, zero or positive, as a text compare).
  void Sort(const std::function<int(const T*, const T*)>& Comparison) {
    SortItems([&](const TRTTIPersistentIni* A, const TRTTIPersistentIni* B) {
      return Comparison(static_cast<const T*>(A), static_cast<const T*>(B));
    });
  }

  // Iterates the items as T* in list order.
  class const_iterator {
   public:
    const_iterator(const TRTTIPersistentIniList* List, int Index) : FList(List), FIndex(Index) {}
    T* operator*() const { return FList->Items(FIndex); }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator==(const const_iterator& Other) const { return FIndex == Other.FIndex; }

   private:
    const TRTTIPersistentIniList* FList;
    int FIndex;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count()); }

 protected:
  TRTTIPersistentIni* AddNewItem() override { return AddNew(); }
};
