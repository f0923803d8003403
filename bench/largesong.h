#pragma once

// The generated song the piano-roll figures are measured on: 16 tracks,
// 100,000 notes of a quarter or an eighth at 120 beats a minute (about 35
// minutes, some 200 notes on a 1920 x 1080 frame).
#include "music/songdata.h"

namespace bench {

constexpr int kLargeSongTracks = 16, kLargeSongNotes = 100000;

// Made once per process.
inline const TSongData& LargeSong() {
  struct TLargeSong {
    TSongData Song;
    TLargeSong() {
      Song.Info().SetDivision(480);
      Song.Tempos().AddTempo(0, 500000, 480);
      for (int t = 0; t < kLargeSongTracks; ++t) {
        double sec = 0;
        for (int n = 0; n < kLargeSongNotes / kLargeSongTracks; ++n) {
          const int key = 36 + (n * 7 + t * 5) % 60;
          const double length = n % 3 ? 0.25 : 0.5;
          Song.Notes().AddNoteOn(t, key, 100, sec);
          Song.Notes().AddNoteOff(t, key, sec + length);
          sec += length;
        }
      }
      Song.Rebuild();
    }
  };
  static TLargeSong song;
  return song.Song;
}

}  // namespace bench
