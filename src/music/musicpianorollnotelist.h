#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "persistence/rttipersistent.h"

class TSongNoteList;
class TSongTempoList;

// One note or one beat of a piano roll, copied from the song. Notes use the
// first seven values, beats StartSec, Tempo and Index. A plain value: a long
// song gives a document of a hundred thousand of them, and an object apiece
// cost more to make, hand between threads and free than the file took to read.
class TMusicPianoRollNoteItem {
  Q_GADGET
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
  // The fields go largest first, so that an entry takes 88 bytes.
  RTTI_FIELD(double, StartSec, 0)
  RTTI_FIELD(double, EndSec, 0)  // below 0: the song had no note-off
  RTTI_FIELD(double, Tempo, 0)
  RTTI_FIELD(QString, Lyric, QString())
  RTTI_FIELD(QString, LyricAIUEO, QString())
  RTTI_FIELD(int, Key, 0)
  RTTI_FIELD(int, Velocity, 0)
  RTTI_FIELD(int, TrackIndex, 0)
  RTTI_FIELD(int, Index, 0)

 public:
  // Where a note is drawn to: EndSec, or 0.2 s after the start for a note
  // without note-off.
  double DrawEndSec() const { return FEndSec < 0 ? FStartSec + 0.2 : FEndSec; }
  // StartSec <= Sec < EndSec; a note without note-off never sounds.
  bool SoundsAt(double Sec) const { return FEndSec >= 0 && FStartSec <= Sec && Sec < FEndSec; }

  // The entry's property lines, as every stored object writes and reads them.
  void SerializeToStrings(QStringList& Dest) const;
  void DeserializeFromStrings(const QStringList& Src);
};
static_assert(sizeof(TMusicPianoRollNoteItem) <= 88, "a note stays a small value");

// The notes or the beats of a piano roll; inside "PianoRoll.Ini" each entry is
// a section "{n}" of its list's section. An entry's address holds until the
// list changes.
class TMusicPianoRollNoteList {
 public:
  TMusicPianoRollNoteList() = default;
  TMusicPianoRollNoteList(const TMusicPianoRollNoteList&) = delete;
  TMusicPianoRollNoteList& operator=(const TMusicPianoRollNoteList&) = delete;

  int Count() const { return int(FItems.size()); }
  // EListError when Index is outside 0..Count-1.
  TMusicPianoRollNoteItem* GetNotes(int Index) const;
  TMusicPianoRollNoteItem* Last() const { return GetNotes(Count() - 1); }
  // Appends an entry with its default values.
  TMusicPianoRollNoteItem* AddNew();
  // Appends Item.
  void Append(TMusicPianoRollNoteItem&& Item);
  // Removes the entry at Index; EListError when out of range.
  void Delete(int Index);
  void Clear();
  // Room for Count entries, so that a reader that knows the count appends
  // without moving them again.
  void Reserve(int Count) { FItems.reserve(size_t(qMax(Count, 0))); }
  // Grows on every change of the entries' number or order, so that what was
  // built from them (the time indexes) can tell it is stale.
  quint64 ChangeCount() const { return FChangeCount; }

  // Empties the list and copies every song note (times, key, lyric,
  // velocity, track, vowels); a null list leaves it empty.
  void LoadFromSongNotes(const TSongNoteList* SongNotes);
  // Empties the list and copies every beat point (Sec as StartSec, Index,
  // Tempo); a null list leaves it empty.
  void LoadFromSongBeats(const TSongTempoList* SongBeats);
  // Swaps every entry with Other's, in order, without copying one.
  void SwapItems(TMusicPianoRollNoteList& Other);

  // Appends the entries as sections "0", "1", … of a section text with the
  // given brackets to ts (ts is not cleared).
  void SaveToStrings(QStringList& ts, const QString& ALeft, const QString& ARight) const;
  // Appends an entry per numbered section, in the order of the numbers (a
  // gap in the numbering ends nothing).
  void LoadFromStrings(const QStringList& ts, const QString& ALeft, const QString& ARight);

  class const_iterator {
   public:
    explicit const_iterator(const TMusicPianoRollNoteItem* Item) : FItem(Item) {}
    const TMusicPianoRollNoteItem* operator*() const { return FItem; }
    const_iterator& operator++() {
      ++FItem;
      return *this;
    }
    bool operator!=(const const_iterator& Other) const { return FItem != Other.FItem; }

   private:
    const TMusicPianoRollNoteItem* FItem;
  };
  const_iterator begin() const { return const_iterator(FItems.data()); }
  const_iterator end() const { return const_iterator(FItems.data() + FItems.size()); }

 private:
  std::vector<TMusicPianoRollNoteItem> FItems;
  quint64 FChangeCount = 0;
};
