#pragma once

#include <QMargins>
#include <functional>

class QWidget;

// The decorations around top-level Window as the windowing system has them
// now. QWidget::frameGeometry is no such answer: it keeps the margins taken
// at the window's last move or resize, and when those were taken while the
// window manager was still building the frame (an X frame starts at 1 x 1
// and grows afterwards) they stay wrong, narrower than the client area
// itself, until the window moves again. None of the margins is negative.
// User-interface thread only.
QMargins CurrentFrameMargins(const QWidget& Window);

// Places Window beside Owner now with Place, which goes by Owner's frame.
// Where Owner has no frame yet (none shown by the windowing system) that
// place is a frame's width too close, so Place runs again once Owner is
// framed, unless Window was moved, sized, minimised or hidden in the
// meantime or Owner went. Gives up waiting after two seconds (a display
// without a window manager frames nothing).
void PlaceNowAndOnceFramed(QWidget& Window, const QWidget& Owner, const std::function<void()>& Place);
