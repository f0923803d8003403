#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWindow>

#include "realdisplay/toolwindow.h"
#include "serif/frameserifwatcher.h"
#include "serif/frameserifwatcherlist.h"
#include "serif/serifproject.h"
#include "serif/ui/formserif.h"

namespace {

class RealSerifWindow : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    Serif.Create = [] { return new TFormSerif; };
  }
  TToolFormClass Serif;
};

TEST_F(RealSerifWindow, FirstStartCentredOnTopWithOnlyTheCloseBox) {
  QWidget* window = Open(Serif);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(XClientTopLeft(window), CentredClientCorner(window));
  EXPECT_EQ(window->width(), 292);
  EXPECT_EQ(XVisibleName(window), QStringLiteral("セリフ管理"));
  EXPECT_TRUE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  EXPECT_TRUE(StaysAboveWhenOtherIsActivated(window, &Other));
  const int decorations = XMotifDecorations(window);
  EXPECT_TRUE(decorations >= 0 && !(decorations & 0x60)) << "decorations " << decorations;
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// Closing the window while its watchers run must not end them; with no
// notification area to hide in, the window is minimised, and the launcher
// brings it back where it was.
TEST_F(RealSerifWindow, ClosedWhileWatchingWithoutATrayItMinimisesAndTheLauncherBringsItBack) {
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this X session has a notification area";
  QTemporaryDir voices;
  QPointer<TFormSerif> window = static_cast<TFormSerif*>(Open(Serif));
  ASSERT_FALSE(window.isNull());
  window->OpenProject(0);
  ASSERT_NE(window->Project(), nullptr);
  TSerifWatcherList& watchers = window->Project()->Watchers();
  watchers.GetWatchers(0)->SetFolder(voices.path());
  window->WatcherPage()->ShowList(&watchers);
  window->StatusBar()->ShowStatus(&watchers);
  window->StatusBar()->btnStartStop()->click();
  ASSERT_TRUE(window->IsWatching());
  const QPoint corner = XClientTopLeft(window);

  Activate(window);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
  // Minimised once the window manager has taken it off the screen and the
  // program has seen it go, as when the user turns to the launcher later.
  EXPECT_TRUE(WaitUntil([&] {
    return window.isNull() ||
           (XWmState(window) == QStringLiteral("Iconic") && !window->windowHandle()->isExposed());
  })) << "the window manager did not minimise the window";
  ASSERT_FALSE(window.isNull()) << "the window closed for good while watching";
  EXPECT_TRUE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
  EXPECT_TRUE(window->IsWatching());
  EXPECT_TRUE(Serif.Shown);

  ShowToolForm(Serif, QStringLiteral("Ovelund セリフ編集"));
  EXPECT_EQ(Serif.Form, window.data()) << "a second window was made";
  EXPECT_TRUE(WaitUntil([&] { return XWmState(window) == QStringLiteral("Normal"); }))
      << "the launcher left the window minimised";
  EXPECT_TRUE(WaitMapped(window));
  EXPECT_FALSE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
  // The window manager may animate the way back.
  EXPECT_TRUE(WaitUntil([&] { return XClientTopLeft(window) == corner; }))
      << "the window came back at " << testing::PrintToString(XClientTopLeft(window)) << ", not at "
      << testing::PrintToString(corner);
  EXPECT_TRUE(window->IsWatching());

  // Stopped, a close ends the window.
  window->StatusBar()->btnStartStop()->click();
  ASSERT_FALSE(window->IsWatching());
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

TEST_F(RealSerifWindow, ReopensWhereItWasClosed) {
  ExpectReopensWhereClosed(Serif, QPoint(-161, 97), QSize(340, 500));
}

}  // namespace
