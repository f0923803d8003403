/*
 * Stores a song's notes in blocks and pairs note-ons, lyrics and note-offs as a song is read. For
 * each track it keeps the note indexes and, by key, the notes still open, whose end is -1. The
 * reading calls first run SyncTracks, which rebuilds this lookup if notes were added another way.
 * Times are matched by their exact bits, through a binary search while a track's starts rise and
 * through a hash once they do not.
 */
#include "music/songnotelist.h"

#include <algorithm>
#include <cstring>

#include "persistence/exception.h"
#include "persistence/propertytext.h"
#include "persistence/sectionfilemanager.h"

namespace {

// Equal times must give equal keys: -0 is folded onto 0.
quint64 TimeBits(double Sec) {
  const double time = Sec == 0 ? 0.0 : Sec;
  quint64 bits;
  std::memcpy(&bits, &time, sizeof bits);
  return bits;
}

// Keeps Open ascending, so that back() is the note added last: 5 put into {2, 7} gives {2, 5, 7}.
// A plain push_back would break this when a lyric's older note is opened under a new key.
void PushOpen(std::vector<int>& Open, int Index) {
  Open.insert(std::upper_bound(Open.begin(), Open.end(), Index), Index);
}

// The binary search relies on the ascending order; an index that is not there changes nothing.
void RemoveOpen(std::vector<int>& Open, int Index) {
  const auto it = std::lower_bound(Open.begin(), Open.end(), Index);
  if (it != Open.end() && *it == Index) Open.erase(it);
}

}  // namespace

void TSongNoteItem::CopyFrom(const TSongNoteItem& Source) {
  // The assignment below overwrites every field, so this note's own flag is set aside and put
  // back.
  const bool hasNoteOn = FHasNoteOn;
  *this = Source;
  FHasNoteOn = hasNoteOn;
}

void TSongNoteItem::SerializeToStrings(QStringList& Dest) const {
  WriteGadgetPropertyLines(this, staticMetaObject, Dest);
}

void TSongNoteItem::DeserializeFromStrings(const QStringList& Src) {
  ReadGadgetPropertyLines(this, staticMetaObject, Src);
}

TSongNoteList::TSongNoteList() = default;
TSongNoteList::~TSongNoteList() = default;

TSongNoteItem* TSongNoteList::GetNotes(int Index) const {
  if (Index < 0 || Index >= FCount)
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return At(Index);
}

// Only a full last block leads to a new one, and existing blocks stay where they are, so note
// pointers remain valid as the list grows. FTrackedCount is left behind on purpose: the difference
// tells SyncTracks to rebuild.
TSongNoteItem* TSongNoteList::AddNew() {
  if (size_t(FCount >> kBlockBits) == FBlocks.size())
    FBlocks.push_back(std::make_unique<TSongNoteItem[]>(size_t(kBlockSize)));
  return At(FCount++);
}

void TSongNoteList::ForgetTracks() {
  FTracks.clear();
  FTrackByIndex.clear();
  FByStart.clear();
  FLastTrack = -1;
  FTrackedCount = 0;
}

// Destroys the notes, so whatever points to them must be emptied first, as TSongData does with its
// tracks.
void TSongNoteList::Clear() {
  FBlocks.clear();
  FCount = 0;
  ForgetTracks();
}

// The blocks change owner without moving, so pointers to Source's notes stay good, while this
// list's former notes are destroyed. The lookup comes along and needs no rebuild.
void TSongNoteList::MoveItemsFrom(TSongNoteList& Source) {
  if (&Source == this) return;
  FBlocks = std::move(Source.FBlocks);
  FCount = std::exchange(Source.FCount, 0);
  FTracks = std::move(Source.FTracks);
  FTrackByIndex = std::move(Source.FTrackByIndex);
  FByStart = std::move(Source.FByStart);
  FLastTrack = std::exchange(Source.FLastTrack, -1);
  FTrackedCount = std::exchange(Source.FTrackedCount, 0);
  Source.Clear();
}

void TSongNoteList::Assign(const TSongNoteList& Source) {
  if (&Source == this) return;
  Clear();
  for (const TSongNoteItem* note : Source) AddNew()->CopyFrom(*note);
}

