#pragma once

#include <QString>

// Colours and names of the timing preview's notes. Colours are 0x00BBGGRR.

// The colour of a track: red, aqua, green, fuchsia, blue, yellow, navy,
// lime, maroon, silver, teal, purple, olive, grey, by max(Track, 0) mod 14.
int LyricTelopTrackColor(int Track);
// Black on a colour whose red, green and blue average 128 or more, else white.
int LyricTelopTextColor(int Color);
// "4 C" for a C (octave Key div 12 - 1), else two blanks and the note's
// letter ("  D", "  C#"); empty outside 0..127.
QString LyricTelopNoteName(int Key);
