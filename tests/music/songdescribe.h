#pragma once

// The notes of a model in one line, for comparing with what a test expects:
// "t<track> k<key> v<velocity> <start>-<end> <lyric>" per note, joined by " | ".
#include "music/songdata.h"

inline QString DescribeNotes(const TSongData& Song) {
  QStringList out;
  for (const TSongNoteItem* n : Song.Notes())
    out.append(QStringLiteral("t%1 k%2 v%3 %4-%5 %6")
                   .arg(n->TrackIndex())
                   .arg(n->Key())
                   .arg(n->Velocity())
                   .arg(n->StartSec())
                   .arg(n->EndSec())
                   .arg(n->Lyric()));
  return out.join(" | ");
}
