#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "controls/shortcutaction.h"

class QAction;
class QLabel;
class QMenu;
class TSerifSceneItem;
class TSerifSceneList;
class TTabControlEdit;

// The name of a scene added after the scenes of Scenes: "01" for the first,
// else the last scene's name read as a number plus one with at least two
// digits ("02", "10", "100"), or "新シーン" when that name is no number.
QString NextSceneName(const TSerifSceneList& Scenes);

// The scenes of the open project as tabs, with a trailing "+" tab that adds
// one. A double click renames a scene in place; the popup menu and its keys
// add, delete (after "削除しますか？") and move scenes. The scene list belongs
// to the owner.
class TFrameSerifSceneTab : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifSceneTab(QWidget* AOwner = nullptr);
  ~TFrameSerifSceneTab() override;

  // Rebuilds the tabs for Scenes, keeping the selected index when it is a
  // scene's tab, else selecting the last scene.
  void ShowTab(TSerifSceneList* Scenes);
  // The scene of the selected tab; null for "+" or no selection.
  TSerifSceneItem* GetSelectSeen() const;

  void MenuAddClick();
  void MenuDeleteClick();
  void MenuUpClick();
  void MenuDownClick();

  // While Why is not empty, the scenes cannot be added, deleted, moved or
  // renamed: the popup's items are greyed with Why as their hint, and the
  // keys, the "+" tab and a double click say Why instead of acting.
  void SetReadOnly(const QString& Why);
  const QString& ReadOnly() const { return FReadOnly; }

  TTabControlEdit* Tab() const { return FTab; }
  QMenu* MenuPop() const { return FMenuPop; }
  QAction* MenuCopy() const { return FMenuCopy; }
  TShortcutAction& Shortcuts() { return FShortcuts; }

  // Asked before a scene is deleted; true deletes. The default shows the
  // confirmation window.
  std::function<bool(const QString& Caption)> Confirm;

  std::function<void(QObject* Sender, TSerifSceneItem* Scene)> OnSelectScene;
  // The scenes changed (added, deleted, moved, renamed): write them.
  std::function<void(QObject* Sender)> OnChange;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SelectScene(TSerifSceneItem* Scene);
  void TabClick();
  void Change();
  bool IsSceneTab(int Index) const;
  // True, having said why, while the scenes are read-only.
  bool Refused();

  QLabel* FPanel1;
  TTabControlEdit* FTab;
  QMenu* FMenuPop;
  QAction* FMenuCopy;
  QList<QAction*> FEditItems;
  QString FReadOnly;
  int FLastSceneTab = -1;  // the last scene's tab selected, to go back to from "+"
  TShortcutAction FShortcuts;
  TSerifSceneList* FScenes = nullptr;
  bool FIsSelectChanged = false;
  bool FBuilding = false;
  bool FWheeling = false;
};
