#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include "host/ui/toolformclass.h"
#include "realdisplay/xsession.h"

// What every tool window must show on a real X server: where it first
// opens, how it stays above the user's other work, and that it reopens
// where the user left it. The windows are made as the tool registry makes
// them (CreateToolForm), so they free themselves when closed.

// A test with a data folder of its own, so every window starts without its
// bounds file, and an ordinary window of the user's other work over the
// middle of the screen, where the window manager would not place a new
// window by itself.
class RealToolWindow : public RealDisplay {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes and shows FormClass's window and waits until it is framed; null
  // (after a failure) when that does not happen.
  QWidget* Open(TToolFormClass& FormClass);
  // Moves the window by its title bar and resizes it through the window
  // manager, closes it as a user does (Alt+F4) and opens a new one: its
  // client area must come back at the same corner with the same size.
  void ExpectReopensWhereClosed(TToolFormClass& FormClass, const QPoint& Offset, const QSize& Size);

  QWidget Other;

 private:
  struct TData;
  TData* FData = nullptr;
};

// Where a first start puts the client area: centred on the primary screen
// by the window's own size.
QPoint CentredClientCorner(QWidget* Window);
// Activates Other, which lies over Window, as a user's click would: true
// when the window manager keeps Window above it all the same.
bool StaysAboveWhenOtherIsActivated(QWidget* Window, QWidget* Other);
// Closes Window through the window manager (Alt+F4); true once it has freed
// itself.
bool CloseAsAUserDoes(QWidget* Window);
