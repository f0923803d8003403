#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class TFrameSerifSceneMsg;
class TFrameSerifSceneTab;
class TSerifCharaList;
class TSerifConfigItem;
class TSerifSceneItem;
class TSerifSceneList;
class TSerifSceneMsgList;
class TSerifWatcherList;

// The "セリフ" page: the scene tabs over the lines of the selected scene.
// The project's lists belong to the owner, which writes "Scene.ini" on
// OnChange and the cast on OnCharaChange. Changes that still wait (the key
// edits' 1000 ms save) are written into the shown project's "Scene.ini"
// before another project is shown, and by FlushChanges, which the owner
// calls before a close.
class TFrameSerifScene : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifScene(QWidget* AOwner = nullptr);
  ~TFrameSerifScene() override;

  // Shows a project: keeps the references; a project without scenes gets
  // the scene "01", written at once; shows the tabs and the selected
  // scene's lines.
  void ShowList(const QString& ProjectFolder, TSerifSceneList* Scenes, TSerifCharaList* Charas,
                TSerifWatcherList* Watchers, TSerifConfigItem* Config);
  // Re-breaks the lines of the shown scene only.
  void SetLinePosition(int LineIndex);
  void View();
  // Hands an import's lines to the shown scene; false, and nothing taken,
  // when no scene is shown.
  bool AddsMsg(const TSerifSceneMsgList& Msgs);
  void SetAutoSend(bool Value);
  // Writes a waiting change into the shown project's "Scene.ini" now.
  void FlushChanges();
  // While Why is not empty, the scenes and lines are shown only: every
  // change is refused, and says Why (see the two frames' SetReadOnly).
  void SetReadOnly(const QString& Why);

  TSerifSceneItem* SelectScene() const { return FSelectScene; }
  TFrameSerifSceneTab* SceneTab() const { return FSceneTab; }
  TFrameSerifSceneMsg* SceneMsg() const { return FSceneMsg; }
  QString ProjectFolder() const { return FProjectFolder; }

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnCharaChange;

 private:
  void ShowScene(TSerifSceneItem* Scene);
  void Change();

  QWidget* FPanelTab;
  TFrameSerifSceneTab* FSceneTab;
  TFrameSerifSceneMsg* FSceneMsg;
  TSerifSceneList* FScenes = nullptr;
  TSerifCharaList* FCharas = nullptr;
  TSerifWatcherList* FWatchers = nullptr;
  TSerifConfigItem* FConfig = nullptr;
  TSerifSceneItem* FSelectScene = nullptr;
  QString FProjectFolder;
};
