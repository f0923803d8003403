#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "music/songnotelist.h"

// The stored values of a song as the song text file holds them: a plain
// value, copied out of the model (TSongData::TextSnapshot) or read from the
// file's bytes and taken by the model (TSongData::TakeTextSnapshot). Any
// thread may own and write it while the user-interface thread goes on with
// the song itself.
struct TSongTextSnapshot {
  struct TPoint {
    int Delta = 0, Index = 0;
    double Tempo = 0, Sec = 0;
  };
  struct TTrack {
    QString Name;
    int Index = 0;
  };
  int Division = 0, Numerator = 0, Denominator = 0;
  std::vector<TSongNoteItem> Notes;
  std::vector<TTrack> Tracks;
  std::vector<TPoint> Tempos;
  // Written for the readers outside the tool; never read back (the model
  // derives its beats from the tempo map).
  std::vector<TPoint> Beats;

  // The song text file's bytes: UTF-8 with a byte-order mark and CR LF,
  // the very bytes the section writer of the song (TSongData::SaveToStrings)
  // gives, written straight into one buffer.
  QByteArray Bytes() const;
};

// Reads a song text file in exactly the form TSongTextSnapshot writes it
// into Snapshot, as TSongData::LoadFromStrings would read it (all but the
// beats). False for anything else (another encoding, other line ends, gaps,
// keys in another order or case, unknown keys, escapes in numbers, blank
// lines): Snapshot is then left in no particular state and the caller reads
// the file the general way. Counts its sections against the stored-item
// budget as the general way does (EStoredFileLimitError).
bool ReadSongTextBytes(QByteArrayView Bytes, TSongTextSnapshot& Snapshot);
