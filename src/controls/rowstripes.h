#pragma once

#include <QColor>

// The striped look of the system's list boxes, tab control and thumbnail list:
// an active row (selected, or holding the focus) is navy with white text,
// other rows alternate by index, even rows (row 0 included) the lighter one.
struct TStripeColors {
  QColor Back;
  QColor Text;
};

TStripeColors StripeColors(int Index, bool Active);

// The same colours as 0x00BBGGRR integers.
inline constexpr int kStripeActiveBGR = 0x800000;
inline constexpr int kStripeOddBGR = 0xFFC0C0;
inline constexpr int kStripeEvenBGR = 0xFFF0F0;

// Where the row's text starts, relative to the row's top-left corner.
inline constexpr int kStripeTextDX = 5;
inline constexpr int kStripeTextDY = 3;
