#pragma once

#include <QImage>

// The twelve pictures of the standard action bar, 32 by 32 pixels with
// transparency, in the order of the action table (0 up, 1 down, 2 reverse,
// 3 add, 4 copy, 5 delete, 6 open, 7 music, 8 refresh, 9 face, 10 read,
// 11 write). Drawn in code so they scale with nothing but this file.
QImage DrawActionIcon(int ImageIndex);

inline constexpr int kActionIconCount = 12;
inline constexpr int kActionIconSize = 32;
