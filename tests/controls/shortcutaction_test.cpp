/*
 * Checks a shortcut table that maps key-down and character events to procedures. Entries go in
 * through Add. KeyDown and ProcessKeyPress take the key by reference, and HandleKeyEvent takes a
 * whole Qt event. A hit runs the first matching procedure and is signalled twice: by the result,
 * and by the zeroed key or accepted event. A miss leaves the key or event as it was, so callers
 * can pass it on.
 */
#include "controls/shortcutaction.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <stdexcept>

TEST(ShortcutAction, FirstEntryWithExactModifiersWins) {
  TShortcutAction table;
  QStringList ran;
  table.Add(Qt::Key_Up, Qt::ControlModifier, [&] { ran << "first"; });
  table.Add(Qt::Key_Up, Qt::ControlModifier, [&] { ran << "second"; });

  struct TCase {
    const char* Name;
    Qt::KeyboardModifiers Shift;
    bool Matches;
  };
  // The keypad flag is left out of the comparison, so Ctrl+Keypad still equals Ctrl. An additional
  // Shift or Alt is a mismatch, as is a missing Ctrl.
  const TCase cases[] = {
      {"Ctrl", Qt::ControlModifier, true},
      {"Ctrl on the keypad", Qt::ControlModifier | Qt::KeypadModifier, true},
      {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false},
      {"none", Qt::NoModifier, false},
  };
  for (const TCase& c : cases) {
    ran.clear();
    // A fresh copy for each case, because a match overwrites it with 0.
    int key = Qt::Key_Up;
    EXPECT_EQ(table.KeyDown(key, c.Shift), c.Matches) << c.Name;
    EXPECT_EQ(key, c.Matches ? 0 : int(Qt::Key_Up)) << c.Name;
    EXPECT_EQ(ran, c.Matches ? QStringList{"first"} : QStringList{}) << c.Name;
  }
}

TEST(ShortcutAction, EmptyOrDisabledTableLeavesTheKey) {
  TShortcutAction table;
  int key = Qt::Key_Delete;
  EXPECT_FALSE(table.KeyDown(key, Qt::NoModifier));
  EXPECT_EQ(key, int(Qt::Key_Delete));

  int runs = 0;
  table.Add(Qt::Key_Delete, Qt::NoModifier, [&] { ++runs; });
  table.SetEnabled(false);
  EXPECT_FALSE(table.KeyDown(key, Qt::NoModifier));
  EXPECT_EQ(key, int(Qt::Key_Delete));
  EXPECT_EQ(runs, 0);
  // The key still holds Key_Delete after the two misses, so the same variable can be matched now.
  table.SetEnabled(true);
  EXPECT_TRUE(table.KeyDown(key, Qt::NoModifier));
  EXPECT_EQ(runs, 1);
}

TEST(ShortcutAction, EntryWithoutProcedureStillConsumesTheKey) {
  TShortcutAction table;
  table.Add(Qt::Key_F2, Qt::NoModifier, nullptr);
  int key = Qt::Key_F2;
  EXPECT_TRUE(table.KeyDown(key, Qt::NoModifier));
  EXPECT_EQ(key, 0);
}

TEST(ShortcutAction, KeyAndCharacterEntriesAnswerOnlyTheirOwnEvent) {
  TShortcutAction table;
  QStringList ran;
  table.Add(QChar(u'a'), [&] { ran << "char a"; });
  table.Add(Qt::Key_B, Qt::NoModifier, [&] { ran << "key B"; });

  int key = Qt::Key_A;  // the key code of 'a' as a key-down entry would see it
  EXPECT_FALSE(table.KeyDown(key, Qt::NoModifier));
  // Matching is by exact character: the Key_B entry answers neither 'B' nor 'b' here, since it
  // listens for key-down only.
  QChar typed(u'B');
  EXPECT_FALSE(table.ProcessKeyPress(typed));
  typed = QChar(u'b');
  EXPECT_FALSE(table.ProcessKeyPress(typed));
  EXPECT_TRUE(ran.isEmpty());

  typed = QChar(u'a');
  EXPECT_TRUE(table.ProcessKeyPress(typed));
  EXPECT_TRUE(typed.isNull());
  EXPECT_EQ(ran, QStringList{"char a"});
}

TEST(ShortcutAction, ItemsAreCopiesInInsertionOrder) {
  TShortcutAction table;
  table.Add(Qt::Key_D, Qt::ControlModifier, [] {});
  table.Add(QChar(u'x'), nullptr);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Items(0).Kind, TShortcutEventKind::sekKeyDown);
  EXPECT_EQ(table.Items(0).KeyW, int(Qt::Key_D));
  EXPECT_EQ(table.Items(0).Shift, Qt::KeyboardModifiers(Qt::ControlModifier));
  EXPECT_EQ(table.Items(1).Kind, TShortcutEventKind::sekKeyPress);
  EXPECT_EQ(table.Items(1).KeyC, QChar(u'x'));
  // A character entry leaves its key code at 0.
  EXPECT_EQ(table.Items(1).KeyW, 0);
  EXPECT_EQ(table.Items(5).KeyW, 0);  // outside: an empty entry, no crash
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
}

TEST(ShortcutAction, KeyEventIsAcceptedAndAFailingProcedureStaysInside) {
  TShortcutAction table;
  table.Add(Qt::Key_C, Qt::ControlModifier, [] { throw std::runtime_error("disk full"); });
  QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  // Qt constructs key events as accepted. Without this call the isAccepted check would pass even
  // if the table never touched the event.
  event.ignore();
  EXPECT_TRUE(table.HandleKeyEvent(&event));
  EXPECT_TRUE(event.isAccepted());

  QKeyEvent other(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  other.ignore();
  EXPECT_FALSE(table.HandleKeyEvent(&other));
  EXPECT_FALSE(other.isAccepted());
}
