#include "serif/ui/formserif.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "controls/savefailureview.h"
#include "controls/toolbarpanelmanager.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "host/plenvikdebug.h"
#include "host/ui/programicon.h"
#include "persistence/appfolder.h"
#include "persistence/exception.h"
#include "persistence/usermessage.h"
#include "serif/aviutl2serif.h"
#include "serif/serifhosteditor.h"
#include "serif/serifinflow.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifscenario.h"
#include "serif/ui/frameserifalias.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifconfig.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscenario.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/serifmenuhint.h"

namespace {

const QString kCaption = QStringLiteral("セリフ管理");
const QString kWatchMark = QStringLiteral(" - 監視中");
constexpr int kClientWidth = 292;
constexpr int kClientHeight = 441;
constexpr int kPageButtonWidth = 35;
constexpr int kPageButtonHeight = 23;
// A scene file up to this size is read at once, well within a frame; a
// larger one on a worker.
constexpr qint64 kReadHereBytes = 256 * 1024;
// Scenes of up to this many lines are compared with their file, and written
// when changed, at once; more on a worker.
constexpr int kSaveHereLines = 500;

int LineCount(const TSerifSceneList& Scenes) {
  int lines = 0;
  for (int i = 0; i < Scenes.Count(); ++i) lines += Scenes.GetScenes(i)->Msgs().Count();
  return lines;
}

const char* const kPageCaptions[] = {"台本", "脚本", "セリフ", "修正", "配役", "監視", "設定", "表示"};

QString ExceptionText(const std::exception& E) {
  if (const auto* own = dynamic_cast<const Exception*>(&E)) return own->Message();
  return QString::fromLocal8Bit(E.what());
}

}  // namespace

TFormSerif::TFormSerif(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle(kCaption);
  setWindowIcon(ProgramIcon());
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  setFont(font);
  resize(kClientWidth, kClientHeight);
  OnError = [this](const QString& Message) { QMessageBox::critical(this, windowTitle(), Message); };
  TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  FormCreate();
}

TFormSerif::~TFormSerif() {
  RunLogged(QStringLiteral("FormDestroy"), TExceptionLog::ClassAndMessage, [this] { FormDestroy(); });
}

void TFormSerif::FormCreate() {
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  const QString folder = GetAppSubFolder(kSerifFolderName);
  FBound = std::make_unique<TRTTIFormBounds>();
  FBound->SetFilename(folder + QStringLiteral("SerifWindow.ini"));
  FProjects = std::make_unique<TSerifProjectList>(folder);
  RunLogged(QStringLiteral("SyncProjectFolders"), TExceptionLog::ClassAndMessage,
            [this] { FProjects->SyncProjectFolders(); });
  FEditor = std::make_unique<THostSerifEditor>();
  // The process's alias writer; a window made before module start-up (a
  // test) brings its own.
  if (!GAliasManager) FOwnAlias = std::make_unique<TAliasManager>();
  FSerif = std::make_unique<TAviUtl2Serif>(GAliasManager ? *GAliasManager : *FOwnAlias, *FEditor);
  FScenarioCharas = std::make_unique<TSerifScenarioCharaList>();
  FScenarioCharas->SetFilename(folder + kSerifScenarioCharaFile);
  FScenarioMsgs = std::make_unique<TSerifScenarioMsgList>();
  FScenarioMsgs->SetFilename(folder + kSerifScenarioMsgFile);
  // A damaged script file leaves the page empty; the next paste replaces it.
  RunLogged(QStringLiteral("ScenarioChara"), TExceptionLog::ClassAndMessage,
            [this] { FScenarioCharas->LoadFromFile(); });
  RunLogged(QStringLiteral("ScenarioMsg"), TExceptionLog::ClassAndMessage,
            [this] { FScenarioMsgs->LoadFromFile(); });
  FInflow = std::make_unique<TSerifInflow>();
  BuildPages();
  FTray = new QSystemTrayIcon(windowIcon(), this);
  FTray->setToolTip(windowTitle());
  connect(FTray, &QSystemTrayIcon::activated, this,
          [this] { RunGuarded(QStringLiteral("TraySerifClick"), [this] { TraySerifClick(); }); });
}

