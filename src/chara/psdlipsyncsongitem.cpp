/*
 * Maps an index to one of seven mouth fields through an address table, whose order must be the
 * same in both methods.
 */
#include "chara/psdlipsyncsongitem.h"

int TPSDLipSyncSongItem::Mouths(int Index) const {
  const int* mouths[] = {&FMouthNon, &FMouthA, &FMouthI, &FMouthU, &FMouthE, &FMouthO, &FMouthN};
  return Index >= 0 && Index < 7 ? *mouths[Index] : 0;
}

void TPSDLipSyncSongItem::SetMouths(int Index, int Value) {
  int* mouths[] = {&FMouthNon, &FMouthA, &FMouthI, &FMouthU, &FMouthE, &FMouthO, &FMouthN};
  if (Index >= 0 && Index < 7) *mouths[Index] = Value;
}
