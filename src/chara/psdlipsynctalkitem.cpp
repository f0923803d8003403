/*
 * Gives numbered access to the six mouth fields through address tables, with the index checked
 * before a table is read.
 */
#include "chara/psdlipsynctalkitem.h"

int TPSDLipSyncTalkItem::Mouths(int Index) const {
  const int* mouths[] = {&FMouth0, &FMouth1, &FMouth2, &FMouth3, &FMouth4, &FMouth5};
  return Index >= 0 && Index < 6 ? *mouths[Index] : 0;
}

void TPSDLipSyncTalkItem::SetMouths(int Index, int Value) {
  int* mouths[] = {&FMouth0, &FMouth1, &FMouth2, &FMouth3, &FMouth4, &FMouth5};
  if (Index >= 0 && Index < 6) *mouths[Index] = Value;
}