void TFormSerif::BuildPages() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = new QToolBar(this);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolBar->setMovable(false);
  FToolBar->layout()->setSpacing(0);
  FToolBar->layout()->setContentsMargins(0, 0, 0, 0);
  for (const char* caption : kPageCaptions) {
    QAction* button = FToolBar->addAction(QString::fromUtf8(caption));
    if (QWidget* widget = FToolBar->widgetForAction(button))
      widget->setFixedSize(kPageButtonWidth, kPageButtonHeight);
    FPageButtons << button;
  }
  layout->addWidget(FToolBar);
  FStatusBar = new TFrameSerifWatcher(this);
  FStatusBar->SetInEditor(GAviUtl2Plugin);
  layout->addWidget(FStatusBar);
  FSaveFailures = new TSaveFailureView(FilesInFolder(GetAppSubFolder(kSerifFolderName)), this);
  layout->addWidget(FSaveFailures);

  FProjectPage = new TFrameSerifProject(this);
  FScenarioPage = new TFrameSerifScenario(this);
  FScenePage = new TFrameSerifScene(this);
  FEditPage = new TFrameSerifEdit(this);
  FCharaPage = new TFrameSerifCharaList(this);
  FWatcherPage = new TFrameSerifWatcherList(this);
  FConfigPage = new TFrameSerifConfig(this);
  FAliasPage = new TFrameSerifAlias(this);
  FPanelWidgets = {FProjectPage, FScenarioPage, FScenePage,  FEditPage,
                   FCharaPage,   FWatcherPage,  FConfigPage, FAliasPage};
  FPanels = new TToolBarPanelManager(this);
  for (QWidget* panel : FPanelWidgets) {
    layout->addWidget(panel, 1);
    FPanels->AddPanel(panel);
  }
  FAliasPage->SetSerif(FSerif.get());
  FScenePage->SceneMsg()->SetSerif(FSerif.get());
  FScenePage->SceneMsg()->SetInEditor(GAviUtl2Plugin);
  FEditPage->SetSerif(FSerif.get());
  FEditPage->SetInEditor(GAviUtl2Plugin);
  FProjectPage->SetProjects(FProjects.get());

  FProjectPage->OnProjectOpen = [this](QObject*, int Index) { OpenProject(Index); };
  FProjectPage->ListBox()->OnProjectDelete = [this](QObject*, const TProjectInfo*, const QString& Folder) {
    ProjectDeleted(Folder);
  };
  FCharaPage->OnChange = [this](QObject*) {
    Saving([this] { SaveCharas(); });
    if (FScenePage) FScenePage->View();
  };
  FScenePage->OnChange = [this](QObject*) { Saving([this] { SaveScenes(); }); };
  FScenePage->OnCharaChange = [this](QObject*) {
    if (FProject) FCharaPage->ShowList(&FProject->Charas());
    Saving([this] { SaveCharas(); });
  };
  FEditPage->OnChange = [this](QObject*) { Saving([this] { SaveScenes(); }); };
  FWatcherPage->OnChange = [this](QObject*) { WatcherChange(); };
  FStatusBar->OnChange = [this](QObject*, int State) { WatchStateChange(State); };
  FStatusBar->OnDismiss = [this](QObject*) { FInflow->DismissNotices(); };
  FInflow->HasTarget = [this] { return FScenePage && FScenePage->SelectScene(); };
  FInflow->OnLines = [this](const TSerifSceneMsgList& Msgs) {
    if (FScenePage) FScenePage->AddsMsg(Msgs);
  };
  FInflow->OnAutoSend = [this](bool AutoSend) {
    if (FScenePage) FScenePage->SetAutoSend(AutoSend);
  };
  FInflow->OnWatchText = [this](const QString& Text) {
    if (FStatusBar) FStatusBar->ShowWatch(Text);
  };
  FInflow->OnCharaChange = [this] {
    if (FProject && FCharaPage) FCharaPage->ShowList(&FProject->Charas());
  };
  FConfigPage->OnChange = [this](QObject*) { Saving([this] { SaveConfig(); }); };
  FConfigPage->OnEnterPosChange = [this](QObject*) { EnterPosChange(); };
  FPanels->OnChange = [this](QObject*, int Index) { PanelChange(Index); };
}

void TFormSerif::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunLogged(QStringLiteral("FormShow"), TExceptionLog::ClassAndMessage, [this] { FormShow(); });
}

