#pragma once

#include <QWidget>
#include <functional>

#include "controls/projectmanagerlistbox.h"
#include "music/musicproject.h"

class TFrameToolBarAction;

// The first page of the music window: the project list with its action bar
// (open a music file, replace it, copy, delete, refresh, move). Opening,
// replacing and refreshing are the window's; the page reports them through
// its events. Each event is raised only when a handler is set.
// User-interface thread only.
class TFrameMusicProject : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicProject(QWidget* AOwner = nullptr);
  ~TFrameMusicProject() override;

  // The window's project list; not owned.
  TMusicProjectList* Projects() const { return FProjects; }
  void SetProjects(TMusicProjectList* Value);
  // The selected line, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int Value);

  // The project the window has open (not owned), so that deleting it here
  // closes it: OnProjectClose is raised and OpenProject becomes null.
  TMusicProjectItem* OpenProject() const { return FOpenProject; }
  void SetOpenProject(TMusicProjectItem* Value) { FOpenProject = Value; }

  // Refills the list with the projects' names, selects the first line and
  // rebuilds the action bar, whose actions are enabled only where they can
  // act on the selection.
  void ShowList();

  TFrameToolBarAction* FrameToolBar() const { return FFrameToolBar; }
  TProjectManagerListBox<TMusicProjectItem>* ListBox() const { return FListBox; }

  // Double click on a line: its index.
  std::function<void(QObject* Sender, int Index)> OnProjectOpen;
  // The refresh action with a line selected: its index.
  std::function<void(QObject* Sender, int Index)> OnProjectDeleteIni;
  // The open action: the window asks for a music file and adds a project.
  std::function<void(QObject* Sender)> OnFileOpenClick;
  // The replace action: the window replaces the selected project's music file.
  std::function<void(QObject* Sender)> OnFileCopyOpenClick;
  // The list changed here (a copy, a delete, a move).
  std::function<void(QObject* Sender)> OnProjectChange;
  // The open project was deleted here (by the action bar or the list's
  // Delete key); the window closes it and resets its pages.
  std::function<void(QObject* Sender)> OnProjectClose;

 private:
  void BuildToolBar();
  // Enables each action that has something to act on: all but "open" need
  // a selected line, and a move a line to move past.
  void UpdateActions();
  void Copy();
  void Delete();
  void Refresh();
  void Move(bool Up);
  void ProjectChanged();

  QWidget* FPanelTool;
  TFrameToolBarAction* FFrameToolBar;
  TMusicProjectList* FProjects = nullptr;
  TProjectManagerListBox<TMusicProjectItem>* FListBox;
  TMusicProjectItem* FOpenProject = nullptr;
};
