/*
 * Keeps a piano roll's notes or beats as plain values in one vector, copies them from the song's
 * lists, and writes or reads them as numbered sections. The methods that add, remove, replace or
 * swap entries raise FChangeCount, which tells holders of derived data that it is stale. Setting a
 * value through a pointer from GetNotes does not raise it.
 */
#include "music/musicpianorollnotelist.h"

#include <utility>

#include "music/songnotelist.h"
#include "music/songtempolist.h"
#include "persistence/exception.h"
#include "persistence/propertytext.h"
#include "persistence/sectionfilemanager.h"

void TMusicPianoRollNoteItem::SerializeToStrings(QStringList& Dest) const {
  WriteGadgetPropertyLines(this, staticMetaObject, Dest);
}

void TMusicPianoRollNoteItem::DeserializeFromStrings(const QStringList& Src) {
  ReadGadgetPropertyLines(this, staticMetaObject, Src);
}

TMusicPianoRollNoteItem* TMusicPianoRollNoteList::GetNotes(int Index) const {
  // Last() on an empty list asks for index -1 and so ends up in this exception too.
  if (Index < 0 || Index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  // The list hands out its entries for change, as the object list did.
  return const_cast<TMusicPianoRollNoteItem*>(&FItems[size_t(Index)]);
}

TMusicPianoRollNoteItem* TMusicPianoRollNoteList::AddNew() {
  FItems.emplace_back();
  // The count rises before the caller fills in the entry; its setters do not raise it again.
  ++FChangeCount;
  return &FItems.back();
}

void TMusicPianoRollNoteList::Append(TMusicPianoRollNoteItem&& Item) {
  FItems.push_back(std::move(Item));
  ++FChangeCount;
}

void TMusicPianoRollNoteList::Delete(int Index) {
  // Called just for its range check, which throws before erase can see a bad iterator.
  GetNotes(Index);
  FItems.erase(FItems.begin() + Index);
  ++FChangeCount;
}

void TMusicPianoRollNoteList::Clear() {
  FItems.clear();
  ++FChangeCount;
}

void TMusicPianoRollNoteList::LoadFromSongNotes(const TSongNoteList* SongNotes) {
  Clear();
  // Clear has already raised the count, so a null source is still noticed as a change.
  if (!SongNotes) return;
  FItems.reserve(size_t(SongNotes->Count()));
  for (const TSongNoteItem* source : *SongNotes) {
    TMusicPianoRollNoteItem& note = FItems.emplace_back();
    note.SetStartSec(source->StartSec());
    note.SetEndSec(source->EndSec());
    note.SetKey(source->Key());
    note.SetLyric(source->Lyric());
    note.SetVelocity(source->Velocity());
    note.SetTrackIndex(source->TrackIndex());
    note.SetLyricAIUEO(source->LyricAIUEO());
  }
  ++FChangeCount;
}

void TMusicPianoRollNoteList::LoadFromSongBeats(const TSongTempoList* SongBeats) {
  Clear();
  if (!SongBeats) return;
  FItems.reserve(size_t(SongBeats->Count()));
  for (const TSongTempoItem* source : *SongBeats) {
    TMusicPianoRollNoteItem& beat = FItems.emplace_back();
    beat.SetStartSec(source->Sec());
    beat.SetIndex(source->Index());
    beat.SetTempo(source->Tempo());
  }
  ++FChangeCount;
}

void TMusicPianoRollNoteList::SwapItems(TMusicPianoRollNoteList& Other) {
  // The vectors trade their storage, so entries keep their addresses but now belong to the other
  // list; hence both counts rise.
  FItems.swap(Other.FItems);
  ++FChangeCount;
  ++Other.FChangeCount;
}

void TMusicPianoRollNoteList::SaveToStrings(QStringList& ts, const QString& ALeft,
                                            const QString& ARight) const {
  for (int i = 0; i < Count(); ++i) {
    ts.append(ALeft + QString::number(i) + ARight);
    FItems[size_t(i)].SerializeToStrings(ts);
  }
}

void TMusicPianoRollNoteList::LoadFromStrings(const QStringList& ts, const QString& ALeft,
                                              const QString& ARight) {
  ForEachNumberedSection(ts, ALeft, ARight, [this](const QStringList& Lines) {
    // The entry is filled before it joins the list, so an exception while reading leaves no
    // half-read entry behind. Existing entries stay.
    TMusicPianoRollNoteItem item;
    item.DeserializeFromStrings(Lines);
    Append(std::move(item));
  });
}