void TFormSerif::FormShow() {
  if (FFirstShown) return;
  if (!FBound->LoadFromFile()) FBound->InitializeFromForm(this);
  FBound->SelfToForm(this);
  FFirstShown = true;
  if (FProjects->Count() == 0) {
    FProjects->ProjectAdd()->SetProjectName(QStringLiteral("新しいプロジェクト"));
    FProjects->SaveToFile();
  }
  ShowPageButtons(false);
  FPanels->Attach(FToolBar);
  FPanels->Activate(pgProject);
  FProjectPage->ShowList();
  ShowProject();
  FScenarioPage->ShowScenario(FScenarioCharas.get(), FScenarioMsgs.get());
}

void TFormSerif::ShowPageButtons(bool Visible) {
  for (int i = 1; i < FPageButtons.size(); ++i) FPageButtons[i]->setVisible(Visible);
}

void TFormSerif::OpenProject(int Index) {
  if (Index < 0 || Index >= FProjects->Count()) return;
  const QString folder = FProjects->GetAbsoluteFolderByIndex(Index) + QStringLiteral("/");
  if (IsReading()) {
    // One read at a time; the last project asked for wins.
    FNextFolder = folder == (FReadAfterSave.isEmpty() ? FReadingFolder : FReadAfterSave) ? QString() : folder;
    return;
  }
  // A project another program had open is read again: the user opens it
  // again once that program let it go, and sees what it imported.
  if (folder != FSelectFolder || FInflow->HeldElsewhere()) {
    ReadProject(folder, FProjects->Items(Index)->ProjectName());
    return;
  }
  ShowPageButtons(true);
  FPanels->Activate(pgSerif);
}

void TFormSerif::ReadProject(const QString& Folder, const QString& Name) {
  if (FSceneSave.Busy() && Folder == FSavingFolder) {
    // Its own scenes are still being written: read what they write.
    FReadAfterSave = Folder;
    FReadAfterSaveName = Name;
    FProjectPage->ShowReading(QStringLiteral("「%1」を読み込んでいます…").arg(Name));
    return;
  }
  FReadingFolder = Folder;
  // Filled on the reading thread, emptied by the end on this one, so that
  // the scenes are freed where they live.
  auto read = std::make_shared<std::unique_ptr<TSerifSceneList>>();
  QThread* target = thread();
  auto work = [Folder, read, target] { *read = TSerifProject::ReadScenes(Folder, target); };
  auto done = [this, Folder, read](std::exception_ptr Error) {
    ProjectRead(Folder, std::move(*read), Error);
  };
  if (QFileInfo(Folder + kSerifSceneFile).size() <= kReadHereBytes) {
    FSceneRead.RunHere(work, done);
    return;
  }
  FProjectPage->ShowReading(QStringLiteral("「%1」を読み込んでいます…").arg(Name));
  FSceneRead.Start(std::move(work), std::move(done));
}

void TFormSerif::ProjectRead(const QString& Folder, std::unique_ptr<TSerifSceneList> Scenes,
                             std::exception_ptr Error) {
  FProjectPage->ShowReading(QString());
  const bool wanted = !FReadingFolder.isEmpty() && Folder == FReadingFolder;
  FReadingFolder.clear();
  const QString next = std::exchange(FNextFolder, QString());
  if (!next.isEmpty()) {
    // Another project was asked for while this one was read: it replaces it.
    Scenes.reset();
    for (int i = 0; i < FProjects->Count(); ++i)
      if (FProjects->GetAbsoluteFolderByIndex(i) + QStringLiteral("/") == next) OpenProject(i);
    return;
  }
  if (!wanted) return;
  std::unique_ptr<TSerifProject> project;
  try {
    if (Error) std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    ReportError(QStringLiteral("台本を開けません: %1").arg(ExceptionText(E)));
    return;
  }
  // Edits made to the open project while the new one was read go with it;
  // the saves the pages ask for meanwhile wait, and its scenes are written
  // once, below.
  FScenesAside = true;
  struct TAsideEnd {
    bool& Flag;
    ~TAsideEnd() { Flag = false; }
  } asideEnd{FScenesAside};
  FlushPages();
  // Small scenes are written here, before the switch: one that cannot be
  // written keeps its project open, edits and all. Large ones go aside.
  const bool aside = FProject && LineCount(FProject->Scenes()) > kSaveHereLines;
  FScenesAside = aside;
  if (!aside) {
    try {
      SaveScenes();
    } catch (const std::exception& E) {
      DebugLog(CannotSaveFileMessage(FProject->Scenes().Filename(), ExceptionText(E)));
    }
    // Whatever of the project left could not be written is asked about: it
    // goes with the switch unless written now.
    if (FProject && !FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに切り替える"), true,
                                                   FilesInFolder(FProject->Folder())))
      return;
  }
  try {
    project = TSerifProject::Open(Folder, std::move(Scenes));
  } catch (const std::exception& E) {
    // The open project stays as it is, and nothing is written over the
    // file that could not be read.
    ReportError(QStringLiteral("台本を開けません: %1").arg(ExceptionText(E)));
    FScenesAside = false;
    SaveScenes();
    return;
  }
  // The pages let go of the old project before it goes.
  FSelectFolder.clear();
  std::unique_ptr<TSerifProject> old = std::move(FProject);
  FProject = std::move(project);
  ShowProject();
  FScenesAside = false;
  if (aside) SaveScenesAside(old->TakeScenes());
  old.reset();
  FSelectFolder = Folder;
  ShowPageButtons(true);
  FPanels->Activate(pgSerif);
}

