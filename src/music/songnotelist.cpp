#include "music/songnotelist.h"

#include <algorithm>
#include <cstring>

void TSongNoteItem::CopyFrom(const TSongNoteItem& Source) {
  SetStartSec(Source.StartSec());
  SetEndSec(Source.EndSec());
  SetKey(Source.Key());
  SetLyric(Source.Lyric());
  SetVelocity(Source.Velocity());
  SetTrackIndex(Source.TrackIndex());
  SetLyricAIUEO(Source.LyricAIUEO());
}

TSongNoteList::TStartKey TSongNoteList::StartKey(int TrackIndex, double StartSec) {
  // Equal times must give equal keys: -0 is folded onto 0.
  const double time = StartSec == 0 ? 0.0 : StartSec;
  quint64 bits;
  std::memcpy(&bits, &time, sizeof bits);
  return {TrackIndex, bits};
}

quint64 TSongNoteList::TrackKey(int TrackIndex, int Key) {
  return (quint64(quint32(TrackIndex)) << 32) | quint32(Key);
}

void TSongNoteList::ForgetIndexes() {
  FByStart.clear();
  FOpenByKey.clear();
  FIndexedCount = -1;  // a count no list has: rebuilt on next use
}

void TSongNoteList::Clear() {
  TSongList<TSongNoteItem>::Clear();
  ForgetIndexes();
}

void TSongNoteList::MoveItemsFrom(TSongNoteList& Source) {
  TSongList<TSongNoteItem>::MoveItemsFrom(Source);
  Source.ForgetIndexes();
  ForgetIndexes();
}

void TSongNoteList::SyncIndexes() {
  if (FIndexedCount == Count()) return;
  FByStart.clear();
  FOpenByKey.clear();
  for (int i = 0; i < Count(); ++i) {
    const TSongNoteItem* note = Items(i);
    FByStart.insert(StartKey(note->TrackIndex(), note->StartSec()), i);
    if (note->EndSec() < 0) FOpenByKey[TrackKey(note->TrackIndex(), note->Key())].push_back(i);
  }
  FIndexedCount = Count();
}

TSongNoteItem* TSongNoteList::AppendNote(int TrackIndex, double StartSec) {
  TSongNoteItem* note = AddNew();
  note->SetTrackIndex(TrackIndex);
  note->SetStartSec(StartSec);
  note->SetEndSec(-1);
  FByStart.insert(StartKey(TrackIndex, StartSec), Count() - 1);
  FIndexedCount = Count();
  return note;
}

void TSongNoteList::PushOpen(int TrackIndex, int Key, int Index) {
  std::vector<int>& open = FOpenByKey[TrackKey(TrackIndex, Key)];
  open.insert(std::upper_bound(open.begin(), open.end(), Index), Index);
}

void TSongNoteList::RemoveOpen(int TrackIndex, int Key, int Index) {
  const auto found = FOpenByKey.find(TrackKey(TrackIndex, Key));
  if (found == FOpenByKey.end()) return;
  std::vector<int>& open = found.value();
  const auto it = std::lower_bound(open.begin(), open.end(), Index);
  if (it != open.end() && *it == Index) open.erase(it);
}

TSongNoteItem* TSongNoteList::AddNoteOn(int TrackIndex, int Key, int Velocity, double StartSec) {
  SyncIndexes();
  const int found = FByStart.value(StartKey(TrackIndex, StartSec), -1);
  TSongNoteItem* note = found >= 0 ? Items(found) : nullptr;
  if (note && !note->HasNoteOn()) {
    // A lyric came first and made the note: the note-on completes it.
    if (note->EndSec() < 0) {
      RemoveOpen(TrackIndex, note->Key(), found);
      PushOpen(TrackIndex, Key, found);
    }
  } else {
    note = AppendNote(TrackIndex, StartSec);
    PushOpen(TrackIndex, Key, Count() - 1);
  }
  note->SetKey(Key);
  note->SetVelocity(Velocity);
  note->SetHasNoteOn(true);
  return note;
}

TSongNoteItem* TSongNoteList::AddLyric(int TrackIndex, double StartSec, const QString& Lyric) {
  SyncIndexes();
  const int found = FByStart.value(StartKey(TrackIndex, StartSec), -1);
  TSongNoteItem* note = found >= 0 ? Items(found) : nullptr;
  if (!note) {
    note = AppendNote(TrackIndex, StartSec);
    PushOpen(TrackIndex, 0, Count() - 1);
  }
  note->SetLyric(Lyric);
  return note;
}

void TSongNoteList::AddNoteOff(int TrackIndex, int Key, double TimeSec) {
  const int index = IndexOfTrackKey(TrackIndex, Key);
  if (index < 0) return;
  Items(index)->SetEndSec(TimeSec);
  FOpenByKey[TrackKey(TrackIndex, Key)].pop_back();
}

int TSongNoteList::IndexOfStartSec(int TrackIndex, double StartSec) {
  SyncIndexes();
  return FByStart.value(StartKey(TrackIndex, StartSec), -1);
}

int TSongNoteList::IndexOfTrackKey(int TrackIndex, int Key) {
  SyncIndexes();
  const auto found = FOpenByKey.constFind(TrackKey(TrackIndex, Key));
  return found == FOpenByKey.cend() || found->empty() ? -1 : found->back();
}

namespace {
template <typename TNotes>
int FirstSounding(const TNotes& Notes, int Count, double Sec) {
  for (int i = 0; i < Count; ++i) {
    const TSongNoteItem* note = Notes(i);
    if (note->StartSec() <= Sec && Sec < note->EndSec()) return i;
  }
  return -1;
}
}  // namespace

int TSongNoteList::IndexOfSec(double Sec) const {
  return FirstSounding([this](int i) { return Items(i); }, Count(), Sec);
}

int TSongNoteListEx::IndexOfSec(double Sec) const {
  return FirstSounding([this](int i) { return GetTracks(i); }, Count(), Sec);
}
