#pragma once

class TImageList;

// Fills Images with the tool bar's eight 64 × 64 icons, indices 0 to 7:
// exit, character, expression, picture, dialogue, Explorer, debug, music.
void LoadToolbarIcons(TImageList& Images);
