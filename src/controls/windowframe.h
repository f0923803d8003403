#pragma once

#include <QMargins>

class QWidget;

// The decorations around top-level Window as the windowing system has them
// now. QWidget::frameGeometry is no such answer: it keeps the margins taken
// at the window's last move or resize, and when those were taken while the
// window manager was still building the frame (an X frame starts at 1 x 1
// and grows afterwards) they stay wrong, narrower than the client area
// itself, until the window moves again. None of the margins is negative.
// User-interface thread only.
QMargins CurrentFrameMargins(const QWidget& Window);