// Lets a lookup ask for a track without creating it, which Track would do.
bool TSongNoteList::HasTrack(int TrackIndex) const {
  return (FLastTrack >= 0 && FTracks[size_t(FLastTrack)].TrackIndex == TrackIndex) ||
         FTrackByIndex.contains(TrackIndex);
}

TSongNoteList::TTrackNotes& TSongNoteList::Track(int TrackIndex) {
  if (FLastTrack >= 0 && FTracks[size_t(FLastTrack)].TrackIndex == TrackIndex)
    return FTracks[size_t(FLastTrack)];
  auto found = FTrackByIndex.constFind(TrackIndex);
  if (found == FTrackByIndex.cend()) {
    FTracks.push_back({});
    FTracks.back().TrackIndex = TrackIndex;
    found = FTrackByIndex.insert(TrackIndex, int(FTracks.size()) - 1);
  }
  FLastTrack = found.value();
  return FTracks[size_t(FLastTrack)];
}

void TSongNoteList::SyncTracks() {
  // Only the counts are compared, so a track, key or start changed in place is not noticed here.
  if (FTrackedCount == FCount) return;
  // Notes were added without the readers' calls: every track is made anew.
  ForgetTracks();
  for (int i = 0; i < FCount; ++i) {
    const TSongNoteItem* note = At(i);
    TTrackNotes& track = Track(note->TrackIndex());
    Enter(track, i);
    // Indexes come in ascending order, so push_back keeps the open list sorted.
    if (note->EndSec() < 0) track.OpenOf(note->Key()).push_back(i);
  }
  FTrackedCount = FCount;
}

void TSongNoteList::Enter(TTrackNotes& Track, int Index) {
  const double start = At(Index)->StartSec();
  if (Track.InOrder && !Track.Notes.empty() && !(start >= At(Track.Notes.back())->StartSec())) {
    // Time ran backwards in this track (or is no number): from now on it is
    // looked up by time.
    Track.InOrder = false;
    // The notes entered while the track was in order are not in the hash yet. Going upwards lets
    // the last of several equal starts win, as in the binary search.
    for (const int i : Track.Notes) FByStart.insert({Track.TrackIndex, TimeBits(At(i)->StartSec())}, i);
  }
  Track.Notes.push_back(Index);
  if (!Track.InOrder) FByStart.insert({Track.TrackIndex, TimeBits(start)}, Index);
}

// Gives the last added note at exactly StartSec, or -1. With starts 0, 1, 1, 2 and StartSec 1, the
// search stops at the 2 and the note before it, the second 1, is returned.
int TSongNoteList::FindStart(TTrackNotes& Track, double StartSec) {
  if (!Track.InOrder) return FByStart.value({Track.TrackIndex, TimeBits(StartSec)}, -1);
  if (Track.Notes.empty()) return -1;
  // Mostly the time is the track's latest, or later still.
  const double latest = At(Track.Notes.back())->StartSec();
  if (latest < StartSec) return -1;
  if (TimeBits(latest) == TimeBits(StartSec)) return Track.Notes.back();
  // Starts rise along the track: the last note at StartSec stands just
  // before the first note that starts later.
  const auto later = std::upper_bound(Track.Notes.begin(), Track.Notes.end(), StartSec,
                                      [this](double Sec, int Index) { return Sec < At(Index)->StartSec(); });
  if (later == Track.Notes.begin()) return -1;
  const int index = *std::prev(later);
  // The note before may start earlier: with starts 0, 1, 3 and StartSec 2 it is the 1, which is no
  // match.
  return TimeBits(At(index)->StartSec()) == TimeBits(StartSec) ? index : -1;
}

// Leaves the note open but in no open list, because the key is known only to the caller, which
// must call PushOpen.
TSongNoteItem* TSongNoteList::AppendNote(TTrackNotes& Track, double StartSec) {
  const int index = FCount;
  TSongNoteItem* note = AddNew();
  note->SetTrackIndex(Track.TrackIndex);
  note->SetStartSec(StartSec);
  note->SetEndSec(-1);
  Enter(Track, index);
  // The lookup already holds this note, so the next SyncTracks has nothing to rebuild.
  FTrackedCount = FCount;
  return note;
}

