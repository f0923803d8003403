#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/projectmanagerlistbox.h"
#include "serif/serifprojectlist.h"

class QLabel;
class QToolBar;

// The project page ("台本"): the dialogue projects with buttons to add, copy,
// delete, rename and move them; a double click opens one. The project list
// is the window's (not owned). User-interface thread only.
class TFrameSerifProject : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifProject(QWidget* AOwner = nullptr);
  ~TFrameSerifProject() override;

  void SetProjects(TSerifProjectList* Projects);
  // Fills the list and selects the first row.
  void ShowList();
  // Says what the window is reading under the list; empty hides it.
  void ShowReading(const QString& Text);
  QLabel* ReadingLabel() const { return FReading; }
  // What the last copy made, until another button acts; hidden when empty.
  QLabel* NoteLabel() const { return FNote; }

  void tsAddClick();
  void tbCopyClick();
  void tbDeleteClick();
  void tbReNameClick();
  void tbUpClick();
  void tbDownClick();

  TProjectManagerListBox<TSerifProjectItem>* ListBox() const { return FListBox; }
  QToolBar* ToolBar() const { return FToolBar; }

  std::function<void(QObject* Sender, int Index)> OnProjectOpen;

 private:
  QToolBar* FToolBar;
  void ShowNote(const QString& Text);
  // Runs a button's operation of the list.
  void Run(void (TProjectManagerListBoxBase::*Item)());

  QLabel* FReading;
  QLabel* FNote;
  QPointer<TProjectManagerListBox<TSerifProjectItem>> FListBox;
  TSerifProjectList* FProjects = nullptr;
};
