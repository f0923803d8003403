#pragma once

#include <QString>

#include "explorer/explorerstyle.h"
#include "persistence/rttipersistentinilist.h"

// One folder of the history. The key order is the file format.
class TExplorerHistItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString FolderName READ FolderName WRITE SetFolderName)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Style READ Style WRITE SetStyle)
  // The folder in its normal form (NormalFolderPath).
  RTTI_FIELD(QString, FolderName, QString())
  // What the history shows; the folder's last path part until renamed.
  RTTI_FIELD(QString, Name, QString())
  // A TExplorerStyle value.
  RTTI_FIELD(int, Style, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The folder history "ExplorerHist.Ini": at most kMaxCount folders, newest
// first. Every folder in it is in its normal form, whether it came from
// AddHist, a drop or the file, and no folder is in it twice.
class TExplorerHistList : public TRTTIPersistentIniList<TExplorerHistItem> {
 public:
  static constexpr int kMaxCount = 10;

  TExplorerHistItem* GetHists(int Index) const { return Items(Index); }

  // Puts the folder at the top with a freshly detected style and saves the
  // list. Entries whose folder no longer exists are dropped on the way, and
  // the oldest beyond kMaxCount. Returns the new entry, or nullptr when the
  // folder does not exist. EFileError when the list cannot be saved.
  TExplorerHistItem* AddHist(const QString& FolderName);
  // Removes and frees entry Index; any other index changes nothing. Does not save.
  void DeleteHist(int Index);
  // The entry of the folder (compared exactly, in normal form); -1 when none.
  int IndexOfFolderName(const QString& FolderName) const;
  // The first entry with that style; -1 when none.
  int IndexOfStyle(int Style) const;

  // Reads the file, then brings what it held into the normal form: folder
  // names normalised, an entry without a folder or naming one already listed
  // dropped, at most kMaxCount entries kept.
  bool LoadFromFile() override;
};
