/*
 * Checks a tab bar whose captions can be renamed in place. A double click or EditStart opens a
 * line edit over the current tab and takes the popup menu away. Enter stores the text and reports
 * ok, while losing focus, changing or removing a tab, or resizing cancels and reports ng. Both
 * ways of ending bring the menu back. Callbacks write to one event list, so the tests can check
 * their order as well as their number.
 */
#include "controls/tabcontroledit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "widgettestutil.h"

namespace {

// Destruction runs in reverse order: Window goes first and takes its children Tabs and Elsewhere
// along, while the menu and the event list they refer to still exist.
struct TTabWindow {
  QStringList Events;  // declared first: the tabs report into it until they are gone
  QMenu Menu;
  QWidget Window;
  TTabControlEdit* Tabs = new TTabControlEdit(&Window);
  QLineEdit* Elsewhere = new QLineEdit(&Window);

  explicit TTabWindow(const QStringList& Captions = {"A", "B", "C"}) {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(Tabs);
    layout->addWidget(Elsewhere);
    // The tabs are added before the callbacks are set, so the selection of the first tab leaves no
    // entry in Events.
    for (const QString& caption : Captions) Tabs->addTab(caption);
    Tabs->SetPopupMenu(&Menu);
    Tabs->OnEditStart = [this](QObject*, QString& Text) { Events << "start " + Text; };
    Tabs->OnEditOk = [this](QObject*, const QString& Text) { Events << "ok " + Text; };
    Tabs->OnEditNg = [this](QObject*) { Events << "ng"; };
    Tabs->OnTabClick = [this](QObject*) { Events << "click"; };
    Tabs->OnTabSelect = [this](QObject*) { Events << "select"; };
    Window.resize(300, 120);
  }
  void DoubleClickTab(int Index) {
    const QPoint p = Tabs->tabRect(Index).center();
    SendMouse(Tabs, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  }
  // Delta is in Qt's wheel units, 120 to a notch. Positive values move towards the first tab.
  void Wheel(int Delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(Tabs->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, Delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Tabs, &event);
  }
};

}  // namespace

TEST(TabControlEdit, DoubleClickRenamesWithEnter) {
  TTabWindow w;
  ASSERT_TRUE(ShowActive(w.Window));
  w.Tabs->setCurrentIndex(1);
  w.Events.clear();
  // This replaces the recording handler, so no "start" entry appears below. Text is passed by
  // reference: "B" becomes "シーンB" before the box shows it.
  w.Tabs->OnEditStart = [&](QObject*, QString& Text) { Text = "シーン" + Text; };
  w.DoubleClickTab(1);
  ASSERT_TRUE(w.Tabs->Editing());
  QLineEdit* box = w.Tabs->EditBox();
  const QRect tab = w.Tabs->tabRect(1);
  EXPECT_EQ(box->geometry(), QRect(tab.left(), 0, tab.width(), tab.height()));
  EXPECT_EQ(box->text(), "シーンB");
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(w.Tabs->PopupMenu(), nullptr);

  box->setText("導入");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(w.Events, QStringList{"ok 導入"});
  EXPECT_EQ(w.Tabs->tabText(1), "導入");
  EXPECT_FALSE(w.Tabs->Editing());
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(w.Tabs->PopupMenu(), &w.Menu);
}

TEST(TabControlEdit, EscKeepsTheEditOpenAndLeavingCancels) {
  TTabWindow w;
  ASSERT_TRUE(ShowActive(w.Window));
  w.Tabs->EditStart();
  QLineEdit* box = w.Tabs->EditBox();
  box->setText("X");
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(w.Tabs->Editing());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "X");

  // Focus moves at once within this call, so the cancel is already recorded on the next line
  // without running the event loop.
  w.Elsewhere->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(w.Events, (QStringList{"start A", "ng"}));
  EXPECT_FALSE(w.Tabs->Editing());
  EXPECT_EQ(w.Tabs->tabText(0), "A");
  EXPECT_EQ(w.Tabs->PopupMenu(), &w.Menu);
}

