#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QThread;

#include "explorer/explorerfileitem.h"
#include "persistence/propertytext.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/saveorder.h"

// What a save of an entry list writes: the stored values of every entry and
// its kept lines, taken on the user-interface thread in a few milliseconds,
// so that the file's text can be made and written on a worker while the
// entries go on changing.
class TExplorerListSnapshot {
 public:
  // The bytes the list file gets: the "[n]" blocks, UTF-8 with byte-order
  // mark, CR LF.
  QByteArray Bytes() const;
  // The list's change count when the values were taken.
  quint64 ChangeCount() const { return FChangeCount; }

 private:
  friend class TExplorerFileListBase;
  struct TEntry {
    TStoredValues Values;
    QStringList Kept;
  };
  std::vector<TEntry> FEntries;
  quint64 FChangeCount = 0;
};

// What every entry list offers whatever its entry class: the merge with a
// folder listing, lookups by path and saving only when the text changed.
// Entries are addressed by index; the list owns them. One thread at a time:
// a view reads and merges a list of its own on a worker before it takes it.
class TExplorerFileListBase {
 public:
  virtual ~TExplorerFileListBase();

  // The stored list underneath (file name, count, delete, exchange).
  virtual TRTTIPersistentIniListBase& Store() = 0;
  const TRTTIPersistentIniListBase& Store() const {
    return const_cast<TExplorerFileListBase*>(this)->Store();
  }
  // Entry Index; EListError when out of range.
  virtual TExplorerFileItem* FileAt(int Index) const = 0;
  // A new entry of the list's class with its defaults, inserted at Index
  // (0..Count); EListError otherwise.
  virtual TExplorerFileItem* InsertFile(int Index) = 0;
  // Whether a path of the folder belongs in this list: every path does.
  virtual bool IsTargetFile(const QString& FileName) const;

  int FileCount() const { return Store().Count(); }
  // The last entry whose FileName equals FileName exactly; -1 when none.
  int IndexOfFileName(const QString& FileName) const;

  // Brings the list in line with a folder listing (full paths): entries of
  // paths not in FileNames go, surviving entries keep their order and
  // settings, and each new target path gets an entry at the end, named by
  // EntryNameOf, in the order of FileNames. Does not save.
  void AddFiles(const QStringList& FileNames);

  // Frees the entries and reads the list file when it exists; false when
  // there is none (the list is then empty).
  bool LoadFile();
  // Writes the list file (as the stored list writes it) when its bytes
  // differ from those last read or written, or when the file is gone; true
  // when it wrote. Nothing without a file name. EFileError when the file
  // cannot be written; the old file then stays.
  bool SaveIfChanged();
  // The same save in two steps, for lists too long to write within a
  // frame: the values taken here (Snapshot) with the save's place among the
  // file's saves (AskSave); the bytes made, compared and written by
  // TKnownFileBytes::Write on a worker; then SaveEnded on this thread with
  // the snapshot's change count and what the write did.
  TExplorerListSnapshot Snapshot() const;
  TKnownFileBytes::TSave AskSave() { return FKnown.Ask(Store().Filename()); }
  void SaveEnded(const TKnownFileBytes::TSave& Save, TKnownFileBytes::TOutcome Outcome, quint64 ChangeCount,
                 QByteArray Bytes);
  // Whether entries were added, removed or reordered since the list was
  // last read or written. A list only merged with its folder, or told of
  // changed files, has nothing else new: when this is false it need not
  // even be compared with its file.
  bool EntriesRearranged() const { return Store().ChangeCount() != FSyncedCount; }
  // Hands every entry to Thread's events: a list read on a worker is used
  // on the user-interface thread. Called on the thread the entries were
  // made on.
  void MoveEntriesToThread(QThread* Thread);

 private:
  // The file's bytes as last read or written here, while known.
  TKnownFileBytes FKnown;
  quint64 FSyncedCount = 0;
};

// An entry list of entry class T, stored as "[n]" blocks.
template <class T>
class TExplorerFileList : public TRTTIPersistentIniList<T>, public TExplorerFileListBase {
 public:
  T* GetFiles(int Index) const { return this->Items(Index); }
  T* Files(int Index) const { return this->Items(Index); }

  TRTTIPersistentIniListBase& Store() override { return *this; }
  TExplorerFileItem* FileAt(int Index) const override { return this->Items(Index); }
  TExplorerFileItem* InsertFile(int Index) override { return this->InsertNew(Index); }
};

// Every kind of list takes every entry of its folder, sub-folders included.
using TExplorerFileNormalList = TExplorerFileList<TExplorerFileNormalItem>;
using TExplorerFilePictureList = TExplorerFileList<TExplorerFilePicturelItem>;
using TExplorerFileSoundList = TExplorerFileList<TExplorerFileSoundItem>;
using TExplorerFileAliasList = TExplorerFileList<TExplorerFileAliasItem>;
