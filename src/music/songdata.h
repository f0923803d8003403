#pragma once

#include <QStringList>
#include <memory>

#include "music/songnotelist.h"
#include "music/songtempolist.h"
#include "music/songtextbytes.h"
#include "music/songtracklist.h"
#include "persistence/rttipersistent.h"

// What a song says about itself as a whole.
class TSongInfo : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the song text file's key order.
  Q_PROPERTY(int Division READ Division WRITE SetDivision)
  Q_PROPERTY(int TimeSigNumerator READ TimeSigNumerator WRITE SetTimeSigNumerator)
  Q_PROPERTY(int TimeSigDenominator READ TimeSigDenominator WRITE SetTimeSigDenominator)
  Q_PROPERTY(double LengthSec READ LengthSec)
  RTTI_FIELD(int, Division, 0)  // ticks per quarter note
  RTTI_FIELD(int, TimeSigNumerator, 0)
  RTTI_FIELD(int, TimeSigDenominator, 0)

 public:
  explicit TSongInfo(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}
  // End of the latest note; set by the song's rebuild, never stored.
  double LengthSec() const { return FLengthSec; }
  void SetLengthSec(double Value) { FLengthSec = Value; }

 private:
  double FLengthSec = 0;
};

// The one song model of the music tool: notes timed in seconds, the tempo
// map, quarter-note beats, and tracks with per-track lyric lists that carry a
// mouth vowel per sung character. Filled from a song file or from the song
// text file written beside it; nothing else writes it. User-interface thread only.
class TSongData {
 public:
  // A song file with more lyric text than this (in UTF-16 units) is refused;
  // a song text file gives its first this many sung characters. Real songs
  // hold a few thousand.
  static constexpr int kMaxLyricCharacters = 1000000;

  TSongData();
  ~TSongData();
  TSongData(const TSongData&) = delete;
  TSongData& operator=(const TSongData&) = delete;

  // Song files are read by LoadFromMusicFile (songmusicfile.h).

  // The song text file: sections "[Info]", "[Note]", "[Track]", "[Tempo]"
  // and "[Beat]", each holding "{n}" sections of property lines.
  // SaveToStrings replaces Lines; SaveToFile writes the same lines as UTF-8
  // with a byte-order mark and CR LF (EFileError when it cannot), straight
  // from the values (TSongTextSnapshot).
  void SaveToStrings(QStringList& Lines) const;
  void SaveToFile(const QString& FileName) const;
  // The stored values, copied out: what the song text file holds.
  TSongTextSnapshot TextSnapshot() const;
  // Empties notes, tempos and tracks, takes Snapshot's values (not its
  // beats) and rebuilds. Snapshot is left empty.
  void TakeTextSnapshot(TSongTextSnapshot&& Snapshot);
  // Empties notes, tempos and tracks, reads the song text and rebuilds. Every
  // "{n}" section is read, in the order of the numbers and past gaps.
  void LoadFromStrings(const QStringList& Lines);
  // The same from a file (its byte-order mark, else UTF-8 or the ANSI code
  // page); a missing file leaves the model emptied. The file as SaveToFile
  // writes it is read straight from its bytes (ReadSongTextBytes) to the
  // same model. EFileError when it
  // exists but cannot be read.
  void LoadFromFile(const QString& FileName);

  // Copies Division and the notes, tracks and tempos of Source, then rebuilds.
  void Assign(const TSongData& Source);
  // Takes over the info values, notes, tempos and tracks of Source, which is
  // left empty, then rebuilds: how a freshly read song replaces this one.
  void TakeContentsFrom(TSongData& Source);
  // The same for a Source rebuilt since it last changed (a song just read),
  // without the rebuild: its tracks, lyric lists, beats and length are taken
  // as they are. For the hand-over of a song read on a worker.
  void TakeRebuiltContentsFrom(TSongData& Source);
  // Empties notes, tempos and tracks and rebuilds; the info values stay.
  void Clear();

  // Derives, in this order: the length, the tracks from the notes (keeping
  // the names the tracks had), the per-track lyric lists with their vowels,
  // and the beats from the tempo map. At most kMaxLyricCharacters lyric
  // entries and 30,000 beats are made.
  void Rebuild();

  TSongInfo& Info() { return *FInfo; }
  const TSongInfo& Info() const { return *FInfo; }
  TSongTempoList& Tempos() { return *FTempos; }
  const TSongTempoList& Tempos() const { return *FTempos; }
  TSongTempoList& Beats() { return *FBeats; }
  const TSongTempoList& Beats() const { return *FBeats; }
  TSongNoteList& Notes() { return *FNotes; }
  const TSongNoteList& Notes() const { return *FNotes; }
  TSongTrackList& Tracks() { return *FTracks; }
  const TSongTrackList& Tracks() const { return *FTracks; }
  double LengthSec() const { return FInfo->LengthSec(); }
  // Whether a note-on made any of the notes: a lyric alone makes a note of
  // velocity 0, which sounds nothing.
  bool HasNoteOns() const;

 private:
  void EmptyLists();

  std::unique_ptr<TSongInfo> FInfo;
  std::unique_ptr<TSongTempoList> FTempos;
  std::unique_ptr<TSongTempoList> FBeats;
  std::unique_ptr<TSongNoteList> FNotes;
  std::unique_ptr<TSongTrackList> FTracks;
};

// The lyric as it is sung: reading left to right, a character followed by
// one of the small kana ゃゅょャュョぁぃぅぇ gives way to that small kana.
QString FoldSmallKana(const QString& Lyric);
