/*
 * Checks a manager that pairs the buttons of a tool bar with panels and shows one panel at a time.
 * Panels and bar may be handed over in either order, and the first panel becomes active once both
 * are there. From then on, Activate and button clicks switch the shown panel and the pressed
 * button together and report the new index.
 */
#include "controls/toolbarpanelmanager.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QWidget>

namespace {

// Manager is declared last and so is destroyed first, while the bar, the panels and the list its
// callback writes to still exist.
struct TPanelRig {
  QList<int> Changes;
  QWidget Window;
  QToolBar* Bar = new QToolBar(&Window);
  QList<QWidget*> Panels;
  TToolBarPanelManager Manager;

  explicit TPanelRig(int Count) {
    for (int i = 0; i < Count; ++i) {
      Bar->addAction(QStringLiteral("page %1").arg(i));
      // The separator shifts the actions: page 1 is action 2, so a page index can't be used as an
      // action index.
      if (i == 0) Bar->addSeparator();  // separators are not pages
      Panels.append(new QWidget(&Window));
    }
    Manager.OnChange = [this](QObject*, int Index) { Changes.append(Index); };
  }
  QList<bool> Shown() const {
    QList<bool> shown;
    // The window is never shown, so isVisible would be false for every panel. isHidden tells the
    // panel's own state.
    for (QWidget* panel : Panels) shown.append(!panel->isHidden());
    return shown;
  }
  QList<bool> Pressed() const {
    QList<bool> pressed;
    for (QAction* action : Bar->actions())
      if (!action->isSeparator()) pressed.append(action->isChecked());
    return pressed;
  }
};

}  // namespace

TEST(ToolBarPanelManager, PanelsStayHiddenUntilAttachActivatesTheFirst) {
  TPanelRig rig(3);
  for (QWidget* panel : rig.Panels) rig.Manager.AddPanel(panel);
  rig.Manager.AddPanel(nullptr);
  EXPECT_EQ(rig.Manager.PanelCount(), 3);
  EXPECT_EQ(rig.Shown(), (QList<bool>{false, false, false}));
  EXPECT_EQ(rig.Manager.ActiveIndex(), -1);

  rig.Manager.Attach(rig.Bar);
  EXPECT_EQ(rig.Manager.ActiveIndex(), 0);
  EXPECT_EQ(rig.Shown(), (QList<bool>{true, false, false}));
  EXPECT_EQ(rig.Pressed(), (QList<bool>{true, false, false}));
  EXPECT_EQ(rig.Changes, QList<int>{0});
}

TEST(ToolBarPanelManager, ActivateShowsOnePanelAndIgnoresBadIndices) {
  TPanelRig rig(3);
  rig.Manager.Attach(rig.Bar);
  EXPECT_EQ(rig.Manager.ActiveIndex(), -1);                       // no panels yet
  for (QWidget* panel : rig.Panels) rig.Manager.AddPanel(panel);  // the first one added becomes active
  // Drops the report of the first panel's activation, leaving only what the calls below cause.
  rig.Changes.clear();

  rig.Manager.Activate(5);
  rig.Manager.Activate(-1);
  EXPECT_TRUE(rig.Changes.isEmpty());
  EXPECT_EQ(rig.Manager.ActiveIndex(), 0);

  rig.Manager.Activate(1);
  EXPECT_EQ(rig.Shown(), (QList<bool>{false, true, false}));
  EXPECT_EQ(rig.Pressed(), (QList<bool>{false, true, false}));
  EXPECT_EQ(rig.Changes, QList<int>{1});
}

TEST(ToolBarPanelManager, ButtonClicksSwitchAndNeverLeaveAllUp) {
  TPanelRig rig(3);
  for (QWidget* panel : rig.Panels) rig.Manager.AddPanel(panel);
  rig.Manager.Attach(rig.Bar);
  QList<QAction*> buttons;
  for (QAction* action : rig.Bar->actions())
    if (!action->isSeparator()) buttons.append(action);
  buttons[2]->trigger();
  EXPECT_EQ(rig.Manager.ActiveIndex(), 2);
  EXPECT_EQ(rig.Shown(), (QList<bool>{false, false, true}));
  // Triggering a checkable action toggles it, so the manager has to press the button again to keep
  // its page marked.
  buttons[2]->trigger();  // clicking the pressed button again
  EXPECT_EQ(rig.Pressed(), (QList<bool>{false, false, true}));

  QToolBar other;
  other.addAction("x");
  rig.Manager.Attach(&other);  // works once
  EXPECT_EQ(rig.Manager.ToolBar(), rig.Bar);

  rig.Manager.Clear();
  EXPECT_EQ(rig.Manager.ActiveIndex(), -1);
  EXPECT_EQ(rig.Manager.PanelCount(), 0);
  EXPECT_FALSE(rig.Panels[2]->isHidden());  // panels are left as they are
}
