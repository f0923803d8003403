#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "controls/backgroundjob.h"
#include "controls/toolbarpanelmanager.h"
#include "serif/serifwatcheritem.h"
#include "serif/ui/frameserifalias.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifconfig.h"
#include "serif/ui/frameserifedit.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscenario.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/frameserifwatcherlist.h"

class QAction;
class QSystemTrayIcon;
class QToolBar;
class TAliasManager;
class TAviUtl2Serif;
class TRTTIFormBounds;
class TSaveFailureView;
class TSerifEditor;
class TSerifInflow;
class TSerifProject;
class TSerifProjectList;
class TSerifSceneList;
class TSerifScenarioCharaList;
class TSerifScenarioMsgList;

// The dialogue tool's window ("セリフ管理"): eight pages chosen by a tool bar,
// a watch status bar on every page, and a tray icon that keeps the tool
// alive while its watchers run. It owns the open project and every other
// model object of the tool, opens projects, wires the pages to each other
// and writes the stored files after their changes. User-interface thread
// only; made by the tool registry, it frees itself when it closes for good.
class TFormSerif : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSerif(QWidget* Parent = nullptr);
  ~TFormSerif() override;

  // Closes for good, even while watching (the plug-in's unload).
  Q_INVOKABLE void RequestClose();

  // Opens project Index of the project list and shows the lines page. The
  // project already open only switches pages. Pending changes of the open
  // project are written first; a project that cannot be read leaves the
  // open one as it is and reports why. A large scene file is read on a
  // worker: the open project stays as it is, and the project page says so,
  // until the new one is whole (IsReading); a project asked for meanwhile is
  // opened after it, in its place.
  void OpenProject(int Index);
  // True while a project's scene file is read on the worker, or waits for
  // its own save to end first.
  bool IsReading() const { return FSceneRead.Busy() || !FReadAfterSave.isEmpty(); }
  // True while the scenes of a project switched away from are written on a
  // worker; a failure is reported when it ends.
  bool IsSaving() const { return FSceneSave.Busy(); }
  // The open project, null before the first opening.
  TSerifProject* Project() const { return FProject.get(); }
  // The open project's folder with a trailing "/", empty when none.
  QString SelectFolder() const { return FSelectFolder; }

  TSerifProjectList& Projects() const { return *FProjects; }
  TToolBarPanelManager& Panels() const { return *FPanels; }
  QToolBar* ToolBar() const { return FToolBar; }
  // The eight page buttons, "台本" first.
  QList<QAction*> PageButtons() const { return FPageButtons; }
  QSystemTrayIcon* Tray() const { return FTray; }
  TFrameSerifProject* ProjectPage() const { return FProjectPage; }
  TFrameSerifScenario* ScenarioPage() const { return FScenarioPage; }
  TFrameSerifCharaList* CharaPage() const { return FCharaPage; }
  TFrameSerifConfig* ConfigPage() const { return FConfigPage; }
  TFrameSerifAlias* AliasPage() const { return FAliasPage; }
  TFrameSerifScene* ScenePage() const { return FScenePage; }
  TFrameSerifEdit* EditPage() const { return FEditPage; }
  TFrameSerifWatcherList* WatcherPage() const { return FWatcherPage; }
  TFrameSerifWatcher* StatusBar() const { return FStatusBar; }
  // The failed saves of the tool's files, in view under the status bar.
  TSaveFailureView* SaveFailures() const { return FSaveFailures; }
  TSerifInflow& Inflow() const { return *FInflow; }

  // True while the open project's watchers run.
  bool IsWatching() const;

  // Seams for what a headless run cannot show: an error message (a message
  // box by default) and whether the desktop has a notification area.
  std::function<void(const QString& Message)> OnError;
  std::function<bool()> TrayAvailable;

  // The page numbers of the switcher.
  enum TPage { pgProject, pgScenario, pgSerif, pgEdit, pgChara, pgWatcher, pgConfig, pgView };

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormCreate();
  void FormShow();
  // True when the window stays: the close only hid it (watching goes on),
  // or the user kept it open rather than lose values that failed to save.
  bool FormClose();
  void FormDestroy();
  void TraySerifClick();

  void BuildPages();
  void ShowPageButtons(bool Visible);
  // Shows the open project (or none) on every page.
  void ShowProject();
  // Writes what the open project still holds in memory: the pages' pending
  // edits and "Scene.ini".
  void FlushProject();
  // The pages' pending edits only, the scenes not written.
  void FlushPages();
  // Writes Scenes, when they changed, on a worker: they belong to a project
  // no page shows any more.
  void SaveScenesAside(std::unique_ptr<TSerifSceneList> Scenes);
  // Writes the scene file of Scenes on a worker from their values as they
  // are now; Ended runs on this thread once it is written or failed.
  void WriteScenesAside(TSerifSceneList& Scenes, std::function<void()> Ended);
  // Closes the open project without writing (its folder is gone).
  void DropProject();
  void ReadProject(const QString& Folder, const QString& Name);
  // The end of ReadProject, on this thread.
  void ProjectRead(const QString& Folder, std::unique_ptr<TSerifSceneList> Scenes, std::exception_ptr Error);
  void ProjectDeleted(const QString& Folder);
  void SaveScenes();
  // Runs Save after an edit; a failure is kept in view, not raised.
  void Saving(const std::function<void()>& Save);
  void SaveCharas();
  void SaveConfig();
  void EnterPosChange();
  void WatcherChange();
  void WatchStateChange(int State);
  void ShowWatchTitle();
  // The open project's watchers; null while none is open.
  TSerifWatcherList* Watchers();
  void PanelChange(int Index);
  void ReportError(const QString& Message);

  std::unique_ptr<TRTTIFormBounds> FBound;
  std::unique_ptr<TSerifProjectList> FProjects;
  std::unique_ptr<TSerifProject> FProject;
  // Declared after the project: it stops the project's watchers when it goes.
  std::unique_ptr<TSerifInflow> FInflow;
  std::unique_ptr<TSerifScenarioCharaList> FScenarioCharas;
  std::unique_ptr<TSerifScenarioMsgList> FScenarioMsgs;
  std::unique_ptr<TSerifEditor> FEditor;
  std::unique_ptr<TAliasManager> FOwnAlias;
  std::unique_ptr<TAviUtl2Serif> FSerif;
  QPointer<TToolBarPanelManager> FPanels;
  QToolBar* FToolBar = nullptr;
  QList<QAction*> FPageButtons;
  QList<QWidget*> FPanelWidgets;
  QSystemTrayIcon* FTray = nullptr;
  QPointer<TFrameSerifProject> FProjectPage;
  QPointer<TFrameSerifScenario> FScenarioPage;
  QPointer<TFrameSerifCharaList> FCharaPage;
  QPointer<TFrameSerifConfig> FConfigPage;
  QPointer<TFrameSerifAlias> FAliasPage;
  QPointer<TFrameSerifScene> FScenePage;
  QPointer<TFrameSerifEdit> FEditPage;
  QPointer<TFrameSerifWatcherList> FWatcherPage;
  QPointer<TFrameSerifWatcher> FStatusBar;
  QString FSelectFolder;
  bool FFirstShown = false;
  bool FRequestClose = false;
  // The folder whose scene file is being read, and the one asked for while
  // it was; empty when none (or when the result is no longer wanted).
  QString FReadingFolder;
  QString FNextFolder;
  // A folder to read, with its name, once the aside save of its own scenes
  // has ended; empty when none.
  QString FReadAfterSave;
  QString FReadAfterSaveName;
  // The folder whose scenes are being written aside.
  QString FSavingFolder;
  // The tool's failed saves, in view under the status bar (a child).
  TSaveFailureView* FSaveFailures = nullptr;
  // Set while the pages hand over their edits on a switch: the scenes are
  // then written once, aside, after it.
  bool FScenesAside = false;
  TBackgroundJob FSceneSave{this};
  // Last: it waits for a running read before the rest goes.
  TBackgroundJob FSceneRead{this};
};
