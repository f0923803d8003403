/*
 * Reaches the six eye fields by number through a table of their addresses, built anew on each
 * call.
 */
#include "chara/psdeyesyncblinkitem.h"

int TPSDEyeSyncBlinkItem::Eyes(int Index) const {
  const int* eyes[] = {&FEye0, &FEye1, &FEye2, &FEye3, &FEye4, &FEye5};
  return Index >= 0 && Index < 6 ? *eyes[Index] : 0;
}

void TPSDEyeSyncBlinkItem::SetEyes(int Index, int Value) {
  int* eyes[] = {&FEye0, &FEye1, &FEye2, &FEye3, &FEye4, &FEye5};
  if (Index >= 0 && Index < 6) *eyes[Index] = Value;
}
