#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>

#include "realdisplay/toolwindow.h"
#include "serif/serifproject.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/frameserifwatcherlist.h"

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

// Closing the window while its watchers run must not end them. With no
// notification area to hide in (and no task bar to bring back a minimised
// window) the window stays where it is, and its title says it is watching.
TEST_F(RealSerifWindow, ClosedWhileWatchingWithoutATrayItStaysOpenAndSaysSo) {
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
  EXPECT_TRUE(WaitUntil([&] { return XVisibleName(window) == QStringLiteral("セリフ管理 - 監視中"); }))
      << XVisibleName(window).toStdString();
  const QPoint corner = XClientTopLeft(window);

  Activate(window);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
  // Long enough for the window manager and the program to have acted.
  QTest::qWait(500);
  ASSERT_FALSE(window.isNull()) << "the window closed for good while watching";
  EXPECT_EQ(XWmState(window), QStringLiteral("Normal"));
  EXPECT_FALSE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
  EXPECT_TRUE(window->windowHandle()->isExposed());
  EXPECT_EQ(XClientTopLeft(window), corner);
  EXPECT_EQ(XVisibleName(window), QStringLiteral("セリフ管理 - 監視中"));
  EXPECT_TRUE(window->IsWatching());

  // Stopped, the title is the plain one again and a close ends the window.
  window->StatusBar()->btnStartStop()->click();
  ASSERT_FALSE(window->IsWatching());
  EXPECT_TRUE(WaitUntil([&] { return XVisibleName(window) == QStringLiteral("セリフ管理"); }));
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

TEST_F(RealSerifWindow, ReopensWhereItWasClosed) {
  ExpectReopensWhereClosed(Serif, QPoint(-161, 97), QSize(340, 500));
}

}  // namespace
