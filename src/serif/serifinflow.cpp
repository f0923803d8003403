#include "serif/serifinflow.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "serif/serifproject.h"

namespace {

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice import: ") + Text); }

const QString kSaveProblem = QStringLiteral("保存できません");
const QString kNoSpaceProblem = QStringLiteral("ディスクの空きがありません");
const QString kHeldElsewhere = QStringLiteral(
    "別のプログラムがこの台本を開いています: "
    "ここでは取り込みません（そちらで閉じてから、台本を開き直してください）");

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
    watchers.OnFolderRestart = nullptr;
    FLock.Release();
    return;
  }
  watchers.OnDetectedFiles = [this](TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
    Detected(Sender, Files, ErrLine);
  };
  watchers.OnWaitFiles = [this](TSerifWatcherItem*) {
    FBusy = true;
    ShowNotice();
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
  watchers.OnFolderRestart = [this](TSerifWatcherItem*) {
    // Another folder's pairs: the user hears of them even after closing
    // the notice about the earlier ones.
    FStartDismissed = false;
    ShowNotice();
  };
  FHalfNotice.clear();
  FProblems.clear();
  FBusy = false;
  FStartDismissed = false;
  if (FState != 0)
    StartWatchers();
  else
    watchers.Stop();
}

void TSerifInflow::StartWatchers() {
  TSerifWatcherList& watchers = FProject->Watchers();
  if (FHeldElsewhere) {
    // The watchers stay stopped, so the status bar goes back to waiting;
    // the watch text says why. The scenes read while the other program
    // had the project may lack its imports, and an import here would save
    // over them: only a project opened again may watch.
    watchers.Stop();
    FLockNotice = kHeldElsewhere;
    ShowNotice();
    return;
  }
  watchers.Start();
  const QStringList rolledBack = FAnalyzer.RolledBackSources(FProject->Folder());
  if (!rolledBack.isEmpty())
    for (TSerifWatcherItem* watcher : watchers)
      if (watcher->IsRunning()) watcher->Resume(rolledBack);
  ShowNotice();
}

int TSerifInflow::PairsLeftFromStart() const {
  // Pairs that were there before watching began are left where they are;
  // the user hears that they wait, so no file sits there unnoticed, until
  // they are taken away.
  if (!FProject || FState == 0) return 0;
  int waiting = 0;
  for (const TSerifWatcherItem* watcher : FProject->Watchers()) {
    if (!watcher->IsRunning()) continue;
    const QString folder = QDir::cleanPath(watcher->Folder()) + u'/';
    for (const QString& base : watcher->PairsAtStart())
      if (QFileInfo::exists(folder + base + QStringLiteral(".txt"))) ++waiting;
  }
  return waiting;
}

void TSerifInflow::KeepProblems(const QStringList& Problems) {
  for (const QString& text : Problems) {
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    const QString kind = colon < 0 ? text : text.left(colon);
    const QStringList names = colon < 0 ? QStringList() : text.mid(colon + 2).split(u' ', Qt::SkipEmptyParts);
    auto it =
        std::find_if(FProblems.begin(), FProblems.end(), [&](const auto& P) { return P.first == kind; });
    if (it == FProblems.end()) {
      FProblems.append({kind, names});
      continue;
    }
    for (const QString& name : names)
      if (!it->second.contains(name)) it->second << name;
  }
}

void TSerifInflow::DismissNotices() {
  FProblems.clear();
  FLockNotice.clear();
  FHalfNotice.clear();
  FStartDismissed = true;
  ShowNotice();
}

void TSerifInflow::ShowNotice() {
  if (!OnWatchText) return;
  QStringList parts;
  if (!FLockNotice.isEmpty()) parts << FLockNotice;
  if (FBusy) parts << QStringLiteral("解析中");
  const int waiting = FStartDismissed ? 0 : PairsLeftFromStart();
  if (waiting > 0) parts << QStringLiteral("取り込まれていない音声: %1組").arg(waiting);
  for (const auto& problem : std::as_const(FProblems)) {
    QString part = problem.second.isEmpty()
                       ? problem.first
                       : problem.first + QStringLiteral(": ") + problem.second.join(u' ');
    if (problem.first == kNoSpaceProblem) part += QStringLiteral("（空きができしだい取り込みます）");
    parts << part;
  }
  if (!FHalfNotice.isEmpty()) parts << FHalfNotice;
  OnWatchText(parts.join(QStringLiteral(" / ")));
}

