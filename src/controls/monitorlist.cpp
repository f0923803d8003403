/*
 * Answers monitor questions from Qt's screen list and picks the monitor a rectangle belongs to.
 * The screen methods read the list afresh on each call, so an index can go stale between two
 * calls; ScreenAt turns it into null and the callers into an empty rectangle. NearestMonitor uses
 * only the interface.
 */
#include "controls/monitorlist.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {

QScreen* ScreenAt(int Index) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return Index >= 0 && Index < screens.size() ? screens[Index] : nullptr;
}

// Distance between two rectangles that do not overlap, squared.
qint64 GapSquared(const QRect& A, const QRect& B) {
  // right() is the last column inside, so touching rectangles are 1 apart: A ending at 1919 and B
  // starting at 1920 give dx 1. Sharing columns gives 0.
  const qint64 dx = std::max({0, B.left() - A.right(), A.left() - B.right()});
  const qint64 dy = std::max({0, B.top() - A.bottom(), A.top() - B.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

int TScreenMonitorList::Count() const { return int(QGuiApplication::screens().size()); }

int TScreenMonitorList::PrimaryIndex() const {
  const int index = int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
  return index < 0 ? 0 : index;
}

QRect TScreenMonitorList::Bounds(int Index) const {
  const QScreen* screen = ScreenAt(Index);
  return screen ? screen->geometry() : QRect();
}

QRect TScreenMonitorList::WorkArea(int Index) const {
  const QScreen* screen = ScreenAt(Index);
  return screen ? screen->availableGeometry() : QRect();
}

int NearestMonitor(const TMonitorList& Monitors, const QRect& Rect) {
  int best = Monitors.PrimaryIndex();
  qint64 bestArea = 0;
  qint64 bestGap = std::numeric_limits<qint64>::max();
  for (int i = 0; i < Monitors.Count(); ++i) {
    const QRect bounds = Monitors.Bounds(i);
    const QRect common = bounds.intersected(Rect);
    // Widened before multiplying, so that a large area cannot overflow int.
    const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = i;
      bestArea = area;
    } else if (bestArea == 0 && area == 0) {
      // Gaps count only until some monitor overlaps; on a tie the lower index stays.
      const qint64 gap = GapSquared(bounds, Rect);
      if (gap < bestGap) {
        best = i;
        bestGap = gap;
      }
    }
  }
  return best;
}
