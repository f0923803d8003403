#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a helper window opens for the first time: beside the window it
// serves, so that it covers none of it. Anchor is that window's frame, Client
// the helper's client size and Frame the decorations around it, WorkArea the
// screen part windows may use. The helper goes right of the anchor, else left
// of it, else below, else above, the first side whose strip holds the whole
// frame; its top (or left) edge follows the anchor's, moved only as far as the
// work area requires. Where no side has room, it goes to the side with the
// most and is kept on the work area. Returns the client rectangle.
QRect PlaceBeside(const QRect& Anchor, const QSize& Client, const QMargins& Frame, const QRect& WorkArea);