void TFormSerif::ShowProject() {
  TSerifProject* project = FProject.get();
  // The watchers follow the project; the watch state stays as it is. Its
  // lock is taken first: the pages show it read-only when another program
  // had it open first.
  FInflow->SetProject(project);
  const QString readOnly = FInflow->HeldElsewhere() ? kHeldElsewhereEdit : QString();
  if (project) project->Scenes().RefuseSaves(readOnly);
  FScenePage->SetReadOnly(readOnly);
  for (QWidget* page : {static_cast<QWidget*>(FEditPage), static_cast<QWidget*>(FCharaPage),
                        static_cast<QWidget*>(FWatcherPage), static_cast<QWidget*>(FConfigPage)}) {
    page->setEnabled(readOnly.isEmpty());
    page->setToolTip(readOnly);
  }
  if (project)
    FScenePage->ShowList(project->Folder(), &project->Scenes(), &project->Charas(), &project->Watchers(),
                         &project->Config());
  else
    FScenePage->ShowList(QString(), nullptr, nullptr, nullptr, nullptr);
  FEditPage->ShowList(project ? &project->Scenes() : nullptr, project ? &project->Charas() : nullptr);
  FWatcherPage->ShowList(project ? &project->Watchers() : nullptr);
  FStatusBar->ShowStatus(Watchers());
  ShowWatchTitle();
  FCharaPage->ShowList(project ? &project->Charas() : nullptr);
  FConfigPage->ShowItem(project ? &project->Config() : nullptr);
  FAliasPage->ShowList();
}

void TFormSerif::FlushProject() {
  if (!FProject) return;
  FlushPages();
  SaveScenes();
}

void TFormSerif::FlushPages() {
  if (!FProject) return;
  // An edit still open in a line is taken as it stands, a burst of key
  // edits is not left to its timer, and the lines' placements go with them.
  TSerifSceneMsgListBoxEditor* lines = FScenePage->SceneMsg()->Lbox();
  if (lines->IsEditing()) lines->EndEdit(true);
  if (FEditPage->Lbox()->IsEditing()) FEditPage->Lbox()->EndEdit(true);
  FScenePage->FlushChanges();
  FEditPage->FlushChanges();
}

void TFormSerif::SaveScenesAside(std::unique_ptr<TSerifSceneList> Scenes) {
  // The scenes of the project left go with the end, which frees them on
  // this thread.
  auto held = std::make_shared<std::unique_ptr<TSerifSceneList>>(std::move(Scenes));
  WriteScenesAside(**held, [held] { held->reset(); });
}

