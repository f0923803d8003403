#pragma once

#include "persistence/listboxrttiitem.h"

// One song lip-sync entry of a music project: the song track whose notes
// and lyrics move a character's mouth. TrackIndex is the song's own track
// number (the song text file's TrackIndex: a MIDI file's chunk number, 0 for
// a UST, a VSQX track's own number), never shifted by format. Stored keys:
// TrackIndex, Caption, Hint.
class TMusicLipSyncItem : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  RTTI_FIELD(int, TrackIndex, 1)
 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
};

// The lip-sync entries of one project, stored as "LipSync.Ini" in its folder
// in the "[n]" list form. User-interface thread only.
class TMusicLipSyncList : public TListBoxRTTIList<TMusicLipSyncItem> {
 public:
  // The entry at Index; EListError when out of range.
  TMusicLipSyncItem* GetLipSyncs(int Index) const { return Items(Index); }
};