TEST(TabControlEdit, TabChangeRemovalAndResizeCancel) {
  TTabWindow w;
  ASSERT_TRUE(ShowActive(w.Window));
  w.Tabs->EditStart();
  w.Events.clear();
  w.Tabs->setCurrentIndex(2);
  // The edit is cancelled before the change is reported. A change made by code gives "click" but
  // no "select", unlike the wheel.
  EXPECT_EQ(w.Events, (QStringList{"ng", "click"}));
  EXPECT_FALSE(w.Tabs->Editing());

  w.Tabs->EditStart();
  w.Events.clear();
  w.Tabs->removeTab(0);
  // Only the presence of "ng" is required, as removing the current tab's neighbour may report
  // other events too.
  EXPECT_TRUE(w.Events.contains("ng"));
  EXPECT_FALSE(w.Tabs->Editing());

  // A resize reports a cancel even when nothing was being edited.
  w.Events.clear();
  w.Tabs->resize(w.Tabs->width() + 20, w.Tabs->height());
  EXPECT_EQ(w.Events, QStringList{"ng"});
}

TEST(TabControlEdit, WheelStepsOneTabPerNotchAndStopsAtTheEnds) {
  struct TCase {
    const char* Name;
    int Start;
    // Sent one after another to the same control: three steps of -40 make -120, which moves from
    // tab 0 to tab 1 with a single select.
    QList<int> Deltas;
    int End;
    int Selects;
  };
  const TCase cases[] = {
      {"forward from the middle", 1, {120}, 0, 1},
      {"backward from the middle", 1, {-120}, 2, 1},
      {"forward on the first tab", 0, {120}, 0, 0},
      {"backward on the last tab", 2, {-120}, 2, 0},
      {"small steps add up to one notch", 0, {-40, -40, -40}, 1, 1},
      {"two notches", 0, {-120, -120}, 2, 2},
  };
  for (const TCase& c : cases) {
    // A new window for each case, so no partial wheel step carries over from the previous one.
    TTabWindow w;
    w.Tabs->setCurrentIndex(c.Start);
    w.Events.clear();
    for (const int delta : c.Deltas) w.Wheel(delta);
    EXPECT_EQ(w.Tabs->currentIndex(), c.End) << c.Name;
    EXPECT_EQ(w.Events.count("select"), c.Selects) << c.Name;
  }
}

TEST(TabControlEdit, DoubleClickOnNoTabsChangesNothing) {
  TTabWindow w(QStringList{});
  ASSERT_TRUE(ShowActive(w.Window));
  w.DoubleClickTab(0);
  w.Tabs->EditStart();
  EXPECT_FALSE(w.Tabs->Editing());
  EXPECT_TRUE(w.Tabs->EditBox()->isHidden());
  EXPECT_EQ(w.Tabs->PopupMenu(), &w.Menu);
  // The list is searched for a whole entry, and "start " is what the handler would record for an
  // empty caption.
  EXPECT_FALSE(w.Events.contains("start "));
}

TEST(TabControlEdit, TabsArePaintedStripedWithCutCorners) {
  TTabWindow w({"A", "B", "C", "D"});
  w.Tabs->setCurrentIndex(2);
  w.Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Window));
  const QImage image = w.Tabs->grab().toImage();
  // Values are in blue-green-red order. Tabs 0, 1 and 3 alternate between two light blues by
  // index, and the current tab 2 is dark blue instead.
  const int expected[] = {0xFFF0F0, 0xFFC0C0, 0x800000, 0xFFC0C0};
  for (int i = 0; i < 4; ++i) {
    const QRect r = w.Tabs->tabRect(i);
    EXPECT_EQ(image.pixelColor(r.right() - 3, r.bottom() - 1), Bgr(expected[i])) << i;
    EXPECT_NE(image.pixelColor(r.left(), r.top()), Bgr(expected[i])) << i;  // corner cut away
  }
  // The left edge is 10 and the right edge 10 + 40 = 50. The top corners move in by 2, to 12 and
  // 48, and the first point is repeated to close the shape.
  EXPECT_EQ(TabOutline(QRect(10, 0, 40, 20)),
            QPolygon({QPoint(10, 20), QPoint(12, 0), QPoint(48, 0), QPoint(50, 20), QPoint(10, 20)}));
}
