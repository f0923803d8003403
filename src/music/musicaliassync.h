#pragma once

#include <QList>
#include <memory>

#include "music/aliaslist.h"
#include "persistence/listboxrttiitem.h"

class TSongData;
class TMusicEditor;

// The beat-synced copies cannot be built: the settings, the source object or
// the song do not allow it. Raised before any copy is removed or made.
PLENVIK_DECLARE_EXCEPTION(EAliasSyncError, Exception)

// The beat-sync settings of a music project, "AliasSync.Ini" in its folder
// (a single-object property file). Stored keys in this order: TrackIndex,
// SyncStyle, AliasSyncFile, AliasSyncLayer, Caption, Hint.
class TMusicAliasSync : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  Q_PROPERTY(int SyncStyle READ SyncStyle WRITE SetSyncStyle)
  Q_PROPERTY(QString AliasSyncFile READ AliasSyncFile WRITE SetAliasSyncFile)
  Q_PROPERTY(int AliasSyncLayer READ AliasSyncLayer WRITE SetAliasSyncLayer)
  // The song track to follow (its own number).
  RTTI_FIELD(int, TrackIndex, 0)
  // kSyncStyleTempo, the only mode; a stored number, keep its meaning.
  RTTI_FIELD(int, SyncStyle, 0)
  // The alias file whose first object is copied.
  RTTI_FIELD(QString, AliasSyncFile, QString())
  // Index 0 to 99 of the layer choices; kept and shown, the copies stay on
  // the source object's own layer.
  RTTI_FIELD(int, AliasSyncLayer, 0)
 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
  static constexpr int kSyncStyleTempo = 0;
};

// Frames of one copy: its first and its last frame.
struct TBeatFrames {
  int Start = 0;
  int End = 0;
  bool operator==(const TBeatFrames&) const = default;
};

// The frames of one copy per beat from T0 while the beat's start is not past
// TEnd, at most MaxCount. Beat n starts at T0 + n × BeatSec, computed afresh
// for each n so no error accumulates, and becomes a frame by flooring
// (start / TickSec) with a tolerance of a millionth of a frame, so that a beat
// that falls on a frame boundary (every 7th beat at 140 BPM and 30 fps) is
// not put one frame early. Each copy ends one frame before the next begins.
// EAliasSyncError for a beat or frame length that is not positive and finite,
// a beat shorter than one frame, or frames past the editor's 32-bit range.
QList<TBeatFrames> BeatFrameRanges(double T0, double TEnd, double BeatSec, double TickSec, int MaxCount);

// Sets Copy's first frame to Start and its last to End; each mid position
// keeps its share of the object's length, rounded:
// mid' = Start + round((mid - start) × (End - Start) / (end - start)),
// held within Start..End. Copy has at least two frames.
void PlaceFrames(TAliasFrameList& Frames, int Start, int End);

// Builds the copies of an alias file's first object on the beats of a song
// track. Prepare checks everything and raises before anything changes;
// Fill then cannot fail. User-interface thread only.
class TMusicAliasSyncBuilder {
 public:
  static constexpr int kMaxCopies = 9999;

  TMusicAliasSyncBuilder();
  ~TMusicAliasSyncBuilder();

  // Reads Config's alias file and works out the beats of the track.
  // EAliasFileError for a missing or unreadable file; EAliasSyncError when
  // it holds no object, its first object has no start and end frame, the
  // song has no tempo or its first is not positive, the track has no notes
  // (the message names the tracks that have), or the beats give no valid
  // frames. A mode other than tempo gives no beats and no error.
  void Prepare(const TSongData& Song, const TMusicAliasSync& Config, double TickSec);
  // Replaces Copies' objects by one copy of the source per beat: on the
  // source's layer, with its sections and lines, group 1.
  void Fill(TALiasList& Copies) const;
  // Both, as one step.
  void Build(TALiasList& Copies, const TSongData& Song, const TMusicAliasSync& Config, double TickSec) {
    Prepare(Song, Config, TickSec);
    Fill(Copies);
  }

  const QList<TBeatFrames>& Beats() const { return FBeats; }

 private:
  std::unique_ptr<TALiasList> FSource;
  QList<TBeatFrames> FBeats;
};

// Remembers the copies of the last run (Alias, not owned) so that they can be
// taken out of the editor again, and puts new ones in. User-interface thread only.
class TAliasControl {
 public:
  explicit TAliasControl(TMusicEditor& Editor) : FEditor(Editor) {}

  TALiasList* Alias = nullptr;

  // Removes from the editor every object found at a copy's layer and start
  // frame whose own frame line starts and ends where the copy does (an
  // object of the user's there is left alone), then empties Alias. Returns
  // the number of objects removed. Outside the editor only the list empties.
  int Clear();
  // Inserts every copy at its layer and start frame, each as an alias text
  // of its own; Posted, PostLayer and PostFrame say where it went. Returns
  // the number the editor accepted; 0 outside the editor.
  int Place();

 private:
  TMusicEditor& FEditor;
};
