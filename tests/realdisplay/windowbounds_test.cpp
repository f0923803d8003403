#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QWidget>

#include "controls/rttiformbounds.h"
#include "controls/windowframe.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formtoolbar.h"
#include "host/ui/hostmodule.h"
#include "realdisplay/xsession.h"
#include "support/testdatafolder.h"

namespace {

// A tool window as the tools keep their bounds: loaded and placed when shown,
// recorded and saved when closed.
class TBoundsWindow : public QWidget {
 public:
  explicit TBoundsWindow(const QString& File) {
    setWindowTitle(QStringLiteral("Bounds"));
    resize(300, 200);
    FBound.SetFilename(File);
  }

 protected:
  void showEvent(QShowEvent* Event) override {
    QWidget::showEvent(Event);
    if (!FBound.LoadFromFile()) FBound.InitializeFromForm(this);
    FBound.SelfToForm(this);
  }
  void closeEvent(QCloseEvent* Event) override {
    FBound.FormToSelf(this);
    FBound.SaveToFile();
    Event->accept();
  }

 private:
  TRTTIFormBounds FBound;
};

// Where the user sees the window: its frame, as the server shows it.
void ExpectFrameAt(QWidget* Window, const QPoint& Expected) {
  EXPECT_TRUE(WaitUntil([&] { return XFrameTopLeft(Window) == Expected; }))
      << "the frame is at " << testing::PrintToString(XFrameTopLeft(Window));
}

class WindowBounds : public RealDisplay {};

TEST_F(WindowBounds, ABoundsWindowReopensWithItsFrameWhereItWasClosed) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("SampleWindow.ini"));
  QPoint placed;
  {
    TBoundsWindow first(file);
    ASSERT_TRUE(ShowFramed(&first));
    ASSERT_TRUE(DragTitleBar(&first, QPoint(-137, -93)));
    placed = XFrameTopLeft(&first);
    first.close();
  }
  // Every start must find it where the previous one left it, not creeping.
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    TBoundsWindow again(file);
    ASSERT_TRUE(ShowFramed(&again));
    ExpectFrameAt(&again, placed);
    EXPECT_EQ(again.size(), QSize(300, 200));
    again.close();
  }
}

// A helper window opens beside its owner's frame, so the frame the program
// goes by must be the one the server shows as soon as the owner is framed.
// A window placed from its bounds while it is shown, as every tool window
// is, kept a copy of margins taken while the window manager was still
// building its frame (none, or a 1 x 1 frame) about one time in six on a
// loaded machine.
TEST_F(WindowBounds, AWindowJustFramedHasTheFrameTheServerShows) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "window " << round);
    QTemporaryDir dir;
    TBoundsWindow window(dir.filePath(QStringLiteral("SampleWindow.ini")));
    window.setWindowFlags(Qt::Window | Qt::Tool | Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(ShowFramed(&window));
    const QRect frame = window.geometry().marginsAdded(CurrentFrameMargins(window));
    EXPECT_EQ(frame, XFrameRect(&window))
        << "the client area is " << testing::PrintToString(window.geometry());
  }
}

class ToolBarBounds : public RealDisplay {
 protected:
  TTestDataFolder Folder;
  void SetUp() override {
    RealDisplay::SetUp();
    CreateModuleObjects();
  }
  void TearDown() override { FreeModuleObjects(); }
};

TEST_F(ToolBarBounds, TheToolBarReopensWithItsFrameWhereItWasClosed) {
  QPointer<TFormToolBar> bar = new TFormToolBar;
  ASSERT_TRUE(ShowFramed(bar));
  ASSERT_TRUE(DragTitleBar(bar, QPoint(-211, -157)));
  const QPoint placed = XFrameTopLeft(bar);
  bar->close();
  ASSERT_TRUE(WaitUntil([&] { return bar.isNull(); }));

  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    bar = new TFormToolBar;
    ASSERT_TRUE(ShowFramed(bar));
    ExpectFrameAt(bar, placed);
    bar->close();
    ASSERT_TRUE(WaitUntil([&] { return bar.isNull(); }));
  }
}

}  // namespace
