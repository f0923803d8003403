/*
 * Opens tool windows on a real X server, moves and closes them as a user would, and checks where
 * they come back. SetUp builds the module objects and shows a second window in the middle of the
 * screen. Open makes and frames a tool window for the checks, and the free functions test its
 * place, stacking and closing.
 */
#include "realdisplay/toolwindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "host/ui/hostmodule.h"
#include "support/testdatafolder.h"

struct RealToolWindow::TData {
  TTestDataFolder Folder;
};

void RealToolWindow::SetUp() {
  RealDisplay::SetUp();
  if (IsSkipped()) return;
  FData = new TData;
  CreateModuleObjects();
  Other.setWindowTitle(QStringLiteral("Other work"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  Other.setGeometry(QRect(QPoint(0, 0), QSize(800, 640)).translated(screen.center() - QPoint(400, 320)));
  ASSERT_TRUE(ShowFramed(&Other));
}

void RealToolWindow::TearDown() {
  // GoogleTest calls TearDown after a skipped SetUp too; FData is then still null and there are no
  // module objects to free.
  if (!FData) return;
  FreeModuleObjects();
  delete FData;
  FData = nullptr;
}

QWidget* RealToolWindow::Open(TToolFormClass& FormClass) {
  QWidget* window = CreateToolForm(FormClass);
  if (!window) {
    ADD_FAILURE() << "the tool window could not be made";
    return nullptr;
  }
  if (ShowFramed(window)) return window;
  // A window that was never framed is not handed to the caller, so it is freed here.
  delete window;
  return nullptr;
}

void RealToolWindow::ExpectReopensWhereClosed(TToolFormClass& FormClass, const QPoint& Offset,
                                              const QSize& Size) {
  QWidget* first = Open(FormClass);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(DragTitleBar(first, Offset));
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("windowsize"), QStringLiteral("--sync"), QString::number(first->winId()),
           QString::number(Size.width()), QString::number(Size.height())});
  ASSERT_TRUE(WaitUntil([&] { return first->size() == Size; }))
      << "the window manager did not resize the window: " << testing::PrintToString(first->size());
  // Read after both the drag and the resize, so it is the place the window has when it closes.
  const QPoint corner = XClientTopLeft(first);
  ASSERT_TRUE(CloseAsAUserDoes(first));

  QWidget* again = Open(FormClass);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(XClientTopLeft(again), corner);
  EXPECT_EQ(again->size(), Size);
  EXPECT_TRUE(CloseAsAUserDoes(again));
}

QPoint CentredClientCorner(QWidget* Window) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // Each half is rounded down on its own: a 301 wide window on a 1920 wide screen gives 960 - 150
  // = 810.
  return QPoint(screen.width() / 2 - Window->width() / 2, screen.height() / 2 - Window->height() / 2);
}

bool StaysAboveWhenOtherIsActivated(QWidget* Window, QWidget* Other) {
  Activate(Other);
  if (!Other->isActiveWindow()) {
    ADD_FAILURE() << "the other window could not be activated";
    return false;
  }
  // The window manager raises the window it activates; what it keeps above
  // shows once that is done.
  WaitUntil([] { return false; }, 200);
  return XAbove(Window, Other);
}

bool CloseAsAUserDoes(QWidget* Window) {
  // The window frees itself on closing, so only the QPointer may be looked at afterwards; Window
  // would dangle.
  QPointer<QWidget> window = Window;
  Activate(Window);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
  const bool freed = WaitUntil([&] { return window.isNull(); });
  EXPECT_TRUE(freed) << "the window did not close";
  return freed;
}
