#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "persistence/propertytext.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/saveorder.h"
#include "serif/serifscenemsgitem.h"

class QThread;

// One scene: a name and its lines. MsgsStr carries the lines as "[n]" list
// text only in the old scene file form (Version 0): while Version is 0 it
// reads as that text and writing it replaces the lines; otherwise it reads
// empty and writing it does nothing.
class TSerifSceneItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString MsgsStr READ MsgsStr WRITE SetMsgsStr)
  RTTI_FIELD(QString, Name, QString())

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  QString MsgsStr() const;
  void SetMsgsStr(const QString& Value);

  TSerifSceneMsgList& Msgs() { return FMsgs; }
  const TSerifSceneMsgList& Msgs() const { return FMsgs; }

  // 0 for a new scene or one read from the old form, 1 once read from the
  // nested form.
  int Version() const { return FVersion; }
  void SetVersion(int Value) { FVersion = Value; }

 private:
  TSerifSceneMsgList FMsgs;
  int FVersion = 0;
};

// What a save of the scenes writes: the stored values of every scene and
// line, taken on the user-interface thread in a few milliseconds, so that the
// file's text can be made on a worker while the scenes go on changing.
class TSerifSceneFileSnapshot {
 public:
  QStringList Lines() const;
  // UTF-8 with byte-order mark, CR LF.
  QByteArray Bytes() const;

 private:
  friend class TSerifSceneList;
  struct TScene {
    TStoredValues Keys;
    std::vector<TStoredValues> Msgs;
  };
  std::vector<TScene> FScenes;
};

// The scenes of a project, stored in "Scene.ini" as a nested section file:
// an empty section "Root" marks the form, then one section per scene, named
// by its index, whose lines are an inner section file with "{" "}": "Root"
// with the scene's keys, then one section per line named by its index.
// The older plain "[n]" list form is read, never written. User-interface
// thread only, except that a list no window has seen yet may be read on a
// worker and handed over with MoveToThread.
class TSerifSceneList : public TRTTIPersistentIniList<TSerifSceneItem> {
 public:
  // EListError when Index is out of range.
  TSerifSceneItem* GetScenes(int Index) const { return Items(Index); }

  // 1 after reading the nested form, 0 after reading the old form.
  int Version() const { return FVersion; }

  // Reads Filename. A missing file empties the list and gives false. A file
  // that is not valid UTF-8 raises EEncodingError (file and byte offset), one
  // that cannot be read, or not read whole (LoadFromSceneLines), EFileError;
  // the list is then left as it was.
  // There is no limit on the number of scenes or lines.
  bool LoadFromFile() override;
  // Writes the nested form to Filename (UTF-8 with byte-order mark, CR LF)
  // through an atomic replace; nothing when Filename is empty, or when that
  // is what the file held when it was last read or written here and it is
  // still there. A save made aside that was asked before it never lands
  // after it. EFileError when it cannot be written, the old file then stays.
  // Refused with EFileError(SaveRefusal) while there is one and the scenes
  // differ from what the file held when last read or written here.
  void SaveToFile() override;
  // While not empty, says why the file must not be written from here
  // (another program owns it); saves then write nothing. Empty lifts it.
  void RefuseSaves(const QString& Why) { FRefusal = Why; }
  const QString& SaveRefusal() const { return FRefusal; }
  // Hands every scene and line to Target's event loop; called on the thread
  // that read the list, before another thread touches it.
  void MoveToThread(QThread* Target);

  // The same two forms as lines of text, for the file operations above and
  // for checks that need no file. Loading replaces the scenes, or raises
  // EFileError naming the first line the next save would not write back and
  // leaves them as they were.
  void LoadFromSceneLines(const QStringList& Lines);
  QStringList SaveToSceneLines() const;

  // A save in two steps, for scenes too many to write within a frame: the
  // values taken here with Known().Ask(Filename()), then on a worker the
  // bytes made and written by TKnownFileBytes::Write, then Known().Ended
  // here with what it wrote.
  TSerifSceneFileSnapshot Snapshot() const;
  // The file's bytes as this list last read or wrote them (empty while not
  // known), so that a save with nothing changed leaves the file's bytes and
  // time alone.
  TKnownFileBytes& Known() { return FKnown; }
  const TKnownFileBytes& Known() const { return FKnown; }

 private:
  int FVersion = 0;
  TKnownFileBytes FKnown;
  QString FRefusal;
};
