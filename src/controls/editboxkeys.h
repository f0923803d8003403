#pragma once

class QEvent;

// The keys that end an in-place edit.
enum class TEditBoxKey { None, Enter, Escape };

// Enter (either one) or Esc reaching an edit box: the key press itself, or
// the shortcut check before it, which is accepted so that no shortcut or
// default button of the window takes the key away. None for anything else.
// Pressed (when given) tells the key press from the check.
TEditBoxKey EditBoxKey(QEvent* Event, bool* Pressed = nullptr);

// A focus loss of an edit box that means the user left it (a menu popping up
// over it does not).
bool LeavesEditBox(const QEvent* Event);
