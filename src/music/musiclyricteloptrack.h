#pragma once

#include "persistence/rttipersistent.h"

// The song track a project's lyric captions follow, kept beside the caption
// document ("LyricTelopTrack.Ini") so that a project reopens synced to the
// track the user chose. The caption document itself has no place for it.
class TMusicLyricTelopTrack : public TRTTIPersistentIni {
  Q_OBJECT
  // The song's track number (TSongTrackItem::TrackIndex); -1 while none was chosen.
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  RTTI_FIELD(int, TrackIndex, -1)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};
