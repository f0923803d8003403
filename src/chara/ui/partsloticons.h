#pragma once

#include <QImage>

class TImageList;

// The 24 x 24 pictures that mark a part's eye, talk and song state in the
// part list, one per slot: eye and talk slots 0..5 (an eye or a mouth open
// by the slot's fifth), song slots 0..6 (rest, あ, い, う, え, お, ん).
inline constexpr int kPartSlotIconSize = 24;

QImage DrawEyeSlotIcon(int Slot);
QImage DrawTalkSlotIcon(int Slot);
QImage DrawSongSlotIcon(int Slot);

// Sizes the three lists to the icon size and fills them with every slot's picture.
void FillPartSlotImages(TImageList& Eye, TImageList& Talk, TImageList& Song);
