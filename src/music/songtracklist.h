#pragma once

#include "music/songlist.h"
#include "music/songlyriclist.h"
#include "music/songnotelist.h"

// One track of a song: its notes (not owned) and its lyric list, one entry
// per sung character with its vowel. Both are made by the song's rebuild.
class TSongTrackItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the song text file's key order.
  Q_PROPERTY(QString TrackName READ TrackName WRITE SetTrackName)
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  RTTI_FIELD(QString, TrackName, QString())
  RTTI_FIELD(int, TrackIndex, 0)

 public:
  explicit TSongTrackItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  TSongNoteListEx& Notes() { return FNotes; }
  const TSongNoteListEx& Notes() const { return FNotes; }
  TSongLyricList& Lyrics() { return FLyrics; }
  const TSongLyricList& Lyrics() const { return FLyrics; }
  // "Track 2:Vocal".
  QString Caption() const;

 private:
  TSongNoteListEx FNotes;
  TSongLyricList FLyrics;
};

class TSongTrackList : public TSongList<TSongTrackItem> {
 public:
  // Appends a track, whether or not one with that index exists.
  TSongTrackItem* AddTrackName(int TrackIndex, const QString& Name);
  TSongTrackItem* GetTracks(int Index) const { return Items(Index); }
  // First track with that index, else -1.
  int IndexOfTrack(int TrackIndex) const;
};
