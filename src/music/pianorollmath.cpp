#include "music/pianorollmath.h"

#include <cmath>

qint64 RoundHalfEvenClamped(double Value, qint64 Limit) {
  if (std::isnan(Value)) return 0;
  const double limit = double(Limit);
  if (Value >= limit) return Limit;
  if (Value <= -limit) return -Limit;
  // Halves go to the even neighbour, as every rounding of the piano roll does.
  const double whole = std::floor(Value);
  const double rest = Value - whole;
  qint64 result = qint64(whole);
  if (rest > 0.5 || (rest == 0.5 && (result & 1) != 0)) ++result;
  return result;
}

int RoundLogical(double Value) { return int(RoundHalfEvenClamped(Value, kPianoRollLogicalLimit)); }

int ClampLogical(qint64 Value) { return int(qBound(-kPianoRollLogicalLimit, Value, kPianoRollLogicalLimit)); }
