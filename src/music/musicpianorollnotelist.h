#pragma once

#include "persistence/rttipersistent.h"
#include "persistence/rttisectionpersistentlist.h"

class TSongNoteList;
class TSongTempoList;

// One note or one beat of a piano roll, copied from the song. Notes use the
// first seven values, beats StartSec, Tempo and Index.
class TMusicPianoRollNoteItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the key order of "PianoRoll.Ini".
  Q_PROPERTY(double StartSec READ StartSec WRITE SetStartSec)
  Q_PROPERTY(double EndSec READ EndSec WRITE SetEndSec)
  Q_PROPERTY(int Key READ Key WRITE SetKey)
  Q_PROPERTY(QString Lyric READ Lyric WRITE SetLyric)
  Q_PROPERTY(int Velocity READ Velocity WRITE SetVelocity)
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  Q_PROPERTY(QString LyricAIUEO READ LyricAIUEO WRITE SetLyricAIUEO)
  Q_PROPERTY(double Tempo READ Tempo WRITE SetTempo)
  Q_PROPERTY(int Index READ Index WRITE SetIndex)
  RTTI_FIELD(double, StartSec, 0)
  RTTI_FIELD(double, EndSec, 0)  // below 0: the song had no note-off
  RTTI_FIELD(int, Key, 0)
  RTTI_FIELD(QString, Lyric, QString())
  RTTI_FIELD(int, Velocity, 0)
  RTTI_FIELD(int, TrackIndex, 0)
  RTTI_FIELD(QString, LyricAIUEO, QString())
  RTTI_FIELD(double, Tempo, 0)
  RTTI_FIELD(int, Index, 0)

 public:
  explicit TMusicPianoRollNoteItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  // Where a note is drawn to: EndSec, or 0.2 s after the start for a note
  // without note-off.
  double DrawEndSec() const { return FEndSec < 0 ? FStartSec + 0.2 : FEndSec; }
  // StartSec <= Sec < EndSec; a note without note-off never sounds.
  bool SoundsAt(double Sec) const { return FEndSec >= 0 && FStartSec <= Sec && Sec < FEndSec; }
};

// The notes or the beats of a piano roll; inside "PianoRoll.Ini" each entry is
// a section "{n}" of its list's section.
class TMusicPianoRollNoteList : public TRTTISectionPersistentList<TMusicPianoRollNoteItem> {
 public:
  // EListError when Index is outside 0..Count-1.
  TMusicPianoRollNoteItem* GetNotes(int Index) const { return Items(Index); }
  // Empties the list and copies every song note (times, key, lyric,
  // velocity, track, vowels); a null list leaves it empty.
  void LoadFromSongNotes(const TSongNoteList* SongNotes);
  // Empties the list and copies every beat point (Sec as StartSec, Index,
  // Tempo); a null list leaves it empty.
  void LoadFromSongBeats(const TSongTempoList* SongBeats);
  // Swaps every item with Other's, in order, without copying one.
  void SwapItems(TMusicPianoRollNoteList& Other);
};
