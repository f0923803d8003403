#pragma once

#include <QString>
#include <algorithm>
#include <vector>

// One sung character of a track's lyrics: the character with its mouth
// vowel and its share of the note's time, and the note's key, velocity and
// track. A plain value, so that a lyric costs 32 bytes a sung character.
struct TSongLyricEntry {
  double StartSec = 0;
  double EndSec = 0;
  int Key = 0;
  int Velocity = 0;
  int TrackIndex = 0;
  char16_t Character = 0;  // every sung character is one UTF-16 unit
  char Vowel = 0;          // 'a', 'i', 'u', 'e', 'o' or 'n'; 0 for none

  // The character and the vowel as texts ("さ", "a").
  QString Lyric() const { return QString(QChar(Character)); }
  QString LyricAIUEO() const { return Vowel ? QString(QLatin1Char(Vowel)) : QString(); }
};
static_assert(sizeof(TSongLyricEntry) <= 32, "a lyric entry stays a small value");

// A track's lyric entries in song order, made by the song's rebuild.
class TSongLyricList {
 public:
  int Count() const { return int(FEntries.size()); }
  // The entry at Index (0..Count-1); EListError otherwise.
  const TSongLyricEntry& operator[](int Index) const;
  // First entry with StartSec <= Sec < EndSec, else -1.
  int IndexOfSec(double Sec) const;

  void Clear() { FEntries.clear(); }
  void Add(const TSongLyricEntry& Entry) { FEntries.push_back(Entry); }
  void Reserve(int Count) { FEntries.reserve(size_t(std::max(Count, 0))); }

  auto begin() const { return FEntries.begin(); }
  auto end() const { return FEntries.end(); }

 private:
  std::vector<TSongLyricEntry> FEntries;
};
