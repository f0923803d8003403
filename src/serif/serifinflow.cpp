#include "serif/serifinflow.h"

#include "serif/serifproject.h"

TSerifInflow::~TSerifInflow() { Route(false); }

void TSerifInflow::Route(bool On) {
  if (!FProject) return;
  TSerifWatcherList& watchers = FProject->Watchers();
  if (!On) {
    watchers.Stop();
    watchers.OnDetectedFiles = nullptr;
    watchers.OnWaitFiles = nullptr;
    return;
  }
  watchers.OnDetectedFiles = [this](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
    Detected(Sender, Files, ErrLine);
  };
  watchers.OnWaitFiles = [this](TSerifWatcherItem*) {
    if (OnWatchText) OnWatchText(QStringLiteral("解析中"));
  };
  if (FState != 0)
    watchers.Start();
  else
    watchers.Stop();
}

void TSerifInflow::SetProject(TSerifProject* Project) {
  if (Project == FProject) return;
  Route(false);
  FProject = Project;
  Route(true);
}

void TSerifInflow::SetWatchState(int State) {
  FState = State;
  if (OnAutoSend) OnAutoSend(FState == 2);
  Route(FProject != nullptr);
}

void TSerifInflow::Detected(TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
  if (OnWatchText) OnWatchText(QString());
  if (!FProject || !HasTarget || !HasTarget()) {
    // No scene to take the lines: the files stay, and the chain ends.
    ErrLine = -1;
    return;
  }
  TSerifCharaList& charas = FProject->Charas();
  const int castBefore = charas.Count();
  FAnalyzer.Execute(FMsgs, charas, FProject->Folder(), Files, FProject->Config(), ErrLine,
                    &Sender->FileAfters());
  Sender->KeepPending(FAnalyzer.PendingFiles());
  // Lines come back also from a partly failed run: their sources may be
  // gone, so they are kept and written in every case.
  if (FMsgs.Count() > 0) {
    if (OnLines) OnLines(FMsgs);
    FProject->Scenes().SaveToFile();
  }
  if (charas.Count() != castBefore || FMsgs.Count() > 0) {
    charas.SaveToFile();
    if (OnCharaChange) OnCharaChange();
  }
  FMsgs.Clear();
}
