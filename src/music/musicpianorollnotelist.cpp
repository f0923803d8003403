#include "music/musicpianorollnotelist.h"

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
