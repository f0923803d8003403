#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

// The class library's "no colour": a fill of this value paints nothing.
constexpr int kPianoRollNoColor = 536870911;  // 0x1FFFFFFF
// Pure red, the colour of a track the track list does not know.
constexpr int kPianoRollRed = 255;

// The twelve-colour palette (blue, lime, aqua, red, fuchsia, yellow, navy,
// green, teal, maroon, purple, olive) at Position modulo 12 (0..11 also for
// negative positions).
int PianoRollPaletteColor(qint64 Position);
// The rainbow colour of P (0..1): with x = (1 - P) * 300 degrees, each
// channel is round((cos(x - k * 120 degrees) + 1) * 127) for red, green and
// blue (k = 0, 1, 2), halves to even, so each channel lies in 0..254.
int PianoRollRainbowColor(double P);

// How a colour list gives colours to a range of numbers without holding one
// entry per number: a range of tracks or keys from a user's file may span
// the whole integer range.
enum class TMusicPianoColorRule { crPalette, crRainbow };

// The colours of a range of numbers (tracks or keys), computed when asked,
// followed by entries added one by one. User-interface thread only.
class TMusicPianoColorList {
 public:
  // Forgets the range and every added entry.
  void Clear();
  // Stands for one entry per number First..Last (First <= Last), in that
  // order, ahead of the added entries: the palette by the number's place in
  // the range, or the rainbow over the range (which must hold two numbers
  // or more).
  void SetRange(TMusicPianoColorRule Rule, int First, int Last);
  // Appends one entry.
  void Add(int Number, int Color);
  // The colour of the first entry with that number; nothing when there is none.
  std::optional<int> Find(int Number) const;
  // The number of entries the list stands for.
  qint64 Count() const;

 private:
  struct TEntry {
    int Number;
    int Color;
  };
  bool FHasRange = false;
  TMusicPianoColorRule FRule = TMusicPianoColorRule::crPalette;
  int FFirst = 0;
  int FLast = 0;
  std::vector<TEntry> FAdded;
};

struct TMusicPianoTrackItem {
  int TrackIndex = 0;
  int Color = 0;
};

struct TMusicPianoKeyItem {
  int Key = 0;
  int Color = 0;
};

// Colours of tracks; an absent track is red.
class TMusicPianoTrackList : public TMusicPianoColorList {
 public:
  void AddTrack(int TrackIndex, int Color) { Add(TrackIndex, Color); }
  std::optional<TMusicPianoTrackItem> GetTracks(int TrackIndex) const;
  int GetTrackColor(int TrackIndex) const { return Find(TrackIndex).value_or(kPianoRollRed); }
};

// Colours of keys; an absent key has no colour.
class TMusicPianoKeyList : public TMusicPianoColorList {
 public:
  void AddKey(int Key, int Color) { Add(Key, Color); }
  std::optional<TMusicPianoKeyItem> GetKeys(int Key) const;
  int GetKeyColor(int Key) const { return Find(Key).value_or(kPianoRollNoColor); }
};
