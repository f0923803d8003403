#pragma once

#include <QHash>
#include <QList>
#include <utility>
#include <vector>

#include "music/songlist.h"
#include "persistence/rttipersistent.h"

// One note of a song, timed in seconds, or one sung character of a track's
// lyric list (which alone carries a vowel).
class TSongNoteItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the song text file's key order.
  Q_PROPERTY(double StartSec READ StartSec WRITE SetStartSec)
  Q_PROPERTY(double EndSec READ EndSec WRITE SetEndSec)
  Q_PROPERTY(int Key READ Key WRITE SetKey)
  Q_PROPERTY(QString Lyric READ Lyric WRITE SetLyric)
  Q_PROPERTY(int Velocity READ Velocity WRITE SetVelocity)
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  Q_PROPERTY(QString LyricAIUEO READ LyricAIUEO WRITE SetLyricAIUEO)
  RTTI_FIELD(double, StartSec, 0)
  RTTI_FIELD(double, EndSec, 0)  // -1 while no note-off was seen
  RTTI_FIELD(int, Key, 0)
  RTTI_FIELD(QString, Lyric, QString())
  RTTI_FIELD(int, Velocity, 0)
  RTTI_FIELD(int, TrackIndex, 0)  // the reader's track number, not a list index
  RTTI_FIELD(QString, LyricAIUEO, QString())

 public:
  explicit TSongNoteItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}
  // Copies every stored value (not the reader's note-on mark).
  void CopyFrom(const TSongNoteItem& Source);

  // Whether a note-on made or filled this note; a note that only a lyric made
  // has none yet. Not stored.
  bool HasNoteOn() const { return FHasNoteOn; }
  void SetHasNoteOn(bool Value) { FHasNoteOn = Value; }

 private:
  bool FHasNoteOn = false;
};

// Owning list of notes. The readers build it through AddNoteOn, AddLyric and
// AddNoteOff, which find their note through indexes by (track, start) and
// (track, key) instead of scanning the list. The indexes follow the notes
// added through those three and are rebuilt when the list's count changes
// otherwise; do not change the time, track or key of a listed note in between.
class TSongNoteList : public TSongList<TSongNoteItem> {
 public:
  // Fills the last note of the track that starts at exactly StartSec when
  // only a lyric made it; otherwise appends a new open note (EndSec -1), so
  // that chords keep every note.
  TSongNoteItem* AddNoteOn(int TrackIndex, int Key, int Velocity, double StartSec);
  // Sets the lyric of the last note of the track starting at exactly
  // StartSec, appending an open note with key and velocity 0 when there is none.
  TSongNoteItem* AddLyric(int TrackIndex, double StartSec, const QString& Lyric);
  // Closes the last open note of the track with that key; nothing when none is open.
  void AddNoteOff(int TrackIndex, int Key, double TimeSec);

  TSongNoteItem* GetNotes(int Index) const { return Items(Index); }
  // First note with StartSec <= Sec < EndSec, else -1.
  int IndexOfSec(double Sec) const;
  // Last note of the track starting at exactly StartSec, else -1.
  int IndexOfStartSec(int TrackIndex, double StartSec);
  // Last open note of the track with that key, else -1.
  int IndexOfTrackKey(int TrackIndex, int Key);

  // Frees every note and forgets the indexes.
  void Clear();
  // Takes over Source's notes; both lists' indexes are rebuilt on next use.
  void MoveItemsFrom(TSongNoteList& Source);

 private:
  using TStartKey = std::pair<int, quint64>;  // track, bits of the start time
  static TStartKey StartKey(int TrackIndex, double StartSec);
  static quint64 TrackKey(int TrackIndex, int Key);
  void SyncIndexes();
  void ForgetIndexes();
  TSongNoteItem* AppendNote(int TrackIndex, double StartSec);
  void PushOpen(int TrackIndex, int Key, int Index);
  void RemoveOpen(int TrackIndex, int Key, int Index);

  QHash<TStartKey, int> FByStart;
  QHash<quint64, std::vector<int>> FOpenByKey;  // ascending list indexes of open notes
  int FIndexedCount = 0;
};

// A non-owning list of notes, in song order (a track's notes).
class TSongNoteListEx {
 public:
  int Count() const { return int(FNotes.size()); }
  // The note at Index (0..Count-1).
  TSongNoteItem* GetTracks(int Index) const { return FNotes.at(size_t(Index)); }
  // First note with StartSec <= Sec < EndSec, else -1.
  int IndexOfSec(double Sec) const;
  void Add(TSongNoteItem* Note) { FNotes.push_back(Note); }
  void Clear() { FNotes.clear(); }

  auto begin() const { return FNotes.begin(); }
  auto end() const { return FNotes.end(); }

 private:
  std::vector<TSongNoteItem*> FNotes;
};
