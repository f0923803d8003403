#pragma once

#include <QDateTime>
#include <QString>

#include "persistence/rttipersistentinilist.h"

// One folder the Explorer has shown and the name of its entry list file.
// The key order is the file format.
class TExplorerFolderItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString FolderName READ FolderName WRITE SetFolderName)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  // The folder in its normal form (NormalFolderPath).
  RTTI_FIELD(QString, FolderName, QString())
  RTTI_FIELD(QString, Name, QString())
  // The list file's name, beside "Folders.ini" (IsEntryListFileName).
  RTTI_FIELD(QString, FileName, QString())

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// True for the names of entry list files this tool makes: the 17-digit
// local-time stamp and ".Ini". Anything else in a table file (a path, the
// name of another stored file) is never opened as a list.
bool IsEntryListFileName(const QString& Name);

// The folder table "Folders.ini": every folder ever shown, in the order they
// were first shown, each with a list file of its own.
class TExplorerFolderList : public TRTTIPersistentIniList<TExplorerFolderItem> {
 public:
  TExplorerFolderItem* GetFolders(int Index) const { return Items(Index); }
  // The first entry whose FolderName equals FolderName exactly; -1 when none.
  int IndexOfFolderName(const QString& FolderName) const;

  // The entry of Folder (brought into normal form), appended when the table
  // lacks it. Its list file name is fresh when it had none, one that is not a
  // list file name, or one an earlier entry already uses: two folders never
  // share a list. A fresh name is the time stamp of Now (moved on by 1 ms
  // while a name is taken by an entry or by a file in the table's folder).
  // Saves the table when anything changed; EFileError when it cannot.
  // nullptr for an empty Folder.
  TExplorerFolderItem* FindOrAddFolder(const QString& Folder, const QDateTime& Now);

  // Reads the file and brings its folder names into normal form.
  bool LoadFromFile() override;

 private:
  QString FreshListFileName(const QDateTime& Now) const;
};
