/*
 * Moves the menu between two pointers; the separate flag lets an empty slot count as parked too.
 */
#include "controls/popupmenuslot.h"

void TPopupMenuSlot::Park() {
  if (FParked) return;
  FParkedMenu = FMenu;
  FMenu = nullptr;
  FParked = true;
}

void TPopupMenuSlot::Restore() {
  if (!FParked) return;
  // Replaces any menu set while parked.
  FMenu = FParkedMenu;
  FParkedMenu = nullptr;
  FParked = false;
}

bool TPopupMenuSlot::Popup(const QPoint& GlobalPos) const {
  if (!FMenu) return false;
  FMenu->popup(GlobalPos);
  return true;
}
