#pragma once

#include "controls/listboxedit.h"

class TShortcutAction;
class TSerifCharaItem;

// The cast list of the cast page: each row is an entry's Name on its own
// background colour, the selected row dark and marked. Rows carry their
// entries (not owned). User-interface thread only.
class TListBoxCharaColor : public TListBoxEdit {
  Q_OBJECT
 public:
  explicit TListBoxCharaColor(QWidget* AOwner = nullptr);

  // The entry row Index carries; null outside the rows.
  TSerifCharaItem* RowChara(int Index) const;
  // The row under the pointer, -1 when none.
  int HotIndex() const { return FHotIndex; }
  // Offered every key before the list's own handling (not owned; may be null).
  void SetShortcuts(TShortcutAction* Shortcuts) { FShortcuts = Shortcuts; }

  static constexpr int kRowHeight = 24;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void SetHotIndex(int Index);

  TShortcutAction* FShortcuts = nullptr;
  int FHotIndex = -1;
};
