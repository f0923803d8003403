#pragma once

class TMusicLyricTelop;
class TSongData;

// Times the captions from the notes of one song track: walking the
// document's Syncs in order with one note counter, a group with SyncScale
// s > 0 takes the next s notes, s < 0 shares the next note in equal parts
// with the |s| groups after it, and s = 0 takes none and sits, with no
// length, where the group before it ends. Groups of lines that follow no
// track keep their own times and use up no notes. User-interface thread only.
class TMusicLyricTelopNote {
 public:
  // Neither is owned; both must outlive the next MakeLyricSync.
  void SetLyricTelop(TMusicLyricTelop* Value) { FLyricTelop = Value; }
  void SetSongData(const TSongData* Value) { FSongData = Value; }
  // The song's track number (TSongTrackItem::TrackIndex) whose notes are used.
  void SetTrackIndex(int Value) { FTrackIndex = Value; }

  // One sync run: clears Synced everywhere, then, when the track exists and
  // has notes, gives the groups their times from the notes in order, stopping
  // at the first group that lacks a note (it and the groups after it keep
  // their times). Always ends by spreading every group's time over its
  // characters (TMusicLyricTelop::UpdateTime).
  void MakeLyricSync();

 private:
  TMusicLyricTelop* FLyricTelop = nullptr;
  const TSongData* FSongData = nullptr;
  int FTrackIndex = 0;
};
