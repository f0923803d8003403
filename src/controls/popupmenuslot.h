#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>

// The popup menu a control shows on a right click. While an in-place editor
// is open the menu is parked, so a right click in the editor cannot act on
// the list underneath; it comes back when the edit ends. The menu belongs to
// whoever made it; the slot only points at it.
class TPopupMenuSlot {
 public:
  QMenu* Menu() const { return FMenu; }
  void SetMenu(QMenu* Menu) { FMenu = Menu; }
  // Takes the menu away until Restore; a second Park keeps the first parked one.
  void Park();
  // Puts a parked menu back (nothing when none is parked).
  void Restore();
  bool IsParked() const { return FParked; }
  // Shows the current menu at a global position; false when there is none.
  bool Popup(const QPoint& GlobalPos) const;

 private:
  QPointer<QMenu> FMenu;
  QPointer<QMenu> FParkedMenu;
  bool FParked = false;
};
