#pragma once

#include <QColor>

// Text on a coloured background in the dialogue tool is white or black by
// the background's luminance 0.299 R + 0.587 G + 0.114 B: white below the
// limit. The line and cast lists use 186, the scenario lists 128, so a
// mid-tone speaker colour reads differently on the two.
inline constexpr double kSerifListContrastLimit = 186.0;
inline constexpr double kSerifScenarioContrastLimit = 128.0;

double SerifLuminance(const QColor& Color);
QColor SerifContrastColor(const QColor& Back, double Limit);
