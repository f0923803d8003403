#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "serif/serifanalyzer.h"
#include "serif/serifprojectlock.h"
#include "serif/serifscenemsgitem.h"

class TSerifProject;
class TSerifWatcherItem;

// Carries what the open project's watchers settle into its scenes: the
// dialogue window's import handler. It starts and stops the watchers for
// the watch state, runs the analyzer on every batch, hands the new lines to
// the scene page, writes "Charas.ini" and "Scene.ini", and only then lets
// the analyzer delete the watched files. Imports arrive only while a scene
// takes them (HasTarget); otherwise the files stay in the watched folder.
// What the user must know (files refused, a failed save, half pairs that
// wait too long, pairs left from before watching began) goes to the status
// bar's watch text. Only one program watches and imports into a project at
// a time: the first to have it open holds the project's "Watch.lock" until
// it lets the project go; a program that opens it meanwhile keeps its
// watchers stopped, and its watch text says so.
// Pairs whose import was rolled back (the journal names them) go in as soon
// as the watchers start. User-interface thread only.
class TSerifInflow {
 public:
  TSerifInflow() = default;
  // Stops the watchers of the project it still has, which must be alive.
  ~TSerifInflow();
  TSerifInflow(const TSerifInflow&) = delete;
  TSerifInflow& operator=(const TSerifInflow&) = delete;

  // The project whose watchers run and into which imports go (not owned;
  // null for none). The previous project's watchers are stopped and its
  // lock given up first; the new project's lock is taken, and its watchers
  // start when watching is on, unless another program has it open.
  void SetProject(TSerifProject* Project);
  TSerifProject* Project() const { return FProject; }
  // True while another program had the project open first: this one may
  // neither import into it nor write its files.
  bool HeldElsewhere() const { return FHeldElsewhere; }

  // The status bar's state: 0 stops the watchers and the inflow; 1 starts
  // the watchers with the inflow off; 2 starts them with the inflow on
  // (every import is sent to the editor at once).
  void SetWatchState(int State);
  int WatchState() const { return FState; }

  // A problem an import met stays in the watch text, whatever imports come
  // after it, until it is resolved (a later save succeeds, the pairs left
  // from before watching are gone) or the user dismisses it here.
  void DismissNotices();

  TSerifAnalyzer& Analyzer() { return FAnalyzer; }

  // True when a scene is shown that takes imported lines.
  std::function<bool()> HasTarget;
  // The lines of one import, for the scene page (AddsMsg).
  std::function<void(const TSerifSceneMsgList& Msgs)> OnLines;
  // The inflow was switched on or off (the line page's AutoSend).
  std::function<void(bool AutoSend)> OnAutoSend;
  // The status bar's watch text: "解析中" while a burst settles, then the
  // problems that still stand, empty when there are none.
  std::function<void(const QString& Text)> OnWatchText;
  // New speakers joined the cast (written already): show it again.
  std::function<void()> OnCharaChange;

 private:
  void Detected(TSerifWatcherItem* Sender, const QStringList& Files, int& ErrLine);
  void Route(bool On);
  void ShowNotice();
  void KeepProblems(const QStringList& Problems);
  int PairsLeftFromStart() const;
  void StartWatchers();

  TSerifProject* FProject = nullptr;
  int FState = 0;
  TSerifAnalyzer FAnalyzer;
  TSerifSceneMsgList FMsgs;
  QList<QPair<QString, QStringList>> FProblems;  // kind, file names: every import's, until dismissed
  bool FBusy = false;                            // a burst is settling
  bool FStartDismissed = false;                  // the pairs left from before watching
  QString FHalfNotice;                           // the half pairs that waited too long
  TSerifProjectLock FLock;                       // held while the project is open here
  bool FHeldElsewhere = false;                   // another program had the project open first
  QString FLockNotice;                           // another program has the project open
};
