#pragma once

#include <QString>

class QImage;

// The clipboard of the running application (user-interface thread only).
// Reading functions wait for the clipboard to answer up to 10 times, 50 ms
// apart, and return false when it never does.

// Tries up to Count times, sleeping IntervalMs after each failure, to reach
// the clipboard's contents; true when they could be read.
bool OpenClipboardRetry(int Count, int IntervalMs);
// A copy of the clipboard's picture, as 32-bit BGRA; false (Bitmap
// unchanged) when it holds none.
bool GetClipboardBitmap(QImage& Bitmap);
// The clipboard's PNG data ("image/png") decoded; false (Png unchanged) when
// there is none, it is empty or it does not decode, so that a caller can try
// the plain picture next.
bool GetClipboardPng(QImage& Png);
// The clipboard's text up to its first zero character; false and an empty
// Text when it holds no text.
bool GetClipboardText(QString& Text);
// Replaces the clipboard's contents by Text.
void SetClipboardText(const QString& Text);
