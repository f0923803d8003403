#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QToolBar>
#include <functional>

// Turns the buttons of a tool bar into page tabs: button i shows panel i and
// hides the others. The manager owns neither the tool bar nor the panels.
class TToolBarPanelManager : public QObject {
  Q_OBJECT
 public:
  explicit TToolBarPanelManager(QObject* Parent = nullptr);

  // Takes the tool bar's buttons (its actions, separators left out) as check
  // buttons. Works once; a null tool bar is only remembered.
  void Attach(QToolBar* AToolBar);
  // Appends a panel, hidden; once attached, the first panel becomes active
  // when none is.
  void AddPanel(QWidget* Panel);
  // Shows panel Index only and presses its button; ignored outside the panels.
  void Activate(int Index);
  // Forgets the panels (they stay as they are); the tool bar stays attached.
  void Clear();

  int ActiveIndex() const { return FActiveIndex; }
  void SetActiveIndex(int Value) { Activate(Value); }
  int PanelCount() const { return int(FPanels.size()); }
  QToolBar* ToolBar() const { return FToolBar; }

  std::function<void(QObject* Sender, int Index)> OnChange;

 private:
  QList<QAction*> Buttons() const;
  void SyncButtons();

  QPointer<QToolBar> FToolBar;
  QList<QPointer<QWidget>> FPanels;
  int FActiveIndex = -1;
  bool FAttached = false;
};