void TFormSerif::WriteScenesAside(TSerifSceneList& Scenes, std::function<void()> Ended) {
  if (!Scenes.SaveRefusal().isEmpty()) {
    DebugLog(CannotSaveFileMessage(Scenes.Filename(), Scenes.SaveRefusal()));
    if (Ended) Ended();
    return;
  }
  // One write at a time from this window; the file's own order keeps any
  // save of it asked later (a deletion, an import) from being overtaken.
  FSceneSave.Finish();
  // The values taken are freed by the worker too, once written.
  auto snapshot = std::make_shared<std::unique_ptr<const TSerifSceneFileSnapshot>>(
      std::make_unique<const TSerifSceneFileSnapshot>(Scenes.Snapshot()));
  const QString file = Scenes.Filename();
  auto save = std::make_shared<const TKnownFileBytes::TSave>(Scenes.Known().Ask(file));
  using TWritten = std::pair<TKnownFileBytes::TOutcome, QByteArray>;
  auto written = std::make_shared<std::optional<TWritten>>();
  FSavingFolder = QFileInfo(file).path() + QStringLiteral("/");
  FSceneSave.Start(
      [snapshot, save, written] {
        QByteArray bytes = (*snapshot)->Bytes();
        snapshot->reset();
        *written = TWritten(TKnownFileBytes::Write(*save, bytes), std::move(bytes));
      },
      [this, file, save, written, Ended](std::exception_ptr Error) {
        if (Ended) Ended();
        FSavingFolder.clear();
        try {
          if (Error) std::rethrow_exception(Error);
        } catch (const std::exception& E) {
          // A project deleted meanwhile has nowhere left to keep them.
          if (QFileInfo::exists(QFileInfo(file).path()))
            ReportError(CannotSaveFileMessage(file, ExceptionText(E)));
        }
        // The open project's scenes now match their file as written.
        if (*written && FProject && FProject->Scenes().Filename() == file)
          FProject->Scenes().Known().Ended(*save, (*written)->first, std::move((*written)->second));
        if (!FReadAfterSave.isEmpty()) {
          const QString folder = std::exchange(FReadAfterSave, QString());
          ReadProject(folder, std::exchange(FReadAfterSaveName, QString()));
        }
      });
}

void TFormSerif::DropProject() {
  // The folder is gone: what the project still owed it is dropped, not
  // written (a write would make the folder again).
  FInflow->SetProject(nullptr);
  FScenePage->SceneMsg()->TimerKeySave().stop();
  FEditPage->TimerKeySave().stop();
  FSelectFolder.clear();
  std::unique_ptr<TSerifProject> old = std::move(FProject);
  ShowProject();
  old.reset();
  ShowPageButtons(false);
  FPanels->Activate(pgProject);
}

void TFormSerif::ProjectDeleted(const QString& Folder) {
  // A project being read or waiting to be is not opened once it is gone.
  if (Folder + QStringLiteral("/") == FReadingFolder) FReadingFolder.clear();
  if (Folder + QStringLiteral("/") == FNextFolder) FNextFolder.clear();
  if (Folder + QStringLiteral("/") == FReadAfterSave) {
    FReadAfterSave.clear();
    FProjectPage->ShowReading(QString());
  }
  if (!FSelectFolder.isEmpty() && Folder + QStringLiteral("/") == FSelectFolder) DropProject();
}

bool TFormSerif::IsWatching() const { return FProject && FProject->Watchers().IsStartd(); }

TSerifWatcherList* TFormSerif::Watchers() { return FProject ? &FProject->Watchers() : nullptr; }

void TFormSerif::WatcherChange() {
  // A changed folder or delay must not go on running unnoticed: watching
  // stops, and the status bar shows it.
  if (FProject) FProject->Watchers().Stop();
  FStatusBar->ShowStatus(Watchers());
  ShowWatchTitle();
}

void TFormSerif::WatchStateChange(int State) {
  FInflow->SetWatchState(State);
  FStatusBar->ShowStatus(Watchers());
  ShowWatchTitle();
}

void TFormSerif::ShowWatchTitle() {
  // With a notification area a close hides the window there; without one
  // the window stays open while watching, and the title tells the user why.
  // The title may be the one the tool registry gave; only the mark changes.
  const bool tray = TrayAvailable && TrayAvailable();
  QString title = windowTitle();
  if (title.endsWith(kWatchMark)) title.chop(kWatchMark.size());
  setWindowTitle(IsWatching() && !tray ? title + kWatchMark : title);
}

void TFormSerif::SaveScenes() {
  if (!FProject || FScenesAside) return;
  TSerifSceneList& scenes = FProject->Scenes();
  // Making the text of many lines takes longer than a frame: their values
  // are taken here and the file is made and written aside.
  if (!scenes.Filename().isEmpty() && LineCount(scenes) > kSaveHereLines)
    WriteScenesAside(scenes, nullptr);
  else
    scenes.SaveToFile();
}

void TFormSerif::SaveCharas() {
  if (FProject) FProject->Charas().SaveToFile();
}

void TFormSerif::SaveConfig() {
  if (FProject) FProject->Config().SaveToFile();
}

