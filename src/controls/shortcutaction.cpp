/*
 * Matches key events against a table of shortcuts and runs the procedure of the first entry that
 * fits. HandleKeyEvent tries KeyDown with the key code first and ProcessKeyPress with the typed
 * text second, so one event runs at most one entry. Both scan FList in order, run the procedure
 * through RunGuarded and clear the caller's key to mark it as used.
 */
#include "controls/shortcutaction.h"

#include <QKeyEvent>

#include "controls/guardedcall.h"

namespace {

// Keypad arrows and Home/End carry the keypad flag on some keyboards; a user
// pressing Ctrl+Up there means the same shortcut.
Qt::KeyboardModifiers Significant(Qt::KeyboardModifiers Shift) {
  return Shift & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

}  // namespace

void TShortcutAction::Add(int Key, Qt::KeyboardModifiers Shift, std::function<void()> AProc) {
  TShortcutActionItem item;
  item.Kind = TShortcutEventKind::sekKeyDown;
  item.KeyW = Key;
  // KeyDown strips the same flags from the event, so both sides of its exact comparison have one
  // form: Ctrl with keypad Up equals plain Ctrl+Up.
  item.Shift = Significant(Shift);
  item.Proc = std::move(AProc);
  FList.append(std::move(item));
}

void TShortcutAction::Add(QChar Key, std::function<void()> AProc) {
  TShortcutActionItem item;
  item.Kind = TShortcutEventKind::sekKeyPress;
  item.KeyC = Key;
  item.Proc = std::move(AProc);
  FList.append(std::move(item));
}

bool TShortcutAction::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (!FEnable) return false;
  const Qt::KeyboardModifiers wanted = Significant(Shift);
  for (const TShortcutActionItem& item : FList) {
    if (item.Kind != TShortcutEventKind::sekKeyDown || item.KeyW != Key || item.Shift != wanted) continue;
    // Copied: the procedure may clear or refill the table.
    const std::function<void()> proc = item.Proc;
    RunGuarded(QStringLiteral("Shortcut"), proc);
    Key = 0;
    return true;
  }
  return false;
}

bool TShortcutAction::ProcessKeyPress(QChar& Key) {
  if (!FEnable) return false;
  for (const TShortcutActionItem& item : FList) {
    if (item.Kind != TShortcutEventKind::sekKeyPress || item.KeyC != Key) continue;
    const std::function<void()> proc = item.Proc;
    RunGuarded(QStringLiteral("Shortcut"), proc);
    Key = QChar();
    return true;
  }
  return false;
}

bool TShortcutAction::HandleKeyEvent(QKeyEvent* Event) {
  // A local copy, because KeyDown writes 0 into it on a match; the event keeps its own key code.
  int key = Event->key();
  bool handled = KeyDown(key, Event->modifiers());
  if (!handled && Event->text().size() == 1) {
    QChar c = Event->text().front();
    handled = ProcessKeyPress(c);
  }
  if (handled) Event->accept();
  return handled;
}

TShortcutActionItem TShortcutAction::Items(int Index) const {
  if (Index < 0 || Index >= FList.size()) return {};
  return FList[Index];
}
