/*
 * Tries four places around the anchor in order of preference and takes the first with room. All
 * steps work on the outer frame; only the last one converts to the client rectangle.
 */
#include "controls/placebeside.h"

#include <algorithm>
#include <array>

namespace {

// Start moved so that Length fits between Low and High where it can; a span
// longer than the range keeps its start at Low.
int Clamp(int Start, int Length, int Low, int High) {
  // For Start 1700, Length 400 and a range of 0 to 1919 the result is 1520. The outer max makes
  // Low win when Length exceeds the range.
  return std::max(Low, std::min(Start, High - Length + 1));
}

}  // namespace

QRect PlaceBeside(const QRect& Anchor, const QSize& Client, const QMargins& Frame, const QRect& WorkArea) {
  const QSize frame = Client.grownBy(Frame);
  const int top = Clamp(Anchor.top(), frame.height(), WorkArea.top(), WorkArea.bottom());
  const int left = Clamp(Anchor.left(), frame.width(), WorkArea.left(), WorkArea.right());
  struct TSide {
    int Room;
    int Need;
    QPoint Corner;
  };
  // Room counts the pixels strictly beyond the anchor: an anchor ending at 1499 in an area ending
  // at 1919 leaves 420.
  const std::array<TSide, 4> sides = {{
      {WorkArea.right() - Anchor.right(), frame.width(), QPoint(Anchor.right() + 1, top)},
      {Anchor.left() - WorkArea.left(), frame.width(), QPoint(Anchor.left() - frame.width(), top)},
      {WorkArea.bottom() - Anchor.bottom(), frame.height(), QPoint(left, Anchor.bottom() + 1)},
      {Anchor.top() - WorkArea.top(), frame.height(), QPoint(left, Anchor.top() - frame.height())},
  }};
  QPoint corner;
  const auto fits = std::find_if(sides.begin(), sides.end(), [](const TSide& s) { return s.Room >= s.Need; });
  if (fits != sides.end()) {
    corner = fits->Corner;
  } else {
    // On equal room the earlier side wins. Clamping may then cover part of the anchor.
    const auto widest = std::max_element(sides.begin(), sides.end(),
                                         [](const TSide& a, const TSide& b) { return a.Room < b.Room; });
    corner = QPoint(Clamp(widest->Corner.x(), frame.width(), WorkArea.left(), WorkArea.right()),
                    Clamp(widest->Corner.y(), frame.height(), WorkArea.top(), WorkArea.bottom()));
  }
  return QRect(corner + QPoint(Frame.left(), Frame.top()), Client);
}
