#include "music/ui/musicpreviewwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "controls/rttiformbounds.h"
#include "controls/windowframe.h"
#include "persistence/appfolder.h"

void SetUpMusicPreviewWindow(QWidget& Window, TRTTIFormBounds& Bounds, const QString& BoundsFile, int Width,
                             int Height) {
  Window.setWindowTitle(QStringLiteral("プレビュー"));
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  Window.setFont(font);
  Window.resize(Width, Height);
  Bounds.SetFilename(GetAppSubFolder(QStringLiteral("Music")) + BoundsFile);
}

namespace {

enum class TSide { Right, Left, Below, Above };

// The part of Area on Side of Anchor.
QRect SideStrip(const QRect& Anchor, const QRect& Area, TSide Side) {
  switch (Side) {
    case TSide::Right:
      return QRect(QPoint(Anchor.right() + 1, Area.top()), Area.bottomRight());
    case TSide::Left:
      return QRect(Area.topLeft(), QPoint(Anchor.left() - 1, Area.bottom()));
    case TSide::Below:
      return QRect(QPoint(Area.left(), Anchor.bottom() + 1), Area.bottomRight());
    case TSide::Above:
      return QRect(Area.topLeft(), QPoint(Area.right(), Anchor.top() - 1));
  }
  return QRect();
}

bool Vertical(TSide Side) { return Side == TSide::Right || Side == TSide::Left; }

// Size inside Strip starting at the edge next to the anchor, along the
// strip from Start (a y for the side strips, an x for those above and
// below), moved back into the strip where it would run out of it.
QRect InStrip(const QRect& Strip, TSide Side, const QSize& Size, int Start) {
  QRect rect(QPoint(0, 0), Size);
  if (Vertical(Side)) {
    rect.moveLeft(Side == TSide::Right ? Strip.left() : Strip.right() - Size.width() + 1);
    rect.moveTop(std::max(Strip.top(), std::min(Start, Strip.bottom() - Size.height() + 1)));
  } else {
    rect.moveTop(Side == TSide::Below ? Strip.top() : Strip.bottom() - Size.height() + 1);
    rect.moveLeft(std::max(Strip.left(), std::min(Start, Strip.right() - Size.width() + 1)));
  }
  return rect;
}

bool Overlaps(const QRect& Rect, const QList<QRect>& Taken) {
  return std::any_of(Taken.begin(), Taken.end(), [&](const QRect& t) { return t.intersects(Rect); });
}

// The frames of the other windows the owner's window has shown; one shown a
// moment ago may not be framed yet, so each client area is grown by Frame.
QList<QRect> OtherOwnedFrames(const QWidget& Window, const QWidget& Owner, const QMargins& Frame) {
  QList<QRect> frames;
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != &Window && other != &Owner && other->isVisible() && other->parentWidget() &&
        other->parentWidget()->window() == &Owner)
      frames.append(other->geometry().marginsAdded(Frame));
  return frames;
}

}  // namespace

QRect PlaceBesideWindow(const QRect& Anchor, const QSize& Wanted, const QSize& Minimum, const QRect& Area,
                        const QList<QRect>& Taken) {
  const QSize wanted = Wanted.expandedTo(Minimum);
  constexpr TSide kSides[] = {TSide::Right, TSide::Left, TSide::Below, TSide::Above};
  for (const TSide side : kSides) {
    const QRect strip = SideStrip(Anchor, Area, side);
    if (strip.width() < Minimum.width() || strip.height() < Minimum.height()) continue;
    QList<int> starts{Vertical(side) ? Anchor.top() : Anchor.left()};
    for (const QRect& t : Taken) starts.append(Vertical(side) ? t.bottom() + 1 : t.right() + 1);
    for (const int start : starts) {
      // The whole size, moved back into the strip where it runs out; else
      // cut along the strip to the room after Start when that is enough.
      const QSize size = wanted.boundedTo(strip.size());
      QRect rect = InStrip(strip, side, size, start);
      if (!Overlaps(rect, Taken)) return rect;
      const int room = Vertical(side) ? strip.bottom() - start + 1 : strip.right() - start + 1;
      if (room < (Vertical(side) ? Minimum.height() : Minimum.width())) continue;
      QSize cut = size;
      if (Vertical(side))
        cut.setHeight(std::min(cut.height(), room));
      else
        cut.setWidth(std::min(cut.width(), room));
      rect = InStrip(strip, side, cut, start);
      if (!Overlaps(rect, Taken)) return rect;
    }
  }
  // No side holds it clear of the others: the roomiest side, clear of Anchor.
  QRect best;
  TSide bestSide = TSide::Right;
  for (const TSide side : kSides) {
    const QRect strip = SideStrip(Anchor, Area, side);
    if (strip.isValid() && qint64(strip.width()) * strip.height() > qint64(best.width()) * best.height()) {
      best = strip;
      bestSide = side;
    }
  }
  if (best.isValid())
    return InStrip(best, bestSide, wanted.boundedTo(best.size()),
                   Vertical(bestSide) ? Anchor.top() : Anchor.left());
  return QRect(QPoint(Anchor.right() + 1, Anchor.top()), wanted);
}

namespace {

void PlaceBesideOwner(QWidget& Window, const QWidget& Owner, const QSize& Minimum) {
  // The window is not framed yet: its frame is taken to be as wide as the
  // owner's, and the bounds place the client area inside it.
  const QMargins frame = CurrentFrameMargins(Owner);
  const QSize grow(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QRect placed =
      PlaceBesideWindow(Owner.geometry().marginsAdded(frame), Window.size() + grow, Minimum + grow,
                        Owner.screen()->availableGeometry(), OtherOwnedFrames(Window, Owner, frame));
  Window.setWindowState(Qt::WindowNoState);
  Window.setGeometry(placed.marginsRemoved(frame));
}

}  // namespace

void RestoreMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds, const QSize& Minimum) {
  if (Bounds.LoadFromFile()) {
    Bounds.SelfToForm(&Window);
    return;
  }
  const QWidget* owner = Window.parentWidget() ? Window.parentWidget()->window() : nullptr;
  if (!owner || owner == &Window || !owner->isVisible() || !owner->screen()) {
    Bounds.InitializeFromForm(&Window);
    Bounds.SelfToForm(&Window);
    return;
  }
  PlaceNowAndOnceFramed(Window, *owner, [&Window, &Bounds, owner, Minimum] {
    if (!owner->screen()) return;
    PlaceBesideOwner(Window, *owner, Minimum);
    Bounds.FormToSelf(&Window);
  });
}

void SaveMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds) {
  Bounds.FormToSelf(&Window);
  Bounds.SaveToFile();
}

QBoxLayout* MakeMusicPreviewBox(QWidget* Parent, QBoxLayout::Direction Direction, const QMargins& Margins) {
  auto* box = new QBoxLayout(Direction, Parent);
  box->setContentsMargins(Margins);
  box->setSpacing(0);
  return box;
}

QPushButton* MakeMusicPreviewButton(QWidget* Parent, const QString& Caption, int Width, int Height) {
  auto* button = new QPushButton(Caption, Parent);
  button->setFixedSize(Width, Height);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