void TSerifInflow::SetProject(TSerifProject* Project) {
  if (Project == FProject) return;
  Route(false);
  FProject = Project;
  FLockNotice.clear();
  FHeldElsewhere = false;
  // The project is this program's while it is open here, unless another
  // program opened it first. What a killed import left is finished now,
  // while the lines read from disk are exactly the saved ones; not when
  // another program has the project, whose import in progress names
  // copies that its scene file does not name yet.
  if (FProject && !FProject->Folder().isEmpty()) {
    FHeldElsewhere = FLock.Take(FProject->Folder()) == TSerifProjectLock::TTake::HeldElsewhere;
    if (FHeldElsewhere) {
      Log(QStringLiteral("another program has \"%1\" open; nothing is imported here")
              .arg(FProject->Folder()));
      FLockNotice = kHeldElsewhere;
    } else if (!FAnalyzer.Settle(FProject->Folder(), NamedVoiceFiles(FProject->Scenes()))) {
      Log(FAnalyzer.Problems().join(u' '));
    }
  }
  Route(true);
  if (FHeldElsewhere) ShowNotice();
}

void TSerifInflow::SetWatchState(int State) {
  FState = State;
  if (OnAutoSend) OnAutoSend(FState == 2);
  Route(FProject != nullptr);
}

void TSerifInflow::Detected(TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine) {
  // A pass that found nothing new keeps what the status says.
  FBusy = false;
  if (Files.isEmpty()) {
    ErrLine = -1;
    ShowNotice();
    return;
  }
  if (!FProject || !HasTarget || !HasTarget()) {
    // No scene to take the lines: the files stay, and the chain ends.
    ErrLine = -1;
    ShowNotice();
    return;
  }
  TSerifCharaList& charas = FProject->Charas();
  TSerifSceneList& scenes = FProject->Scenes();
  const int castBefore = charas.Count();
  FAnalyzer.Execute(FMsgs, charas, FProject->Folder(), Files, FProject->Config(), ErrLine,
                    &Sender->FileAfters());
  Sender->KeepPending(FAnalyzer.PendingFiles());
  Sender->KeepHalfPairs(FAnalyzer.HalfFiles());
  // Tried again until there is room; the status says so meanwhile.
  Sender->RetryLater(FAnalyzer.NoSpaceFiles());
  if (FAnalyzer.NoSpaceFiles().isEmpty() && FMsgs.Count() > 0)
    FProblems.removeIf([](const auto& P) { return P.first == kNoSpaceProblem; });
  if (FMsgs.Count() > 0 && OnLines) OnLines(FMsgs);

  // The documents that name the copies are on disk before any source is
  // deleted; a failed save deletes nothing, and the journal lets a later
  // import finish the work.
  const bool castChanged = charas.Count() != castBefore;
  bool saved = true;
  bool wrote = false;
  TSerifVoiceFiles& files = FAnalyzer.Files();
  QString saving;
  try {
    if (castChanged || FMsgs.Count() > 0) {
      saving = charas.Filename();
      charas.SaveToFile();
      wrote = true;
      files.Step(QStringLiteral("save"), saving);
    }
    if (FMsgs.Count() > 0 || FAnalyzer.HasJournal(FProject->Folder())) {
      saving = scenes.Filename();
      scenes.SaveToFile();
      wrote = true;
      files.Step(QStringLiteral("save"), saving);
    }
  } catch (const Exception& e) {
    saved = false;
    Log(e.Message() + QStringLiteral("; the watched files stay"));
  }
  if (saved && FAnalyzer.HasJournal(FProject->Folder()))
    FAnalyzer.Settle(FProject->Folder(), NamedVoiceFiles(scenes));
  QStringList problems = FAnalyzer.Problems();
  if (!saved)
    problems << QStringLiteral("%1: %2").arg(kSaveProblem, QFileInfo(saving).fileName());
  else if (wrote)  // what could not be saved before is on disk now
    FProblems.removeIf([](const auto& P) { return P.first == kSaveProblem; });
  if (castChanged || FMsgs.Count() > 0) {
    if (OnCharaChange) OnCharaChange();
  }
  FMsgs.Clear();
  KeepProblems(problems);
  ShowNotice();
}
