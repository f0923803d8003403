#pragma once

#include <QChar>
#include <QList>
#include <Qt>
#include <functional>

class QKeyEvent;

// Which event a shortcut entry answers: a key going down (key code plus
// modifiers) or a typed character.
enum class TShortcutEventKind { sekKeyDown, sekKeyPress };

struct TShortcutActionItem {
  TShortcutEventKind Kind = TShortcutEventKind::sekKeyDown;
  int KeyW = 0;                 // Qt::Key code; 0 in a character entry
  QChar KeyC;                   // typed character; null in a key entry
  Qt::KeyboardModifiers Shift;  // exact modifier set of a key entry
  std::function<void()> Proc;   // may be empty: the key is still consumed
};

// The keyboard shortcut table of one view. The owner registers its entries
// once and hands its key events to the table; the first matching entry runs
// and consumes the key. Entries are matched in the order they were added.
// A procedure that raises is logged to the debug output, never passed on.
class TShortcutAction {
 public:
  TShortcutAction() = default;
  TShortcutAction(const TShortcutAction&) = delete;
  TShortcutAction& operator=(const TShortcutAction&) = delete;

  // A key entry: Key (a Qt::Key code) with exactly the modifiers Shift.
  void Add(int Key, Qt::KeyboardModifiers Shift, std::function<void()> AProc);
  // A character entry.
  void Add(QChar Key, std::function<void()> AProc);

  // Runs the first key entry for Key with exactly Shift (keypad and group
  // switch flags do not count), sets Key to 0 and returns true; false and Key
  // untouched when none matches or the table is disabled.
  bool KeyDown(int& Key, Qt::KeyboardModifiers Shift);
  // The same for a typed character; Key becomes a null character on a match.
  bool ProcessKeyPress(QChar& Key);

  // Offers a key event to the table: first as a key, then, when its text is
  // one character, as a typed character. Accepts the event on a match.
  // Owners call it before their base class's key handling: Qt's lists act on
  // Ctrl+Up or Ctrl+C themselves, which must not happen to a key the table owns.
  bool HandleKeyEvent(QKeyEvent* Event);

  void Clear() { FList.clear(); }
  int Count() const { return int(FList.size()); }
  // A copy of entry Index; an empty key entry outside the table.
  TShortcutActionItem Items(int Index) const;
  bool Enabled() const { return FEnable; }
  void SetEnabled(bool Value) { FEnable = Value; }

 private:
  QList<TShortcutActionItem> FList;
  bool FEnable = true;
};
