/*
 * Switches between panels by position: the n-th action that is no separator belongs to the n-th
 * panel added. Attach and AddPanel may come in either order, since whichever completes the pair
 * activates panel 0. Activate is the one path to a new active panel, and SyncButtons then sets the
 * check marks from FActiveIndex.
 */
#include "controls/toolbarpanelmanager.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

#include "controls/guardedcall.h"
#include "controls/keyboardbuttons.h"

TToolBarPanelManager::TToolBarPanelManager(QObject* Parent) : QObject(Parent) {}

QList<QAction*> TToolBarPanelManager::Buttons() const {
  QList<QAction*> buttons;
  if (!FToolBar) return buttons;
  for (QAction* action : FToolBar->actions())
    if (!action->isSeparator()) buttons.append(action);
  return buttons;
}

void TToolBarPanelManager::Attach(QToolBar* AToolBar) {
  if (FAttached) return;
  FToolBar = AToolBar;
  if (!AToolBar) return;
  FAttached = true;
  AToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  MakeKeyboardButtons(AToolBar);
  const QList<QAction*> buttons = Buttons();
  // The index counts buttons, not actions: with A, separator, B, the click on B calls Activate(1).
  for (int i = 0; i < buttons.size(); ++i) {
    QAction* button = buttons[i];
    button->setCheckable(true);
    button->setChecked(false);
    // A click always ends with the active panel's button pressed again, so
    // the buttons can never all be up.
    connect(button, &QAction::triggered, this,
            [this, i] { RunGuarded(QStringLiteral("PanelSwitch"), [this, i] { Activate(i); }); });
  }
  if (FActiveIndex < 0 && !FPanels.isEmpty())
    Activate(0);
  else
    SyncButtons();
}

void TToolBarPanelManager::AddPanel(QWidget* Panel) {
  if (!Panel) return;
  Panel->hide();
  FPanels.append(Panel);
  if (FAttached && FActiveIndex < 0) Activate(0);
}

void TToolBarPanelManager::Activate(int Index) {
  if (Index < 0 || Index >= FPanels.size()) return;
  FActiveIndex = Index;
  // A destroyed panel leaves a null entry, so the panels after it keep their indexes.
  for (int i = 0; i < FPanels.size(); ++i)
    if (FPanels[i] && i != Index) FPanels[i]->hide();
  if (FPanels[Index]) FPanels[Index]->show();
  SyncButtons();
  if (OnChange) OnChange(this, Index);
}

void TToolBarPanelManager::SyncButtons() {
  const QList<QAction*> buttons = Buttons();
  // setChecked emits toggled but not triggered, so this cannot run Activate again.
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == FActiveIndex);
}

void TToolBarPanelManager::Clear() {
  FPanels.clear();
  FActiveIndex = -1;
}
