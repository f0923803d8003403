/*
 * Computes track and key colours from a rule and a range of numbers, so a huge range needs no
 * stored entries. Find asks the range first and then the added entries, and the track and key
 * lists wrap its answer.
 */
#include "music/musicpianorollcolor.h"

#include <cmath>

#include "music/pianorollmath.h"

namespace {

const int kPalette[12] = {16711680, 65280, 16776960, 255, 16711935, 65535,
                          8388608,  32768, 8421376,  128, 8388736,  32896};

constexpr double kPi = 3.14159265358979323846;

int RainbowChannel(double Degrees) {
  return int(RoundHalfEvenClamped((std::cos(Degrees * (kPi / 180)) + 1) * 127, 255));
}

}  // namespace

int PianoRollPaletteColor(qint64 Position) {
  // The remainder keeps the sign of Position, hence the added 12: -1 gives -1, then 11. The second
  // remainder brings 12 back to 0.
  const qint64 place = ((Position % 12) + 12) % 12;
  return kPalette[place];
}

int PianoRollRainbowColor(double P) {
  const double x = (1 - P) * 300;
  // Red is the lowest byte, then green, then blue. Channels stay below 256, so none carries into
  // the next.
  return RainbowChannel(x) + RainbowChannel(x - 120) * 256 + RainbowChannel(x - 240) * 65536;
}

void TMusicPianoColorList::Clear() {
  FHasRange = false;
  FAdded.clear();
}

void TMusicPianoColorList::SetRange(TMusicPianoColorRule Rule, int First, int Last) {
  // Q_ASSERT vanishes in release builds, so callers must keep this rule themselves.
  Q_ASSERT(First <= Last && (Rule != TMusicPianoColorRule::crRainbow || First < Last));
  FHasRange = true;
  FRule = Rule;
  FFirst = First;
  FLast = Last;
}

void TMusicPianoColorList::Add(int Number, int Color) { FAdded.push_back({Number, Color}); }

std::optional<int> TMusicPianoColorList::Find(int Number) const {
  if (FHasRange && Number >= FFirst && Number <= FLast) {
    // Widened first, because the distance between two ints can exceed int.
    const qint64 place = qint64(Number) - FFirst;
    if (FRule == TMusicPianoColorRule::crPalette) return PianoRollPaletteColor(place);
    // In 0..4, number 1 gives 0.25.
    return PianoRollRainbowColor(double(place) / double(qint64(FLast) - FFirst));
  }
  for (const TEntry& entry : FAdded)
    if (entry.Number == Number) return entry.Color;
  return std::nullopt;
}

qint64 TMusicPianoColorList::Count() const {
  return (FHasRange ? qint64(FLast) - FFirst + 1 : 0) + qint64(FAdded.size());
}

std::optional<TMusicPianoTrackItem> TMusicPianoTrackList::GetTracks(int TrackIndex) const {
  if (const auto color = Find(TrackIndex)) return TMusicPianoTrackItem{TrackIndex, *color};
  return std::nullopt;
}

std::optional<TMusicPianoKeyItem> TMusicPianoKeyList::GetKeys(int Key) const {
  if (const auto color = Find(Key)) return TMusicPianoKeyItem{Key, *color};
  return std::nullopt;
}
