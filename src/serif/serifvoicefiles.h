#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The file work of a voice import, behind one seam: the watched folder's
// listing, and the copy and delete steps whose failures must never cost
// the user a file. Tests derive from TSerifVoiceFiles to make any step fail,
// or to stop the import after any step (Step) as a kill would.

// A regular file as a listing saw it.
struct TSerifFileState {
  qint64 Size = -1;
  qint64 Modified = -1;  // last write, milliseconds since the epoch
  friend bool operator==(const TSerifFileState&, const TSerifFileState&) = default;
};

// Regular files by full path (folder, "/", name).
using TSerifFileListing = QHash<QString, TSerifFileState>;

// True for a regular file: not a folder, link, pipe or device, none of
// which a voice import may read from or delete.
bool IsRegularFile(const QString& Path);

// Every regular file directly inside Folder (hidden ones too; folders and
// symbolic links left out). Empty when the folder is gone.
TSerifFileListing ListVoiceFolder(const QString& Folder);

// The ".txt" and ".wav" files directly inside Folder whose names the system
// cannot give as text (bytes of another code page, as a Windows program on
// a shared drive writes them): the listing above never holds them, and no
// file opens under the path given here, whose name carries the replacement
// character where the bytes could not be read. Sorted.
QStringList UnreadableVoiceFiles(const QString& Folder);

// Path without its file name's extension: the text and the wave of one
// pair share it.
QString VoicePairPath(const QString& Path);

class TSerifVoiceFiles {
 public:
  virtual ~TSerifVoiceFiles() = default;

  // The state of a regular file; nothing for a missing file, a folder or a
  // symbolic link.
  virtual std::optional<TSerifFileState> Stat(const QString& Path);
  // True when anything (file, folder, link) has that name.
  virtual bool Exists(const QString& Path);
  // Makes Folder with its missing levels; true when it exists afterwards.
  virtual bool ForceFolder(const QString& Folder);
  // Copies Source to Target, a name that must not exist yet. The bytes go to
  // a temporary file beside Target first, which takes Target's name only
  // when exactly Size bytes arrived; an existing Target is never replaced.
  // On failure nothing new is left behind and Error says why.
  virtual bool CopyNew(const QString& Source, const QString& Target, qint64 Size, QString& Error);
  // True when the last CopyNew failed because the disk (or the user's
  // quota on it) was full.
  bool LastCopyOutOfSpace() const { return FOutOfSpace; }
  // Deletes a file; false with Error when it is still there.
  virtual bool Remove(const QString& Path, QString& Error);
  // Asks the system to put what was written into Folder's file system on
  // disk, before the sources of the copies are deleted.
  virtual void Flush(const QString& Folder);
  // Called after every operation that changed a file of the import (a copy
  // written, a copy named, a document saved, a source deleted), with what
  // was done and the file's path. Does nothing here.
  virtual void Step(const QString& What, const QString& Path);

 protected:
  bool FOutOfSpace = false;
};
