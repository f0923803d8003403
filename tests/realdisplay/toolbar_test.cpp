#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "controls/toolbarcaptions.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formtoolbar.h"
#include "host/ui/hostmodule.h"
#include "host/ui/toolformclass.h"
#include "realdisplay/xsession.h"
#include "support/testdatafolder.h"

namespace {

// The hint Qt shows now, or an empty text.
QString VisibleHint() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->inherits("QTipLabel") && window->isVisible()) return static_cast<QLabel*>(window)->text();
  return QString();
}

class RealToolBar : public RealDisplay {
 protected:
  TTestDataFolder Folder;
  TToolFormClass Music;
  QPointer<TFormToolBar> Bar;
  QWidget Other;  // an ordinary window of some other work

  void SetUp() override {
    RealDisplay::SetUp();
    if (IsSkipped()) return;
    CreateModuleObjects();
    Music.Create = [] {
      auto* form = new QWidget;
      form->setWindowTitle(QStringLiteral("Music"));
      form->resize(320, 200);
      return form;
    };
    GBootManager->RegisterTool(5, QStringLiteral("Music"), Music);
    Other.setWindowTitle(QStringLiteral("Other work"));
    Other.setGeometry(200, 200, 700, 500);
    Bar = new TFormToolBar;
  }
  void TearDown() override {
    delete Bar.data();
    delete Music.Form.data();
    if (GBootManager) FreeModuleObjects();
  }
  TToolbarCaptionItem* Button(const QString& Caption) const {
    for (int i = 0; i < Bar->ToolCaptions()->Count(); ++i)
      if (Bar->ToolCaptions()->Items(i)->CaptionText() == Caption) return Bar->ToolCaptions()->Items(i);
    return nullptr;
  }
  static QPoint Centre(QWidget* Widget) { return Widget->mapToGlobal(Widget->rect().center()); }
};

TEST_F(RealToolBar, StaysAboveOtherWindowsAndHidesWhileAToolRuns) {
  ASSERT_TRUE(ShowFramed(Bar));
  ASSERT_TRUE(ShowFramed(&Other));
  Activate(&Other);
  EXPECT_TRUE(XNetWmState(Bar).contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
      << XNetWmState(Bar).join(u' ').toStdString();
  EXPECT_TRUE(WaitUntil([&] { return XAbove(Bar, &Other); })) << "the active window went over the tool bar";

  // A real click on "音楽" starts the tool; the tool bar leaves the screen.
  TToolbarCaptionItem* music = Button(QStringLiteral("音楽"));
  ASSERT_NE(music, nullptr);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(Centre(music->Icon()).x()),
           QString::number(Centre(music->Icon()).y()), QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(WaitUntil([&] { return !Music.Form.isNull(); })) << "the click did not start the tool";
  QWidget* tool = Music.Form;
  EXPECT_TRUE(WaitMapped(tool));
  EXPECT_TRUE(WaitMapped(Bar, false));

  // Closed as a user closes it, through the window manager (Alt+F4).
  Activate(tool);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
  ASSERT_TRUE(WaitUntil([&] { return Music.Form.isNull(); })) << "the tool window did not close";
  EXPECT_TRUE(WaitMapped(Bar));
  EXPECT_TRUE(XNetWmState(Bar).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  Activate(&Other);
  EXPECT_TRUE(WaitUntil([&] { return XAbove(Bar, &Other); }));
}

// The tool bar driven by the keyboard alone, with real key events through
// the X server: the active bar shows which button has the focus, Tab walks
// the buttons, and Space or Enter start the focused tool.
TEST_F(RealToolBar, TheKeyboardAloneStartsATool) {
  ASSERT_TRUE(ShowFramed(Bar));
  ASSERT_TRUE(ShowFramed(&Other));
  auto key = [](const char* Name) {
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(Name)});
  };
  TToolbarCaptionItem* exit = Button(QStringLiteral("Exit"));
  TToolbarCaptionItem* music = Button(QStringLiteral("音楽"));
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(music, nullptr);
  auto focusShownOn = [](TToolbarCaptionItem* Item) {
    return QApplication::focusWidget() == Item && Item->Icon()->ShowsFocus();
  };
  // Taken to the bar as a keyboard user does, from the window they were in.
  Activate(&Other);
  Activate(Bar);
  ASSERT_TRUE(Bar->isActiveWindow());
  EXPECT_TRUE(WaitUntil([&] { return focusShownOn(exit); })) << "the active bar shows no focus";
  // Exit, then three tools and a separator's gap to Explorer, then 音楽.
  for (int i = 0; i < 5; ++i) key("Tab");
  ASSERT_TRUE(WaitUntil([&] { return focusShownOn(music); }))
      << "Tab did not reach 音楽: "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
  EXPECT_FALSE(exit->Icon()->ShowsFocus());
  key("space");
  ASSERT_TRUE(WaitUntil([&] { return !Music.Form.isNull(); })) << "Space did not start the tool";
  EXPECT_TRUE(WaitMapped(Music.Form));
  EXPECT_TRUE(WaitMapped(Bar, false));

  Activate(Music.Form);
  key("alt+F4");
  ASSERT_TRUE(WaitUntil([&] { return Music.Form.isNull(); }));
  ASSERT_TRUE(WaitMapped(Bar));
  // Back again (the bar makes its buttons anew at every showing), some
  // button shows the focus; Tab walks round to 音楽, and Enter starts the
  // tool too.
  Activate(Bar);
  music = Button(QStringLiteral("音楽"));
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    auto* item = qobject_cast<TToolbarCaptionItem*>(QApplication::focusWidget());
    return item && item->window() == Bar && focusShownOn(item);
  })) << "the bar shown again shows no focus";
  for (int i = 0; i < 6 && !focusShownOn(music); ++i) {
    QWidget* before = QApplication::focusWidget();
    key("Tab");
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() != before; })) << "Tab moved nothing";
  }
  ASSERT_TRUE(focusShownOn(music));
  key("Return");
  ASSERT_TRUE(WaitUntil([&] { return !Music.Form.isNull(); })) << "Enter did not start the tool";
  EXPECT_TRUE(WaitMapped(Bar, false));
}

TEST_F(RealToolBar, HintsShowWhileAnotherWindowIsActive) {
  ASSERT_TRUE(ShowFramed(Bar));
  ASSERT_TRUE(ShowFramed(&Other));
  Activate(&Other);
  ASSERT_FALSE(Bar->isActiveWindow());

  TToolbarCaptionItem* explorer = Button(QStringLiteral("Explorer"));
  ASSERT_NE(explorer, nullptr);
  MovePointer(Centre(explorer->Icon()));
  MovePointer(Centre(explorer->Icon()) + QPoint(2, 1));  // a move inside the item wakes the hint
  EXPECT_TRUE(WaitUntil([] { return !VisibleHint().isEmpty(); }, 3000))
      << "no hint over the inactive tool bar";
  EXPECT_EQ(VisibleHint(), QStringLiteral("AviUtl2専用エクスプローラーを起動"));
  EXPECT_FALSE(Bar->isActiveWindow()) << "hovering must not take the focus from the user's window";
}

}  // namespace
