/*
 * Tells the events of an in-place edit box apart: Enter, Esc, or the user leaving it; it keeps no
 * state.
 */
#include "controls/editboxkeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

TEditBoxKey EditBoxKey(QEvent* Event, bool* Pressed) {
  if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride)
    return TEditBoxKey::None;
  auto* key = static_cast<QKeyEvent*>(Event);
  TEditBoxKey result = TEditBoxKey::None;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
    result = TEditBoxKey::Enter;
  else if (key->key() == Qt::Key_Escape)
    result = TEditBoxKey::Escape;
  if (result != TEditBoxKey::None) key->accept();
  // Written only for the two key event types: after any other event the caller's variable keeps
  // its old value.
  if (Pressed) *Pressed = Event->type() == QEvent::KeyPress;
  return result;
}

bool LeavesEditBox(const QEvent* Event) {
  return Event->type() == QEvent::FocusOut &&
         static_cast<const QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason;
}
