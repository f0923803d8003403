#pragma once

class TListViewRTTI;

// Declares on Grid the settings rows of an entry of Style, in their order:
// the picture entry's position, centre, rotation, zoom, aspect, transparency
// and blend mode; the sound entry's volume, balance, speed, loop, track and
// fades; the alias entry's text row. Paths, names and the picture's group
// are declared hidden. The plain style (and any other value) declares none.
// The caption column is 100 pixels, or as wide as the widest shown caption.
void DeclareExplorerConfigRows(TListViewRTTI& Grid, int Style);