void TFormSerif::EnterPosChange() {
  if (!FProject) return;
  SaveConfig();
  FScenePage->SetLinePosition(FProject->Config().EnterPos());
  SaveScenes();
  FScenePage->View();
}

void TFormSerif::PanelChange(int Index) {
  // The editor may have changed the placed lines since the last look.
  if (Index == pgEdit && FEditPage) FEditPage->ViewList();
}

void TFormSerif::Saving(const std::function<void()>& Save) {
  // The failure stays in view under the status bar until a later save of
  // the file succeeds; the edit itself stays in the window.
  try {
    Save();
  } catch (const Exception& E) {
    DebugLog(E.Message());
  }
}

void TFormSerif::ReportError(const QString& Message) {
  DebugLog(Message);
  if (OnError) OnError(Message);
}

void TFormSerif::closeEvent(QCloseEvent* Event) {
  bool hidden = false;
  RunLogged(QStringLiteral("FormClose"), TExceptionLog::ClassAndMessage, [&] { hidden = FormClose(); });
  if (hidden)
    Event->ignore();
  else
    Event->accept();
}

bool TFormSerif::FormClose() {
  if (!FRequestClose && IsWatching()) {
    // The watchers go on importing; the window must stay reachable, so
    // without a notification area it only minimises.
    if (TrayAvailable && TrayAvailable()) {
      FTray->show();
      hide();
    } else {
      // Nothing could bring back a hidden or minimised window where no
      // notification area and no task bar are: it stays open, and its
      // title says why.
      ShowWatchTitle();
      raise();
      activateWindow();
    }
    return true;
  }
  // A project still being read is not opened behind a closed window, and
  // the scenes of the one left last are on disk before it goes.
  FReadingFolder.clear();
  FNextFolder.clear();
  FReadAfterSave.clear();
  FSceneSave.Finish();
  RunLogged(QStringLiteral("FlushProject"), TExceptionLog::ClassAndMessage, [this] { FlushProject(); });
  // A failure to write them is still told while the window is there.
  FSceneSave.Finish();
  // Values that could not be written are not dropped without asking; a
  // close that cannot be refused (the plug-in's unload) offers no cancel.
  if (!FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに閉じる"), !FRequestClose)) return true;
  FBound->FormToSelf(this);
  FBound->SaveToFile();
  FTray->hide();
  return false;
}

void TFormSerif::TraySerifClick() {
  showNormal();
  raise();
  activateWindow();
  FTray->hide();
}

void TFormSerif::RequestClose() {
  FRequestClose = true;
  close();
}

void TFormSerif::FormDestroy() {
  // Pages are children and go after this; none may reach the models again.
  // A page may already be gone: each is guarded.
  if (FProjectPage) {
    FProjectPage->OnProjectOpen = nullptr;
    if (FProjectPage->ListBox()) FProjectPage->ListBox()->OnProjectDelete = nullptr;
  }
  if (FCharaPage) FCharaPage->OnChange = nullptr;
  if (FConfigPage) {
    FConfigPage->OnChange = nullptr;
    FConfigPage->OnEnterPosChange = nullptr;
  }
  if (FPanels) FPanels->OnChange = nullptr;
  if (FScenePage) {
    FScenePage->OnChange = nullptr;
    FScenePage->OnCharaChange = nullptr;
    if (FScenePage->SceneMsg()) FScenePage->SceneMsg()->SetSerif(nullptr);
  }
  if (FEditPage) {
    FEditPage->OnChange = nullptr;
    FEditPage->SetSerif(nullptr);
  }
  if (FWatcherPage) FWatcherPage->OnChange = nullptr;
  if (FStatusBar) {
    FStatusBar->OnChange = nullptr;
    FStatusBar->OnDismiss = nullptr;
  }
  FInflow->OnLines = nullptr;
  FInflow->OnAutoSend = nullptr;
  FInflow->OnWatchText = nullptr;
  FInflow->OnCharaChange = nullptr;
  FInflow->HasTarget = nullptr;
  FInflow->SetProject(nullptr);
  if (FScenePage) FScenePage->FlushChanges();
  if (FAliasPage) FAliasPage->SetSerif(nullptr);
  // Written here, after any write still running aside, which holds older
  // values.
  FSceneSave.Abandon();
  if (FProject && !FScenesAside && !FProject->Scenes().Filename().isEmpty()) FProject->Scenes().SaveToFile();
}
