#include "serif/serifinflow.h"

#include <QFileInfo>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "serif/serifproject.h"

namespace {

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice import: ") + Text); }

}  // namespace

TSerifInflow::~TSerifInflow() { Route(false); }

void TSerifInflow::Route(bool On) {
  if (!FProject) return;
  TSerifWatcherList& watchers = FProject->Watchers();
  if (!On) {
    watchers.Stop();
    watchers.OnDetectedFiles = nullptr;
    watchers.OnWaitFiles = nullptr;
    watchers.OnHalfPairs = nullptr;
    return;
  }
  watchers.OnDetectedFiles = [this](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
    Detected(Sender, Files, ErrLine);
  };
  watchers.OnWaitFiles = [this](TSerifWatcherItem*) {
    if (OnWatchText) OnWatchText(QStringLiteral("解析中"));
  };
  watchers.OnHalfPairs = [this](TSerifWatcherItem*, const QStringList& Names) {
    // A pair whose wave is still being written waits among the halves; the
    // user hears of its wave, not of a missing partner.
    QStringList alone, unfinished;
    for (const QString& name : Names)
      if (!FAnalyzer.IsUnfinishedPair(name))
        alone << name;
      else if (name.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        unfinished << name;
    QStringList parts;
    if (!alone.isEmpty()) parts << QStringLiteral("対のないファイル: ") + alone.join(u' ');
    if (!unfinished.isEmpty()) parts << QStringLiteral("書き込みの終わらない音声: ") + unfinished.join(u' ');
    FHalfNotice = parts.join(QStringLiteral(" / "));
    ShowNotice();
  };
  FHalfNotice.clear();
  FNotice.clear();
  if (FState != 0) {
    watchers.Start();
    // Pairs that were there before watching began are left where they are;
    // the user hears that they wait, so no file sits there unnoticed.
    int waiting = 0;
    for (const TSerifWatcherItem* watcher : watchers)
      if (watcher->IsRunning()) waiting += int(watcher->PairsAtStart().size());
    if (waiting > 0) FNotice = QStringLiteral("取り込まれていない音声: %1組").arg(waiting);
    ShowNotice();
  } else {
    watchers.Stop();
  }
}

void TSerifInflow::ShowNotice() {
  if (!OnWatchText) return;
  QStringList parts;
  if (!FNotice.isEmpty()) parts << FNotice;
  if (!FHalfNotice.isEmpty()) parts << FHalfNotice;
  OnWatchText(parts.join(QStringLiteral(" / ")));
}

void TSerifInflow::SetProject(TSerifProject* Project) {
  if (Project == FProject) return;
  Route(false);
  FProject = Project;
  // What a killed import left is finished now, while the lines read from
  // disk are exactly the saved ones.
  if (FProject && !FProject->Folder().isEmpty() &&
      !FAnalyzer.Settle(FProject->Folder(), NamedVoiceFiles(FProject->Scenes())))
    Log(FAnalyzer.Problems().join(u' '));
  Route(true);
}

void TSerifInflow::SetWatchState(int State) {
  FState = State;
  if (OnAutoSend) OnAutoSend(FState == 2);
  Route(FProject != nullptr);
}

void TSerifInflow::Detected(TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
  // A pass that found nothing new keeps what the status says.
  if (Files.isEmpty()) {
    ErrLine = -1;
    ShowNotice();
    return;
  }
  FNotice.clear();
  ShowNotice();
  if (!FProject || !HasTarget || !HasTarget()) {
    // No scene to take the lines: the files stay, and the chain ends.
    ErrLine = -1;
    return;
  }
  TSerifCharaList& charas = FProject->Charas();
  TSerifSceneList& scenes = FProject->Scenes();
  const int castBefore = charas.Count();
  FAnalyzer.Execute(FMsgs, charas, FProject->Folder(), Files, FProject->Config(), ErrLine,
                    &Sender->FileAfters());
  Sender->KeepPending(FAnalyzer.PendingFiles());
  Sender->KeepHalfPairs(FAnalyzer.HalfFiles());
  if (FMsgs.Count() > 0 && OnLines) OnLines(FMsgs);

  // The documents that name the copies are on disk before any source is
  // deleted; a failed save deletes nothing, and the journal lets a later
  // import finish the work.
  const bool castChanged = charas.Count() != castBefore;
  bool saved = true;
  TSerifVoiceFiles& files = FAnalyzer.Files();
  QString saving;
  try {
    if (castChanged || FMsgs.Count() > 0) {
      saving = charas.Filename();
      charas.SaveToFile();
      files.Step(QStringLiteral("save"), saving);
    }
    if (FMsgs.Count() > 0 || FAnalyzer.HasJournal(FProject->Folder())) {
      saving = scenes.Filename();
      scenes.SaveToFile();
      files.Step(QStringLiteral("save"), saving);
    }
  } catch (const Exception& e) {
    saved = false;
    Log(e.Message() + QStringLiteral("; the watched files stay"));
  }
  if (saved && FAnalyzer.HasJournal(FProject->Folder()))
    FAnalyzer.Settle(FProject->Folder(), NamedVoiceFiles(scenes));
  QStringList problems = FAnalyzer.Problems();
  if (!saved) problems << QStringLiteral("保存できません: ") + QFileInfo(saving).fileName();
  if (castChanged || FMsgs.Count() > 0) {
    if (OnCharaChange) OnCharaChange();
  }
  FMsgs.Clear();
  FNotice = problems.join(QStringLiteral(" / "));
  ShowNotice();
}
