#pragma once

// The generated song the piano-roll figures are measured on: 16 tracks,
// 100,000 notes of a quarter or an eighth at 120 beats a minute (about 35
// minutes, some 200 notes on a 1920 x 1080 frame).
#include <QByteArray>
#include <QStringList>

#include "music/songdata.h"
#include "persistence/textencoding.h"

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

namespace largesongmidi {

inline QByteArray VarLen(quint32 Value) {
  QByteArray bytes(1, char(Value & 0x7F));
  while (Value >>= 7) bytes.prepend(char((Value & 0x7F) | 0x80));
  return bytes;
}
inline QByteArray BE32(quint32 Value) {
  QByteArray bytes;
  for (int shift : {24, 16, 8, 0}) bytes.append(char((Value >> shift) & 0xFF));
  return bytes;
}
inline QByteArray Chunk(const char* Id, const QByteArray& Data) {
  return QByteArray(Id, 4) + BE32(quint32(Data.size())) + Data;
}

}  // namespace largesongmidi

constexpr int kLargeSongTempos = 1000, kLargeSongLyricEvery = 25;

// The same size of song as a Standard MIDI File, as a user would open it:
// 16 tracks of 6,250 notes of a quarter or an eighth, one track after
// another, 1,000 tempo changes, and a kana syllable (Shift-JIS) on every
// 25th note of a track: 4,000 lyrics.
inline QByteArray MakeLargeSongMidi() {
  using namespace largesongmidi;
  const QStringList syllables = {"さ", "くら", "きゃ", "ー", "ん", "ティ", "を", "っ"};
  QByteArray file = QByteArray("MThd") + BE32(6) + QByteArray("\x00\x01", 2) +
                    QByteArray(1, char((kLargeSongTracks + 1) >> 8)) +
                    QByteArray(1, char((kLargeSongTracks + 1) & 0xFF)) + QByteArray("\x01\xE0", 2);
  QByteArray conductor;
  for (int i = 0; i < kLargeSongTempos; ++i) {
    const quint32 tempo = 400000 + quint32(i % 37) * 5000;
    conductor += VarLen(i ? 1500 : 0) + QByteArray("\xFF\x51\x03", 3) + char(tempo >> 16) +
                 char((tempo >> 8) & 0xFF) + char(tempo & 0xFF);
  }
  file += Chunk("MTrk", conductor + QByteArray("\x00\xFF\x2F\x00", 4));
  for (int t = 0; t < kLargeSongTracks; ++t) {
    const QByteArray name = EncodeAnsi(QStringLiteral("トラック"));
    QByteArray track = QByteArray("\x00\xFF\x03", 3) + VarLen(quint32(name.size())) + name;
    for (int n = 0; n < kLargeSongNotes / kLargeSongTracks; ++n) {
      const char key = char(48 + (n * 7 + t) % 36);
      if (n % kLargeSongLyricEvery == 0) {
        const QByteArray lyric = EncodeAnsi(syllables[n / kLargeSongLyricEvery % syllables.size()]);
        track += VarLen(0) + QByteArray("\xFF\x05", 2) + VarLen(quint32(lyric.size())) + lyric;
      }
      track += VarLen(0) + char(0x90 | (t % 16)) + key + char(100);
      track += VarLen(n % 3 ? 240 : 480) + char(key) + char(0);  // running status, velocity 0
    }
    file += Chunk("MTrk", track + QByteArray("\x00\xFF\x2F\x00", 4));
  }
  return file;
}

}  // namespace bench
