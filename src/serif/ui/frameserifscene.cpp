/*
 * Joins the scene tabs and the line list of one project into a page. A tab selection arrives
 * through OnSelectScene and puts that scene's lines into the list; changes from either part leave
 * through the single OnChange. ShowList switches projects, and its order matters: waiting edits
 * are saved while FScenes still names the old project. The lists are borrowed pointers, so the
 * owner must keep them alive while they are shown.
 */
#include "serif/ui/frameserifscene.h"

#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifscenetab.h"

TFrameSerifScene::TFrameSerifScene(QWidget* AOwner) : QWidget(AOwner) {
  FPanelTab = new QWidget(this);
  FSceneTab = new TFrameSerifSceneTab(FPanelTab);
  auto* tabLayout = new QVBoxLayout(FPanelTab);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->addWidget(FSceneTab);
  FSceneMsg = new TFrameSerifSceneMsg(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanelTab);
  layout->addWidget(FSceneMsg, 1);

  FSceneTab->OnSelectScene = [this](QObject*, TSerifSceneItem* Scene) { ShowScene(Scene); };
  FSceneTab->OnChange = [this](QObject*) { Change(); };
  FSceneMsg->OnChange = [this](QObject*) { Change(); };
  FSceneMsg->OnCharaChange = [this](QObject*) {
    if (OnCharaChange) OnCharaChange(this);
  };
}

// The child frames are deleted by the QWidget base, after this class's own members are gone.
// Clearing the callbacks keeps a late report from calling into destroyed members.
TFrameSerifScene::~TFrameSerifScene() {
  OnChange = nullptr;
  OnCharaChange = nullptr;
  FSceneTab->OnSelectScene = nullptr;
  FSceneTab->OnChange = nullptr;
  FSceneMsg->OnChange = nullptr;
  FSceneMsg->OnCharaChange = nullptr;
}

void TFrameSerifScene::Change() {
  if (OnChange) OnChange(this);
}

// Saves the list directly instead of going through OnChange. The timer is stopped first, so the
// same edit is not reported again later. A list without a file name is not written.
void TFrameSerifScene::FlushChanges() {
  if (!FSceneMsg->SavePending()) return;
  FSceneMsg->TimerKeySave().stop();
  if (FScenes)
    RunGuarded(QStringLiteral("SerifScene save"), [this] {
      if (!FScenes->Filename().isEmpty()) FScenes->SaveToFile();
    });
}

void TFrameSerifScene::SetReadOnly(const QString& Why) {
  FSceneTab->SetReadOnly(Why);
  FSceneMsg->SetReadOnly(Why);
}

void TFrameSerifScene::ShowList(const QString& ProjectFolder, TSerifSceneList* Scenes,
                                TSerifCharaList* Charas, TSerifWatcherList* Watchers,
                                TSerifConfigItem* Config) {
  // What the shown project still owes its file goes there, not into the
  // next project's.
  FlushChanges();
  FProjectFolder = ProjectFolder;
  FScenes = Scenes;
  FCharas = Charas;
  FWatchers = Watchers;
  FConfig = Config;
  FSelectScene = nullptr;
  FSceneMsg->SetScenes(Scenes);
  // Null lists empty the list box, so no row still points at the previous project's lines while
  // the tabs are rebuilt.
  FSceneMsg->ShowList(FProjectFolder, nullptr, nullptr, nullptr);
  if (FScenes && FScenes->Count() == 0) {
    FScenes->AddNew()->SetName(QStringLiteral("01"));
    RunGuarded(QStringLiteral("SerifScene first scene"), [this] {
      if (!FScenes->Filename().isEmpty()) FScenes->SaveToFile();
    });
  }
  FSceneTab->ShowTab(FScenes);
  ShowScene(FSceneTab->GetSelectSeen());
}

void TFrameSerifScene::ShowScene(TSerifSceneItem* Scene) {
  // A waiting key edit is reported before the scene changes. Showing the same scene again leaves
  // the timer running.
  if (Scene != FSelectScene) FSceneMsg->FlushKeySave();
  FSelectScene = Scene;
  FSceneMsg->ShowList(FProjectFolder, Scene ? &Scene->Msgs() : nullptr, FCharas, FConfig);
}

// Changes the line data only; View() is what fills the list again.
void TFrameSerifScene::SetLinePosition(int LineIndex) {
  if (FSelectScene) FSelectScene->Msgs().SetLinePosition(LineIndex);
}

void TFrameSerifScene::View() {
  if (FSelectScene) FSceneMsg->View();
}

bool TFrameSerifScene::AddsMsg(const TSerifSceneMsgList& Msgs) {
  if (!FSelectScene) return false;
  FSceneMsg->AddList(Msgs);
  return true;
}

void TFrameSerifScene::SetAutoSend(bool Value) { FSceneMsg->SetAutoSend(Value); }
