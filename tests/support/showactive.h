#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

// Shows a top-level widget and makes it the active window, so that focus
// changes (which only happen in an active window: in-place edits need them)
// reach its children. False when the window never became active.
inline bool ShowActive(QWidget& Window) {
  Window.show();
  QApplication::setActiveWindow(&Window);
  Window.activateWindow();
  return QTest::qWaitForWindowActive(&Window);
}
