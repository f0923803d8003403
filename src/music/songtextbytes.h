#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "music/songnotelist.h"

class TSongData;

// The stored values of a song as the song text file holds them, copied out
// of the model: a plain value any thread may own and write while the
// user-interface thread goes on with the song itself.
class TSongTextSnapshot {
 public:
  static TSongTextSnapshot Of(const TSongData& Song);

  // The song text file's bytes: UTF-8 with a byte-order mark and CR LF,
  // the very bytes the section writer of the song (TSongData::SaveToStrings)
  // gives, written straight into one buffer.
  QByteArray Bytes() const;

 private:
  struct TPoint {
    int Delta, Index;
    double Tempo, Sec;
  };
  struct TTrack {
    QString Name;
    int Index;
  };
  int FDivision = 0, FNumerator = 0, FDenominator = 0;
  std::vector<TSongNoteItem> FNotes;
  std::vector<TTrack> FTracks;
  std::vector<TPoint> FTempos, FBeats;
};

// Reads a song text file in exactly the form TSongTextSnapshot writes it
// into Song, which is emptied and rebuilt, as TSongData::LoadFromStrings
// would read it. False for anything else (another encoding, other line
// ends, gaps, keys in another order or case, unknown keys, escapes in
// numbers, blank lines): Song's lists are then left in no particular state
// and the caller reads the file the general way. Counts its sections
// against the stored-item budget as the general way does
// (EStoredFileLimitError).
bool ReadSongTextBytes(QByteArrayView Bytes, TSongData& Song);
