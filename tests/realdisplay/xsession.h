#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class QWidget;

// Readable places and sizes in the failure messages.
inline void PrintTo(const QPoint& Value, std::ostream* Out) {
  *Out << "(" << Value.x() << ", " << Value.y() << ")";
}
inline void PrintTo(const QSize& Value, std::ostream* Out) {
  *Out << Value.width() << " x " << Value.height();
}
inline void PrintTo(const QRect& Value, std::ostream* Out) {
  *Out << Value.width() << " x " << Value.height() << " at (" << Value.x() << ", " << Value.y() << ")";
}

// Helpers for tests on a real X server: waiting for the window manager, asking
// it what it shows, and moving the real pointer. User-interface thread only.

// True when the program runs on an X server (set up by the test main).
bool OnRealDisplay();

// Base of every test here: skips with a message where no X server runs.
class RealDisplay : public ::testing::Test {
 protected:
  void SetUp() override;
};

// Processes events until Condition holds or TimeoutMs pass; the last answer.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = 5000);

// Runs Program with Arguments to its end and gives its standard output; a
// failure to start or a non-zero exit fails the current test.
QString RunTool(const QString& Program, const QStringList& Arguments);

// Shows Window and waits until the window manager has framed it, mapped it
// and stopped moving it, and Qt knows where it is. False when that does not
// happen in time.
bool ShowFramed(QWidget* Window);
// Moves Window by Offset as a user does: the real pointer drags its title
// bar, and the window manager moves the frame. False when it did not move.
bool DragTitleBar(QWidget* Window, const QPoint& Offset);
// Waits until Window is visible on the screen (mapped and framed) or, with
// Visible false, withdrawn by the window manager.
bool WaitMapped(QWidget* Window, bool Visible = true);

// The frame's and the client area's corners as the X server has them now.
QPoint XFrameTopLeft(QWidget* Window);
QPoint XClientTopLeft(QWidget* Window);
// The frame with its decorations, on the screen.
QRect XFrameRect(QWidget* Window);
// The names in Window's _NET_WM_STATE as the window manager set it.
QStringList XNetWmState(QWidget* Window);
// The title the window manager shows on Window's frame.
QString XVisibleName(QWidget* Window);
// Window's ICCCM state as the window manager set it: "Normal", "Iconic" or
// "Withdrawn" (also when it has none).
QString XWmState(QWidget* Window);
// The decorations Window asks the window manager for (the Motif hints'
// decoration bits: 0x20 minimise button, 0x40 maximise button), or -1 when it
// leaves them to the window manager.
int XMotifDecorations(QWidget* Window);
// The functions Window allows the window manager to offer (the Motif hints'
// function bits), or -1 when it leaves them to the window manager.
int XMotifFunctions(QWidget* Window);
constexpr int kMotifResize = 0x2;
constexpr int kMotifMove = 0x4;
// What the window manager lets the user do with Window (the names in its
// _NET_WM_ALLOWED_ACTIONS without the prefix "_NET_WM_ACTION_": "MINIMIZE",
// "CLOSE", ...); openbox shows a box only for an action it allows.
QStringList XAllowedActions(QWidget* Window);
// The managed windows in the window manager's stacking order, bottom first.
QStringList XStackingOrder();
// True when the window manager stacks Upper above Lower.
bool XAbove(QWidget* Upper, QWidget* Lower);

// Puts the real pointer on the screen point Global and waits until it is there.
void MovePointer(const QPoint& Global);
// Gives Window the input focus through the window manager.
void Activate(QWidget* Window);
// Presses the real pointer at From, drags it to To and lets go once the
// target takes the files; false when it never did. The drag's source must
// live in this program. A Target in this program is asked itself; otherwise
// the source's copy cursor tells.
bool DragWithPointer(const QPoint& From, const QPoint& To, QWidget* Target = nullptr);
