#pragma once

#include <QColor>

// Colours are stored and exchanged as integers of the form 0x00BBGGRR (red in
// the low byte). Every conversion between that form and QColor goes through
// these two functions, so the byte order is decided in one place.
QColor ColorFromBGR(int Value);
int ColorToBGR(const QColor& Color);
