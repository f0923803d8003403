#include "controls/windowframe.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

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
