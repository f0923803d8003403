/*
 * Computes note colours and labels from numbers alone, keeping no state.
 */
#include "music/musiclyricteloptrackcolor.h"

#include <algorithm>

namespace {

constexpr int kTrackColors[] = {0x0000FF, 0xFFFF00, 0x008000, 0xFF00FF, 0xFF0000, 0x00FFFF, 0x800000,
                                0x00FF00, 0x000080, 0xC0C0C0, 0x808000, 0x800080, 0x008080, 0x808080};
constexpr int kTrackColorCount = int(std::size(kTrackColors));

}  // namespace

// Track 14 wraps round to the first colour, and negative tracks use it too.
int LyricTelopTrackColor(int Track) { return kTrackColors[std::max(Track, 0) % kTrackColorCount]; }

int LyricTelopTextColor(int Color) {
  // Grey 0x808080 sums to 384, average 128, so gets black; pure red averages 85 and gets white.
  const int sum = (Color & 0xFF) + ((Color >> 8) & 0xFF) + ((Color >> 16) & 0xFF);
  return sum / 3 >= 128 ? 0x000000 : 0xFFFFFF;
}

QString LyricTelopNoteName(int Key) {
  if (Key < 0 || Key > 127) return QString();
  const int pitch = Key % 12;
  // Key 60 gives 60 / 12 - 1, "4 C"; key 0 gives "-1 C".
  if (pitch == 0) return QStringLiteral("%1 C").arg(Key / 12 - 1);
  static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return QStringLiteral("  ") + QLatin1String(kNames[pitch]);
}
