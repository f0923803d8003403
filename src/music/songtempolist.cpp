/*
 * Turns ticks into seconds over a tempo map. Appending a point fixes its seconds from the point
 * before it, so a later conversion needs just one point, found by bisection or by a caller's
 * cursor, and measures on from there.
 */
#include "music/songtempolist.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats per minute

double TicksToSec(qint64 Ticks, int Division, double Tempo) {
  // With Division 480 and Tempo 500000, 960 ticks give 960 / 480 * 0.5 = 1 second.
  return double(Ticks) / Division * (Tempo / 1000000);
}
}  // namespace

int TSongTempoItem::Delta() const {
  return int(std::clamp<qint64>(FTick, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TSongTempoItem* TSongTempoList::AddTempo(qint64 Delta, double Tempo, int Division) {
  // Worked out before AddNew, after which Last() would be the new point itself.
  const double sec =
      Count() == 0 ? DeltaToSec(Delta, Division)
                   : Last()->Sec() +
                         (Division > 0 ? TicksToSec(Delta - Last()->Tick(), Division, Last()->Tempo()) : 0);
  TSongTempoItem* item = AddNew();
  item->SetTick(Delta);
  item->SetTempo(Tempo);
  item->SetSec(sec);
  return item;
}

double TSongTempoList::DeltaToSec(qint64 Delta, int Division) const {
  if (Division <= 0) return 0;
  // The last point at or before the tick: the first point beyond it, minus one.
  int low = 0, high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (Items(middle)->Tick() <= Delta)
      low = middle + 1;
    else
      high = middle;
  }
  return SecFromPoint(low - 1, Delta, Division);
}

double TSongTempoList::DeltaToSec(qint64 Delta, int Division, int& Point) const {
  if (Division <= 0) return 0;
  // A cursor past the end or beyond the tick restarts at -1, so a falling tick costs a rescan, not
  // a wrong result.
  if (Point >= Count() || (Point >= 0 && Items(Point)->Tick() > Delta)) Point = -1;
  while (Point + 1 < Count() && Items(Point + 1)->Tick() <= Delta) ++Point;
  return SecFromPoint(Point, Delta, Division);
}

double TSongTempoList::SecFromPoint(int Point, qint64 Delta, int Division) const {
  if (Point < 0) return TicksToSec(Delta, Division, kDefaultTempo);
  const TSongTempoItem* point = Items(Point);
  return point->Sec() + TicksToSec(Delta - point->Tick(), Division, point->Tempo());
}
