#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "persistence/rttipersistent.h"

// One note of a song, timed in seconds, or one sung character of a track's
// lyric list (which alone carries a vowel). A plain value: a long song holds
// a hundred thousand of them, and an object apiece cost more to make than
// the file cost to read.
class TSongNoteItem {
  Q_GADGET
  // The order of these lines is the song text file's key order.
  Q_PROPERTY(double StartSec READ StartSec WRITE SetStartSec)
  Q_PROPERTY(double EndSec READ EndSec WRITE SetEndSec)
  Q_PROPERTY(int Key READ Key WRITE SetKey)
  Q_PROPERTY(QString Lyric READ Lyric WRITE SetLyric)
  Q_PROPERTY(int Velocity READ Velocity WRITE SetVelocity)
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  Q_PROPERTY(QString LyricAIUEO READ LyricAIUEO WRITE SetLyricAIUEO)
  // The fields go largest first, so that a note takes 80 bytes.
  RTTI_FIELD(double, StartSec, 0)
  RTTI_FIELD(double, EndSec, 0)  // -1 while no note-off was seen
  RTTI_FIELD(QString, Lyric, QString())
  RTTI_FIELD(QString, LyricAIUEO, QString())
  RTTI_FIELD(int, Key, 0)
  RTTI_FIELD(int, Velocity, 0)
  RTTI_FIELD(int, TrackIndex, 0)  // the reader's track number, not a list index

 public:
  // Copies every stored value (not the reader's note-on mark).
  void CopyFrom(const TSongNoteItem& Source);

  // Whether a note-on made or filled this note; a note that only a lyric made
  // has none yet. Not stored.
  bool HasNoteOn() const { return FHasNoteOn; }
  void SetHasNoteOn(bool Value) { FHasNoteOn = Value; }

  // The note's property lines, as every stored object writes and reads them.
  void SerializeToStrings(QStringList& Dest) const;
  void DeserializeFromStrings(const QStringList& Src);

 private:
  bool FHasNoteOn = false;
};
static_assert(sizeof(TSongNoteItem) <= 80, "a note stays a small value");

// The notes of a song in song order. Notes live in blocks of a fixed size
// that never move, so a note's address stays valid while notes are added
// (the tracks and the readers keep them) until the list is cleared.
//
// The readers build it through AddNoteOn, AddLyric and AddNoteOff. Their
// events come in time order per track, so the note a lyric or a note-on
// completes is found among the last notes of its track; a track whose times
// run backwards (a hand-edited file) is looked up through an index of all
// its notes instead. Do not change the time, track or key of a listed note
// while it is being read.
class TSongNoteList {
 public:
  TSongNoteList();
  ~TSongNoteList();
  TSongNoteList(const TSongNoteList&) = delete;
  TSongNoteList& operator=(const TSongNoteList&) = delete;

  int Count() const { return FCount; }
  // The note at Index (0..Count-1); EListError otherwise.
  TSongNoteItem* GetNotes(int Index) const;
  TSongNoteItem* Last() const { return GetNotes(FCount - 1); }
  // Appends a note with its default values.
  TSongNoteItem* AddNew();

  // Fills the last note of the track that starts at exactly StartSec when
  // only a lyric made it; otherwise appends a new open note (EndSec -1), so
  // that chords keep every note.
  TSongNoteItem* AddNoteOn(int TrackIndex, int Key, int Velocity, double StartSec);
  // Sets the lyric of the last note of the track starting at exactly
  // StartSec, appending an open note with key and velocity 0 when there is none.
  TSongNoteItem* AddLyric(int TrackIndex, double StartSec, const QString& Lyric);
  // Closes the last open note of the track with that key; nothing when none is open.
  void AddNoteOff(int TrackIndex, int Key, double TimeSec);

  // First note with StartSec <= Sec < EndSec, else -1.
  int IndexOfSec(double Sec) const;
  // Last note of the track starting at exactly StartSec, else -1.
  int IndexOfStartSec(int TrackIndex, double StartSec);
  // Last open note of the track with that key, else -1.
  int IndexOfTrackKey(int TrackIndex, int Key);

  // Frees every note.
  void Clear();
  // Takes over Source's notes, which is left empty.
  void MoveItemsFrom(TSongNoteList& Source);
  // Replaces the notes by copies of Source's stored values.
  void Assign(const TSongNoteList& Source);

  // The notes as numbered sections "0", "1", … of a section text with the
  // given brackets, each holding the note's property lines; appended to ts.
  void SaveToStrings(QStringList& ts, const QString& ALeft, const QString& ARight) const;
  // Appends a note per numbered section, as stored lists read them.
  void LoadFromStrings(const QStringList& ts, const QString& ALeft, const QString& ARight);

  class const_iterator {
   public:
    const_iterator(const TSongNoteList* List, int Index) : FList(List), FIndex(Index) {}
    TSongNoteItem* operator*() const { return FList->At(FIndex); }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator& Other) const { return FIndex != Other.FIndex; }

   private:
    const TSongNoteList* FList;
    int FIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FCount}; }

 private:
  // A block holds 1024 notes: about 88 KB, so that a long song takes a
  // hundred allocations rather than a hundred thousand.
  static constexpr int kBlockBits = 10;
  static constexpr int kBlockSize = 1 << kBlockBits;

  // Where the reader stands in one track: its notes in the order they were
  // added, and whether their start times have kept rising.
  struct TTrackNotes {
    int TrackIndex = 0;
    std::vector<int> Notes;
    bool InOrder = true;
    // Ascending indexes of the open notes of each key: MIDI keys in place,
    // any other key (a hand-edited file) by hash.
    std::array<std::vector<int>, 128> Open;
    QHash<int, std::vector<int>> OpenOther;
    std::vector<int>& OpenOf(int Key) { return Key >= 0 && Key < 128 ? Open[size_t(Key)] : OpenOther[Key]; }
  };

  TSongNoteItem* At(int Index) const {
    return &FBlocks[size_t(Index >> kBlockBits)][size_t(Index & (kBlockSize - 1))];
  }
  bool HasTrack(int TrackIndex) const;
  TTrackNotes& Track(int TrackIndex);
  // Adds note Index, the latest of its track, to the track's order.
  void Enter(TTrackNotes& Track, int Index);
  int FindStart(TTrackNotes& Track, double StartSec);
  TSongNoteItem* AppendNote(TTrackNotes& Track, double StartSec);
  void SyncTracks();
  void ForgetTracks();

  std::vector<std::unique_ptr<TSongNoteItem[]>> FBlocks;
  int FCount = 0;
  // The tracks the readers have touched, found by their number; rebuilt from
  // the notes when notes were added another way.
  std::vector<TTrackNotes> FTracks;
  QHash<int, int> FTrackByIndex;
  int FLastTrack = -1;  // events come track by track: the last one found
  int FTrackedCount = 0;
  // Of tracks whose times ran backwards: (track, start) -> last note.
  QHash<std::pair<int, quint64>, int> FByStart;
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
