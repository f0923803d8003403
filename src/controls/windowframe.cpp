#include "controls/windowframe.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "controls/guardedcall.h"

QMargins CurrentFrameMargins(const QWidget& Window) {
  const QWindow* handle = Window.windowHandle();
  if (!handle) return {};
  // The platform window asks again whenever the window manager has changed
  // the frame since; a frame smaller than the client area is one the window
  // manager has not finished, and counts as none.
  const QMargins margins = handle->frameMargins();
  return QMargins(std::max(0, margins.left()), std::max(0, margins.top()), std::max(0, margins.right()),
                  std::max(0, margins.bottom()));
}

void PlaceNowAndOnceFramed(QWidget& Window, const QWidget& Owner, const std::function<void()>& Place) {
  Place();
  if (!CurrentFrameMargins(Owner).isNull() || Owner.windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  constexpr int kIntervalMs = 20;
  constexpr int kTries = 100;
  auto* poll = new QTimer(&Window);
  poll->setInterval(kIntervalMs);
  QPointer<const QWidget> owner(&Owner);
  const QRect placed = Window.geometry();
  QObject::connect(
      poll, &QTimer::timeout, &Window, [&Window, owner, placed, Place, poll, tries = 0]() mutable {
        RunGuarded(QStringLiteral("PlaceNowAndOnceFramed"), [&] {
          // Moved, sized, minimised or hidden meanwhile: the user has taken it.
          const bool give = ++tries >= kTries || !owner || !owner->isVisible() || !Window.isVisible() ||
                            Window.windowState() != Qt::WindowNoState || Window.geometry() != placed;
          if (!give && CurrentFrameMargins(*owner).isNull()) return;
          poll->stop();
          poll->deleteLater();
          if (!give) Place();
        });
      });
  poll->start();
}