// A second note-on at the same time, as in a chord, finds a note that already has its note-on and
// so gets a note of its own.
TSongNoteItem* TSongNoteList::AddNoteOn(int TrackIndex, int Key, int Velocity, double StartSec) {
  SyncTracks();
  TTrackNotes& track = Track(TrackIndex);
  const int found = FindStart(track, StartSec);
  TSongNoteItem* note = found >= 0 ? At(found) : nullptr;
  if (note && !note->HasNoteOn()) {
    // A lyric came first and made the note: the note-on completes it.
    if (note->EndSec() < 0) {
      // Must come before SetKey, as the old key names the list the note is in. A lyric's note
      // waits under key 0; a note-on of key 60 moves it to 60, where the note-off will look.
      RemoveOpen(track.OpenOf(note->Key()), found);
      PushOpen(track.OpenOf(Key), found);
    }
  } else {
    note = AppendNote(track, StartSec);
    PushOpen(track.OpenOf(Key), FCount - 1);
  }
  note->SetKey(Key);
  note->SetVelocity(Velocity);
  note->SetHasNoteOn(true);
  return note;
}

// The lyric goes to the last added note at this time, replacing any lyric it had. Without one, a
// new note waits under key 0 for its note-on.
TSongNoteItem* TSongNoteList::AddLyric(int TrackIndex, double StartSec, const QString& Lyric) {
  SyncTracks();
  TTrackNotes& track = Track(TrackIndex);
  const int found = FindStart(track, StartSec);
  TSongNoteItem* note = found >= 0 ? At(found) : nullptr;
  if (!note) {
    note = AppendNote(track, StartSec);
    PushOpen(track.OpenOf(0), FCount - 1);
  }
  note->SetLyric(Lyric);
  return note;
}

// Ends the latest open note of the key: after note-ons at 1 and 2, the first note-off ends the one
// at 2, the next the one at 1. A note-off with nothing open is ignored.
void TSongNoteList::AddNoteOff(int TrackIndex, int Key, double TimeSec) {
  SyncTracks();
  if (!HasTrack(TrackIndex)) return;
  std::vector<int>& open = Track(TrackIndex).OpenOf(Key);
  if (open.empty()) return;
  At(open.back())->SetEndSec(TimeSec);
  open.pop_back();
}

int TSongNoteList::IndexOfStartSec(int TrackIndex, double StartSec) {
  SyncTracks();
  if (!HasTrack(TrackIndex)) return -1;
  return FindStart(Track(TrackIndex), StartSec);
}

// Finds only a note still open; one that has had its note-off gives -1.
int TSongNoteList::IndexOfTrackKey(int TrackIndex, int Key) {
  SyncTracks();
  if (!HasTrack(TrackIndex)) return -1;
  const std::vector<int>& open = Track(TrackIndex).OpenOf(Key);
  return open.empty() ? -1 : open.back();
}

void TSongNoteList::SaveToStrings(QStringList& ts, const QString& ALeft, const QString& ARight) const {
  for (int i = 0; i < FCount; ++i) {
    ts.append(ALeft + QString::number(i) + ARight);
    At(i)->SerializeToStrings(ts);
  }
}

// Adds to the notes already there, so a caller wanting only the stored ones clears the list first.
void TSongNoteList::LoadFromStrings(const QStringList& ts, const QString& ALeft, const QString& ARight) {
  ForEachNumberedSection(ts, ALeft, ARight,
                         [this](const QStringList& Lines) { AddNew()->DeserializeFromStrings(Lines); });
}

namespace {
template <typename TNotes>
int FirstSounding(const TNotes& Notes, int Count, double Sec) {
  for (int i = 0; i < Count; ++i) {
    const TSongNoteItem* note = Notes(i);
    // The end is exclusive: with notes 0 to 1 and 1 to 2, Sec 1 gives the second.
    if (note->StartSec() <= Sec && Sec < note->EndSec()) return i;
  }
  return -1;
}
}  // namespace

int TSongNoteList::IndexOfSec(double Sec) const {
  return FirstSounding([this](int i) { return At(i); }, Count(), Sec);
}

// The result is a position in this list, to be used with its own GetTracks.
int TSongNoteListEx::IndexOfSec(double Sec) const {
  return FirstSounding([this](int i) { return GetTracks(i); }, Count(), Sec);
}
