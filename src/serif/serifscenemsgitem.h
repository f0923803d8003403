#pragma once

#include <QList>
#include <QString>

#include "persistence/rttipersistentinilist.h"

// One spoken line of a scene: its voice pair in the project folder, speaker,
// text, and where it was placed in the editor. The order of the properties
// is the scene file's format: add new ones at the end, never rename one.
class TSerifSceneMsgItem : public TRTTIPersistentIni {
  Q_OBJECT
  // Plain names inside the project folder (no folder part).
  Q_PROPERTY(QString FileNameWave READ FileNameWave WRITE SetFileNameWave)
  Q_PROPERTY(QString FileNameText READ FileNameText WRITE SetFileNameText)
  Q_PROPERTY(QString Chara READ Chara WRITE SetChara)
  // The line as shown and sent; holds at most one CR LF (SetLinePosition).
  Q_PROPERTY(QString Voice READ Voice WRITE SetVoice)
  // Order number taken from the voice file's name.
  Q_PROPERTY(int Index READ Index WRITE SetIndex)
  Q_PROPERTY(QString Emotion READ Emotion WRITE SetEmotion)
  // Seconds.
  Q_PROPERTY(double WaveLength READ WaveLength WRITE SetWaveLength)
  // True once the line was placed in the editor.
  Q_PROPERTY(bool IsOutput READ IsOutput WRITE SetIsOutput)
  // Stored only; nothing sets it.
  Q_PROPERTY(bool IsFind READ IsFind WRITE SetIsFind)
  // Layer of the placed serif-input object and first frame of both objects.
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int FrameStart READ FrameStart WRITE SetFrameStart)
  Q_PROPERTY(int SceneId READ SceneId WRITE SetSceneId)
  RTTI_FIELD(QString, FileNameWave, QString())
  RTTI_FIELD(QString, FileNameText, QString())
  RTTI_FIELD(QString, Chara, QString())
  RTTI_FIELD(QString, Voice, QString())
  RTTI_FIELD(int, Index, 0)
  RTTI_FIELD(QString, Emotion, QString())
  RTTI_FIELD(double, WaveLength, 0.0)
  RTTI_FIELD(bool, IsOutput, false)
  RTTI_FIELD(bool, IsFind, false)
  RTTI_FIELD(int, Layer, 0)
  RTTI_FIELD(int, FrameStart, 0)
  RTTI_FIELD(int, SceneId, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // The whole text of the line as last written (not stored). Writing it
  // splits it: with "＞" the part before the first one becomes Chara and the
  // part after it Voice; without, Chara stays and Voice is the whole text.
  // One trailing CR LF is removed from the new Voice.
  QString Text() const { return FText; }
  void SetText(const QString& Value);

  // Moves Voice's line break to after LineIndex code points (PlaceLineBreak);
  // 0 or less removes it. An empty Voice stays as it is.
  void SetLinePosition(int LineIndex);

  // Deletes the line's wave and text files from ProjectFolder (which ends
  // with a path delimiter). Only plain names are followed and only regular
  // files are removed; a file that is not there is no failure. False when
  // a file that is there could not be removed.
  bool DeleteItemFile(const QString& ProjectFolder) const;

 private:
  QString FText;
};

// The lines of one scene, owning them.
class TSerifSceneMsgList : public TRTTIPersistentIniList<TSerifSceneMsgItem> {
 public:
  // EListError when Index is out of range.
  TSerifSceneMsgItem* GetMsgs(int Index) const { return Items(Index); }
  // SetLinePosition of every line, in order.
  void SetLinePosition(int LineIndex);
};

// A selection of lines handed to a send or a drag; it never owns or frees
// them, so the lines must outlive it.
class TSerifSceneMsgListEx {
 public:
  void Add(TSerifSceneMsgItem* Msg) { FMsgs.append(Msg); }
  void Clear() { FMsgs.clear(); }
  int Count() const { return int(FMsgs.size()); }
  // EListError when Index is out of range.
  TSerifSceneMsgItem* GetMsgs(int Index) const;

 private:
  QList<TSerifSceneMsgItem*> FMsgs;
};
