#pragma once

// Small piano-roll documents for the document, layout and drawing tests.
#include <initializer_list>

#include "music/musicpianoroll.h"

namespace pianoroll {

struct TNote {
  double Start, End;
  int Key;
  int Track = 0;
};

// Replaces the document's notes and beats, then BuildData.
inline void Fill(TMusicPianoRoll& Roll, std::initializer_list<TNote> Notes,
                 std::initializer_list<double> Beats = {}) {
  Roll.Notes().Clear();
  for (const TNote& n : Notes) {
    TMusicPianoRollNoteItem* note = Roll.Notes().AddNew();
    note->SetStartSec(n.Start);
    note->SetEndSec(n.End);
    note->SetKey(n.Key);
    note->SetTrackIndex(n.Track);
    note->SetVelocity(100);
  }
  Roll.Beats().Clear();
  int index = 0;
  for (double sec : Beats) {
    TMusicPianoRollNoteItem* beat = Roll.Beats().AddNew();
    beat->SetStartSec(sec);
    beat->SetIndex(index++);
    beat->SetTempo(500000);
  }
  Roll.BuildData();
}

}  // namespace pianoroll
