#include "music/musicpianorollnotelist.h"

#include <memory>
#include <vector>

#include "music/songnotelist.h"
#include "music/songtempolist.h"

void TMusicPianoRollNoteList::LoadFromSongNotes(const TSongNoteList* SongNotes) {
  Clear();
  if (!SongNotes) return;
  for (const TSongNoteItem* source : *SongNotes) {
    TMusicPianoRollNoteItem* note = AddNew();
    note->SetStartSec(source->StartSec());
    note->SetEndSec(source->EndSec());
    note->SetKey(source->Key());
    note->SetLyric(source->Lyric());
    note->SetVelocity(source->Velocity());
    note->SetTrackIndex(source->TrackIndex());
    note->SetLyricAIUEO(source->LyricAIUEO());
  }
}

void TMusicPianoRollNoteList::LoadFromSongBeats(const TSongTempoList* SongBeats) {
  Clear();
  if (!SongBeats) return;
  for (const TSongTempoItem* source : *SongBeats) {
    TMusicPianoRollNoteItem* beat = AddNew();
    beat->SetStartSec(source->Sec());
    beat->SetIndex(source->Index());
    beat->SetTempo(source->Tempo());
  }
}

void TMusicPianoRollNoteList::SwapItems(TMusicPianoRollNoteList& Other) {
  // Taken from the end, last first: nothing shifts, so 100,000 notes move
  // in a moment; then put back in their order.
  const auto takeAll = [](TMusicPianoRollNoteList& List) {
    std::vector<std::unique_ptr<TRTTIPersistentIni>> items;
    items.reserve(size_t(List.Count()));
    while (List.Count() > 0) items.push_back(List.ExtractAt(List.Count() - 1));
    return items;
  };
  const auto putAll = [](TMusicPianoRollNoteList& List,
                         std::vector<std::unique_ptr<TRTTIPersistentIni>>& Items) {
    for (auto item = Items.rbegin(); item != Items.rend(); ++item) List.AppendItem(std::move(*item));
  };
  auto mine = takeAll(*this);
  auto theirs = takeAll(Other);
  putAll(*this, theirs);
  putAll(Other, mine);
}
