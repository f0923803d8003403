#pragma once

#include <QLineEdit>
#include <functional>
#include <memory>

#include "controls/listboxedit.h"
#include "controls/savefailureview.h"
#include "persistence/projectmanager.h"

class TFormConfirmDialog;
class TShortcutAction;

// The project list of a tool's project page, without its project type: a
// striped list box whose rows are project names, with the keys Ctrl+Up,
// Ctrl+Down, F2, Ctrl+D, Ctrl+C and Delete bound to the item operations.
// User-interface thread only.
class TProjectManagerListBoxBase : public TListBoxEditColor {
  Q_OBJECT
 public:
  explicit TProjectManagerListBoxBase(QWidget* AOwner = nullptr);
  ~TProjectManagerListBoxBase() override;

  virtual QString GetFileNames(int Index) = 0;
  virtual void SetFileNames(int Index, const QString& Value) = 0;
  QString FileNames(int Index) { return GetFileNames(Index); }

  virtual void ItemAdd() = 0;
  virtual void ItemCopy() = 0;
  virtual void ItemDelete() = 0;
  virtual void ItemReName() = 0;
  virtual void ItemUp() = 0;
  virtual void ItemDown() = 0;
  // Writes the project list file.
  virtual void SaveToFile() = 0;

  // Appends a row showing Project's name and carrying it; the owning page
  // fills the rows this way after assigning the projects.
  void AddRow(TProjectInfo* Project);
  // The project row Index carries; null outside the rows.
  TProjectInfo* RowProject(int Index) const;
  // The selected row, -1 when none.
  int SelectedIndex() const;
  TFormConfirmDialog* Dialog() const { return FDialog; }
  TShortcutAction& Shortcuts() const { return *FShortcuts; }

  // After ItemDelete removed a project, by button or by key: the project,
  // already freed (compare the pointer, never follow it), and its absolute
  // folder, so that the page can close the project if it was open.
  std::function<void(QObject* Sender, const TProjectInfo* Project, const QString& Folder)> OnProjectDelete;
  // After ItemCopy made Project, by button or by key, so that the page can
  // say what the copy holds.
  std::function<void(QObject* Sender, const TProjectInfo* Project)> OnProjectCopy;

 protected:
  void InsertRow(int Index, TProjectInfo* Project);
  // Selects row Index and scrolls it into view; -1 leaves no row selected.
  void SelectRow(int Index);
  void ExchangeRows(int Index1, int Index2);
  // True when the user answers "OK" to the question naming project Index
  // and saying that its folder goes with it.
  bool ConfirmDelete(int Index);
  // Removes project Index and its folder; a project whose folder name is not
  // a folder of its own (empty, "..", a path, a symbolic link) only leaves
  // the list, and nothing on disk is touched.
  static void DeleteProjectAt(TRTTIPersistentIniListBase& Projects, int Index,
                              const std::function<bool(int)>& ProjectDelete);

  // The table runs before the list's own keys: Qt's list acts on Ctrl+Up,
  // Ctrl+Down and Ctrl+C itself, which must not happen to a key the list owns.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TFormConfirmDialog* FDialog;
  std::unique_ptr<TShortcutAction> FShortcuts;
};

// The project list box over a project manager of projects of class T. The
// manager is assigned by the owning page and not owned; every change is
// written to its list file at once.
template <typename T>
class TProjectManagerListBox : public TProjectManagerListBoxBase {
 public:
  using TProjectManagerListBoxBase::TProjectManagerListBoxBase;

  TProjectManager<T>* Projects() const { return FProjects; }
  void SetProjects(TProjectManager<T>* Value) { FProjects = Value; }

  QString GetFileNames(int) override { return QString(); }
  void SetFileNames(int, const QString&) override {}

  // A project "新しいプロジェクト" with a new folder, inserted before the
  // selected row (appended without one) and selected.
  void ItemAdd() override {
    if (!FProjects) return;
    const int selected = SelectedIndex();
    const int index = selected >= 0 && selected <= FProjects->Count() ? selected : FProjects->Count();
    T* project = index == FProjects->Count() ? FProjects->ProjectAdd() : FProjects->ProjectInsert(index);
    project->SetProjectName(QStringLiteral("新しいプロジェクト"));
    InsertRow(index, project);
    SelectRow(index);
    SaveToFile();
  }
  // A new project right below the selected one, named after it with
  // "(コピー)", selected; the list is saved, then the tool copies the files.
  void ItemCopy() override {
    const int index = SelectedIndex();
    if (!HasProject(index)) return;
    T* source = FProjects->Items(index);
    T* project = FProjects->ProjectInsert(index + 1);
    project->SetProjectName(source->ProjectName() + QStringLiteral("(コピー)"));
    InsertRow(index + 1, project);
    SelectRow(index + 1);
    SaveToFile();
    FProjects->ProjectCopy(project, source);
    if (OnProjectCopy) OnProjectCopy(this, project);
  }
  // After the question naming it is confirmed: the selected project and its folder
  // go, the row above is selected (none after row 0), the list is saved and
  // OnProjectDelete is raised.
  void ItemDelete() override {
    const int index = SelectedIndex();
    if (!HasProject(index) || !ConfirmDelete(index)) return;
    // The question ran an event loop: the row may have gone meanwhile.
    if (!HasProject(index) || index != SelectedIndex()) return;
    if (IsEditing()) EndEdit(false);
    const TProjectInfo* project = FProjects->Items(index);
    const QString folder = FProjects->GetAbsoluteFolderByIndex(index);
    DeleteProjectAt(*FProjects, index, [this](int Index) { return FProjects->ProjectDelete(Index); });
    // What its files could not hold went with them: nothing is left to ask about.
    if (!folder.isEmpty()) TSaveFailures::Instance().Forget(FilesInFolder(folder));
    delete takeItem(index);
    SelectRow(index - 1);
    SaveToFile();
    if (OnProjectDelete) OnProjectDelete(this, project, folder);
  }
  void ItemReName() override {
    const int index = SelectedIndex();
    if (index >= 0) BeginEdit(index);
  }
  void ItemUp() override { MoveSelected(-1); }
  void ItemDown() override { MoveSelected(+1); }
  void SaveToFile() override {
    if (FProjects) FProjects->SaveToFile();
  }

 protected:
  // Every end of a rename keeps the typed name, Esc and focus loss included.
  void DoEndEdit(int Index, bool) override {
    if (!IsEditing()) return;
    const int index = EditingIndex();
    if (!HasProject(index)) {
      TProjectManagerListBoxBase::DoEndEdit(Index, false);
      return;
    }
    FProjects->Items(index)->SetProjectName(EditBox()->text());
    try {
      SaveToFile();
    } catch (...) {
      // The name stays in the project and the row; the box must not stay open.
      TProjectManagerListBoxBase::DoEndEdit(Index, true);
      throw;
    }
    TProjectManagerListBoxBase::DoEndEdit(Index, true);
  }

 private:
  bool HasProject(int Index) const {
    return FProjects && Index >= 0 && Index < FProjects->Count() && Index < count();
  }
  void MoveSelected(int Step) {
    const int index = SelectedIndex();
    if (!HasProject(index) || !HasProject(index + Step)) return;
    FProjects->Exchange(index, index + Step);
    ExchangeRows(index, index + Step);
    SelectRow(index + Step);
    SaveToFile();
  }

  TProjectManager<T>* FProjects = nullptr;
};
