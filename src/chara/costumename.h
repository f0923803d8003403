#pragma once

#include <QString>

class TPSDImage;

// A layer's name as a word of a costume name: every leading "*", "!", "#",
// "@", "+", "-" and blank dropped, then the characters up to U+0020 cut from
// both ends (a full-width space stays).
QString CostumeNameWord(const QString& LayerName);

// The name a costume gets from Image's current visibility: the words of the
// layers that the PSD file hides but that are shown now, in pre-order of
// the layer tree (each node, then its children), joined by one blank;
// layers whose word is empty add nothing. Empty when there is none.
QString CostumeAutoName(const TPSDImage& Image);
